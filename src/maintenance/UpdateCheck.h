#pragma once
// The update check: the published version on the maker's web server against our own, and the
// browser that opens the download page.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace zorvik {

class Registry;

// The maker's server from the host setting (section "Update", key "host"): "host", "host:port"
// or an http(s) address; invalid when the text is none of these.
QUrl updateServer(const QString& hostSetting);
QString defaultUpdateHost();

// The published version text from the body of "/file/ver.txt": the body's lines joined with
// line breaks (each line ending in one), with its 4th and 5th characters deleted.
QString publishedVersionText(const QByteArray& body);
// The program version text from the About title: the three characters after the product name
// and " v", with "." turned into ",".
QString programVersionText(const QString& titleLabel);
// A version text with the decimal comma ("4,5") as a number; nothing when it is not one.
std::optional<double> versionNumber(const QString& text);

// The browser named by a shell "open" command: the text up to and including ".exe" (found
// without regard to case), without an opening quote; empty when there is no ".exe".
QString browserFromCommand(const QString& command);
// The browser registered for web addresses ("\http\shell\open\command" of the classes root,
// its default value); "iexplore.exe" when none is registered.
QString registeredBrowser(const Registry& registry);

// Why a fetch failed, as the clerk is told it.
enum class FetchFailure { None, NotFound, NoConnection, Timeout, ServerError, TooLarge, Secure, Other };

struct FetchResult {
    bool ok = false;
    QByteArray body;
    FetchFailure failure = FetchFailure::None;
    int status = 0;  // the HTTP status when the server answered
    QString error;   // why it failed, in Russian, for the clerk
    QString detail;  // the network library's own text, shown only as a detail
};

// "сайт разработчика не ответил за 15 с" and the like: the reason of a failure in Russian.
QString fetchFailureText(FetchFailure failure, int status, int timeoutMs);

// One GET that follows redirects, waiting at most timeoutMs; the user's input is held back
// meanwhile. Bodies larger than maxBytes are refused.
FetchResult fetchUrl(const QUrl& url, int timeoutMs, qint64 maxBytes = 64 * 1024);

}  // namespace zorvik
