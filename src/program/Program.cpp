#include "program/Program.h"

#include "app/Handlers.h"
#include "app/OrganizationCommands.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "settings/TSettingsStore.h"

// Subsystem headers.
// employees
#include "employees/EmployeeCommands.h"
// payroll
#include "payroll/AmountCommands.h"
#include "payroll/PayrollCommands.h"
#include "payroll/TForm3.h"
// signing
#include "signing/FolderChooserCommands.h"
#include "signing/SigningCommands.h"
#include "signing/TForm11.h"
#include "signing/TForm4.h"
// import
#include "import/ImportCommands.h"
#include "import/ImportWindowCommands.h"
#include "import/TForm5.h"
// maintenance
#include "maintenance/CodePageRepair.h"
#include "maintenance/DatabaseRecovery.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/TForm7.h"
// listfiles
#include "listfiles/FormingCommands.h"
#include "listfiles/PaymentOrderCommands.h"
#include "listfiles/TForm9.h"
#include "listfiles/TGridReport.h"
// lists_window
#include "lists_window/ListsWindowCommands.h"
#include "lists_window/TForm10.h"
// history
#include "history/HistoryCommands.h"
#include "history/THistoryForm.h"

namespace zorvik {

struct Program::Parts {
    // app
    OrganizationCommands* organization = nullptr;  // owned by its window

    // employees
    EmployeeCommands* employees = nullptr;  // owned by the main window

    // payroll
    TForm3* form3 = nullptr;             // owned by the main window
    PayrollCommands* payroll = nullptr;  // owned by the main window
    AmountCommands* amount = nullptr;    // owned by its window

    // signing
    TForm11* form11 = nullptr;                       // owned by the main window
    SigningCommands* signing = nullptr;              // owned by the main window
    FolderChooserCommands* folderChooser = nullptr;  // owned by its window

    // import
    TForm5* form5 = nullptr;                       // owned by the main window
    ImportWindowCommands* importWindow = nullptr;  // owned by its window
    std::unique_ptr<ImportCommands> importCommands;

    // maintenance
    TForm7* form7 = nullptr;  // owned by the main window
    std::unique_ptr<MaintenanceCommands> maintenance;

    // listfiles
    TGridReport* gridReport = nullptr;             // owned by the main window
    TForm9* form9 = nullptr;                       // owned by the main window
    PaymentOrderCommands* paymentOrder = nullptr;  // owned by its window
    std::unique_ptr<FormingCommands> forming;

    // lists_window
    TForm10* form10 = nullptr;                   // owned by the main window
    ListsWindowCommands* listsWindow = nullptr;  // owned by the main window

    // history
    THistoryForm* history = nullptr;  // owned by the main window
};

Program::Program(Platform& platform) : platform_(platform), parts_(std::make_unique<Parts>()) {
    // A settings file found unsound is told once in this run, then left alone.
    TSettingsStore::BeginRun(platform_.prompter);
    try {
        build();
    } catch (...) {
        TSettingsStore::EndRun();
        throw;
    }
}

void Program::build() {
    // A damaged database is never written: restored from a backup, browsed read-only, or the
    // run ends.
    form1_ = std::make_unique<TForm1>(platform_, [this](TDataStore& s) { openDatabaseForRun(s, platform_); });
    TForm1& f1 = *form1_;
    // Hooks the main window's create step calls.
    // maintenance: code page repair
    f1.codePageRepair = [&f1] { repairCodePages(*f1.platform().registry, f1.prompter()); };

    f1.FormCreate();

    // The other windows, in the start-up order: TForm2, TForm3, TForm4, TForm5, TForm7,
    // TGridReport, TForm9, TForm10, TForm11.
    // Each window's commands come with it: the other windows read TForm2's fields from the start.
    form2_ = new TForm2(&f1);
    f1.Form2 = form2_;
    parts_->organization = new OrganizationCommands(f1, *form2_);
    // payroll: TForm3
    parts_->form3 = new TForm3(&f1);
    parts_->amount = new AmountCommands(f1, *parts_->form3);

    // signing: TForm4
    form4_ = new TForm4(&f1);
    parts_->folderChooser = new FolderChooserCommands(f1, *form4_);
    parts_->organization->chooseSigningFolder = [this] { platform_.modal->exec(*form4_); };

    // import: TForm5
    parts_->form5 = new TForm5(&f1);
    parts_->importWindow = new ImportWindowCommands(f1, *parts_->form5);

    // maintenance: TForm7
    parts_->form7 = new TForm7(f1.folder().settings(), f1.folder().dir, &f1);

    // listfiles: TGridReport, TForm9
    parts_->gridReport = new TGridReport(f1);
    parts_->form9 = new TForm9(&f1);
    parts_->paymentOrder = new PaymentOrderCommands(f1, *parts_->form9);

    // lists_window: TForm10
    parts_->form10 = new TForm10(&f1);

    // signing: TForm11
    parts_->form11 = new TForm11(f1);

    // Commands.
    // employees: commands
    parts_->employees = new EmployeeCommands(f1);

    // payroll: commands
    parts_->payroll = new PayrollCommands(f1, *parts_->form3);

    // listfiles: commands
    parts_->forming = std::make_unique<FormingCommands>(f1, *parts_->form9, *parts_->gridReport);

    // lists_window: commands
    parts_->listsWindow = new ListsWindowCommands(f1, *parts_->form10);

    // history: the window and its commands, after the lists window it opens
    parts_->history = new THistoryForm(&f1);
    new HistoryCommands(f1, *parts_->history, *parts_->form10);  // owned by the main window

    // signing: commands
    parts_->signing = new SigningCommands(f1, *parts_->form11, *form4_);

    // import: commands
    parts_->importCommands = std::make_unique<ImportCommands>(f1, *parts_->form5);

    // maintenance: commands
    parts_->maintenance = std::make_unique<MaintenanceCommands>(f1, *parts_->form7);

    // app: the settings window
    QObject::connect(f1.N8, &QAction::triggered, &f1,
                     [this] { runGuarded(*platform_.prompter, [this] { platform_.modal->exec(*form2_); }); });
}

Program::~Program() { TSettingsStore::EndRun(); }

MaintenanceCommands& Program::maintenance() { return *parts_->maintenance; }
OrganizationCommands& Program::organization() { return *parts_->organization; }
AmountCommands& Program::amount() { return *parts_->amount; }
FolderChooserCommands& Program::folderChooser() { return *parts_->folderChooser; }
ListsWindowCommands& Program::listsWindow() { return *parts_->listsWindow; }
ImportWindowCommands& Program::importWindow() { return *parts_->importWindow; }
PaymentOrderCommands& Program::paymentOrder() { return *parts_->paymentOrder; }

}  // namespace zorvik
