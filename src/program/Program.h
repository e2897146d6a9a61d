#pragma once
// Start-up: the windows in their fixed order and the commands wired to their controls.
#include "platform/Platform.h"

#include <memory>

namespace zorvik {

class AmountCommands;
class FolderChooserCommands;
class ImportWindowCommands;
class ListsWindowCommands;
class OrganizationCommands;
class PaymentOrderCommands;
class TForm1;
class TForm2;
class TForm4;
class MaintenanceCommands;

class Program {
public:
    // Creates every window; the main window's creation opens the database and runs its create
    // step. Raises DataStoreError when the database cannot be opened.
    explicit Program(Platform& platform);
    ~Program();

    TForm1& form1() { return *form1_; }
    TForm2& form2() { return *form2_; }
    TForm4& form4() { return *form4_; }
    Platform& platform() { return platform_; }
    MaintenanceCommands& maintenance();

    // The commands of the smaller windows, for tests that drive them without pressing controls.
    OrganizationCommands& organization();
    AmountCommands& amount();
    FolderChooserCommands& folderChooser();
    ImportWindowCommands& importWindow();
    ListsWindowCommands& listsWindow();
    PaymentOrderCommands& paymentOrder();

private:
    void build();
    Platform& platform_;
    std::unique_ptr<TForm1> form1_;
    TForm2* form2_ = nullptr;  // owned by the main window
    TForm4* form4_ = nullptr;

    // Subsystems, each with its windows and the commands of its controls.
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zorvik
