#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/Version.h"
#include "program/Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

}  // namespace

int main(int argc, char** argv) {
    ZorvikApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator qtRu;
    if (qtRu.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtRu);
    app.setApplicationName(QString::fromUtf8(ZORVIK_PRODUCT_NAME));

    zorvik::RealPlatform real(zorvik::ProgramFolder::ofExecutable());
    app.prompter = real.platform().prompter;
    std::unique_ptr<zorvik::Program> program;
    try {
        program = std::make_unique<zorvik::Program>(real.platform());
    } catch (...) {
        zorvik::showCurrentException(*real.platform().prompter);
        return 1;
    }
    program->form1().show();
    return app.exec();
}
