#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/Version.h"
#include "maintenance/DatabaseRecovery.h"
#include "program/Program.h"
#include "program/StartOptions.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <cstdio>

namespace {

// The last line of defence: an exception that reaches the event loop ends the command, never the
// program.
class ZorvikApplication : public QApplication {
public:
    using QApplication::QApplication;
    zorvik::Prompter* prompter = nullptr;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (prompter) zorvik::showCurrentException(*prompter);
            return false;
        }
    }
};

// Measuring hook for the start-up benchmark: with ZORVIK_STARTUP_PROBE set to the launcher's
// steady clock reading (ns), the program paints its main window once, prints the time since then
// and its resident memory, and quits.
void probeStartup(QWidget& window) {
    const qint64 launched = qEnvironmentVariable("ZORVIK_STARTUP_PROBE").toLongLong();
    QTimer::singleShot(0, &window, [&window, launched] {
        window.repaint();
        const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        qint64 rssKb = 0;
        QFile status("/proc/self/status");
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:")) rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        std::printf("zorvik-startup %.3f %lld\n", double(now - launched) / 1e6,
                    static_cast<long long>(rssKb));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer without a display, before Qt starts.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const zorvik::StartOptions options = zorvik::parseStartOptions(args);
    switch (options.action) {
        case zorvik::StartOptions::Action::Help:
            std::fputs(zorvik::startHelpText().toLocal8Bit().constData(), stdout);
            return 0;
        case zorvik::StartOptions::Action::Version:
            std::fputs(zorvik::startVersionText().toLocal8Bit().constData(), stdout);
            return 0;
        case zorvik::StartOptions::Action::Error:
            std::fputs((options.error + "\n").toLocal8Bit().constData(), stderr);
            return 2;
        case zorvik::StartOptions::Action::Run:
            break;
    }
    // A wrong --folder is told where it was typed, even without a display.
    if (const QString error = zorvik::explicitFolderError(options.folder);
        !options.folder.isEmpty() && !error.isEmpty()) {
        std::fputs((error + "\n").toLocal8Bit().constData(), stderr);
        return 2;
    }

    ZorvikApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtRu;
    if (qtRu.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtRu);
    app.setApplicationName(QString::fromUtf8(ZORVIK_PRODUCT_NAME));

    const zorvik::FolderChoice where = zorvik::chooseProgramFolder(options.folder);
    if (!where.error.isEmpty()) {
        std::fputs((where.error + "\n").toLocal8Bit().constData(), stderr);
        zorvik::QtPrompter().message(where.error, QString::fromUtf8(ZORVIK_PRODUCT_NAME),
                                     zorvik::MsgIcon::Error);
        return 2;
    }
    zorvik::RealPlatform real(where.folder);
    app.prompter = real.platform().prompter;
    std::unique_ptr<zorvik::Program> program;
    try {
        program = std::make_unique<zorvik::Program>(real.platform());
    } catch (const zorvik::StartAbandoned&) {
        return 1;  // the clerk chose to end rather than work on a damaged database
    } catch (...) {
        zorvik::showCurrentException(*real.platform().prompter);
        return 1;
    }
    program->form1().show();
    if (qEnvironmentVariableIsSet("ZORVIK_STARTUP_PROBE")) probeStartup(program->form1());
    return app.exec();
}
