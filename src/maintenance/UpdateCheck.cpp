#include "maintenance/UpdateCheck.h"

#include "app/Version.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace zorvik {
QString defaultUpdateHost() { return QStringLiteral("zorvik.example"); }

QUrl updateServer(const QString& hostSetting) {
    const QString text = hostSetting.trimmed();
    if (text.isEmpty()) return {};
    QUrl url = QUrl(text.contains("://") ? text : "http://" + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() != "http" && url.scheme() != "https") return {};
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) return {};
    if (url.path() != "" && url.path() != "/") return {};
    url.setPath({});
    return url;
}

QString publishedVersionText(const QByteArray& body) {
    QString text = QString::fromUtf8(body);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // As a list of lines gives its text back: every line followed by one line break.
    QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString joined;
    for (const QString& l : lines) joined += l + "\r\n";
    joined.remove(3, 2);  // the line break after the three characters of the first line
    return joined;
}

QString programVersionText(const QString& titleLabel) {
    const QString marker = u(ZORVIK_PRODUCT_NAME) + " v";
    const int at = titleLabel.indexOf(marker);
    if (at < 0) return {};
    return titleLabel.mid(at + marker.size(), 3).replace('.', ',');
}

std::optional<double> versionNumber(const QString& text) {
    static const QRegularExpression number("^\\d{1,6}(,\\d{1,6})?$");
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(',', '.').toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString browserFromCommand(const QString& command) {
    const int at = command.indexOf(QLatin1String(".exe"), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    QString browser = command.left(at) + ".exe";
    if (browser.startsWith('"')) browser.remove(0, 1);
    return browser;
}

QString registeredBrowser(const Registry& registry) {
    QString browser = QStringLiteral("iexplore.exe");
    // The key is named from the root of the hive; a store may hold it with or without the
    // leading backslash.
    for (const char* key : {"http\\shell\\open\\command", "\\http\\shell\\open\\command"}) {
        if (!registry.keyExists(Hive::ClassesRoot, QString::fromLatin1(key))) continue;
        QString command;
        if (registry.readString(Hive::ClassesRoot, QString::fromLatin1(key), QString(), command)) {
            const QString found = browserFromCommand(command);
            if (!found.isEmpty()) browser = found;
        }
        break;
    }
    return browser;
}

QString fetchFailureText(FetchFailure failure, int status, int timeoutMs) {
    switch (failure) {
        case FetchFailure::None:
            return {};
        case FetchFailure::NotFound:
            return u("на сайте разработчика нет файла с номером версии");
        case FetchFailure::NoConnection:
            return u("нет связи с сайтом разработчика (проверьте подключение к Интернету)");
        case FetchFailure::Timeout:
            return u("сайт разработчика не ответил за %1 с").arg((timeoutMs + 999) / 1000);
        case FetchFailure::ServerError:
            return u("сайт разработчика ответил ошибкой (код %1)").arg(status);
        case FetchFailure::TooLarge:
            return u("ответ сайта разработчика слишком велик");
        case FetchFailure::Secure:
            return u("не удалось установить защищённое соединение с сайтом разработчика");
        case FetchFailure::Other:
            break;
    }
    return u("сайт разработчика недоступен");
}

namespace {

FetchFailure failureOf(QNetworkReply::NetworkError e, int status) {
    switch (e) {
        case QNetworkReply::ContentNotFoundError:
        case QNetworkReply::ContentGoneError:
            return FetchFailure::NotFound;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return FetchFailure::Timeout;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::BackgroundRequestNotAllowedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
            return FetchFailure::NoConnection;
        case QNetworkReply::SslHandshakeFailedError:
            return FetchFailure::Secure;
        default:
            return status > 0 ? FetchFailure::ServerError : FetchFailure::Other;
    }
}

}  // namespace

FetchResult fetchUrl(const QUrl& url, int timeoutMs, qint64 maxBytes) {
    FetchResult result;
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Zorvik/4.5"));

    QNetworkReply* reply = nam.get(request);
    bool timedOut = false, tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.status = status;
    if (tooLarge) {
        result.failure = FetchFailure::TooLarge;
    } else if (timedOut) {
        result.failure = FetchFailure::Timeout;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failure = failureOf(reply->error(), status);
        result.detail = reply->errorString();
    } else if (status < 200 || status > 299) {
        result.failure = FetchFailure::ServerError;
    } else {
        result.body = reply->readAll();
        if (result.body.size() > maxBytes) {
            result.body.clear();
            result.failure = FetchFailure::TooLarge;
        } else {
            result.ok = true;
        }
    }
    result.error = fetchFailureText(result.failure, status, timeoutMs);
    delete reply;
    return result;
}

}  // namespace zorvik
