#include "program/Program.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Handlers.h"

// Subsystem headers.
// employees
// payroll
// signing
#include "signing/SigningCommands.h"
#include "signing/TForm11.h"
#include "signing/TForm4.h"
// import
// maintenance
// listfiles
// lists_window

namespace zorvik {

struct Program::Parts {
    // employees

    // payroll

    // signing
    TForm11* form11 = nullptr;           // owned by the main window
    SigningCommands* signing = nullptr;  // owned by the main window

    // import

    // maintenance

    // listfiles

    // lists_window
};

Program::Program(Platform& platform) : platform_(platform), parts_(std::make_unique<Parts>()) {
    form1_ = std::make_unique<TForm1>(platform_);
    TForm1& f1 = *form1_;
    // Hooks the main window's create step calls.
    // maintenance: code page repair

    f1.FormCreate();

    // The other windows, in the start-up order: TForm2, TForm3, TForm4, TForm5, TForm7,
    // TGridReport, TForm9, TForm10, TForm11.
    form2_ = new TForm2(f1);
    f1.Form2 = form2_;
    // payroll: TForm3

    // signing: TForm4
    form4_ = new TForm4(f1);
    form2_->chooseSigningFolder = [this] { platform_.modal->exec(*form4_); };

    // import: TForm5

    // maintenance: TForm7

    // listfiles: TGridReport, TForm9

    // lists_window: TForm10

    // signing: TForm11
    parts_->form11 = new TForm11(f1);

    // Commands.
    // employees: commands

    // payroll: commands

    // listfiles: commands

    // lists_window: commands

    // signing: commands
    parts_->signing = new SigningCommands(f1, *parts_->form11, *form4_);

    // import: commands

    // maintenance: commands

    // app: the settings window
    QObject::connect(f1.N8, &QAction::triggered, &f1, [this] {
        runGuarded(*platform_.prompter, [this] { platform_.modal->exec(*form2_); });
    });
}

Program::~Program() = default;

}  // namespace zorvik
