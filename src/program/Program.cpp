#include "program/Program.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Handlers.h"

// Subsystem headers.
// employees
// payroll
// signing
#include "signing/TForm4.h"
// import
// maintenance
// listfiles
// lists_window
#include "lists_window/ListsWindowCommands.h"
#include "lists_window/TForm10.h"

namespace zorvik {

struct Program::Parts {
    // employees

    // payroll

    // signing

    // import

    // maintenance

    // listfiles

    // lists_window
    TForm10* form10 = nullptr;  // owned by the main window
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
    parts_->form10 = new TForm10(f1);

    // signing: TForm11

    // Commands.
    // employees: commands

    // payroll: commands

    // listfiles: commands

    // lists_window: commands
    new ListsWindowCommands(f1, *parts_->form10);  // owned by the main window

    // signing: commands

    // import: commands

    // maintenance: commands

    // app: the settings window
    QObject::connect(f1.N8, &QAction::triggered, &f1, [this] {
        runGuarded(*platform_.prompter, [this] { platform_.modal->exec(*form2_); });
    });
}

Program::~Program() = default;

}  // namespace zorvik
