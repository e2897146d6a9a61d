#pragma once
// The main window: both tabs with every named control, the start-up steps, the layout rules,
// the column widths and the working state its dialogs share.
#include "app/DialogCodes.h"
#include "platform/Platform.h"
#include "store/TDataStore.h"
#include "widgets/TRxDBGrid.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace zorvik {

class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the controls and opens the database through openStore (by default a plain Open;
    // DataStoreError when it cannot be opened).
    using StoreOpener = std::function<void(TDataStore&)>;
    explicit TForm1(Platform& platform, const StoreOpener& openStore = {});
    ~TForm1() override;

    Platform& platform() { return platform_; }
    Prompter& prompter() { return *platform_.prompter; }
    const ProgramFolder& folder() const { return platform_.folder; }
    TDataStore& store() { return store_; }
    TTableView& BookName() { return store_.BookName(); }
    TTableView& Zarplata() { return store_.Zarplata(); }

    // Start-up steps.
    void FormCreate();
    void FormShowStep();
    void FormActivateStep();
    void ApplyLayout();  // the can-resize rules for the current size, then fitLayout()

    // Shared commands of the payroll tab and the create step.
    void SortBoth();
    void UpdateEmployeeCount();  // Label15
    void UpdatePayrollCount();   // Label23
    void RenumberPayroll();      // "№ п/п" = 1..N in the current order; cursor on row 1
    double RecomputeTotal();     // Label19 and the footer; returns the total
    void ShowEmptyPayroll();     // "0" and "0,00 руб."
    void UpdateTitle();
    QString TitleText() const;

    // Column widths (sections RXDBGrid1..3).
    void ReadGridWidths(int grid);
    void WriteGridWidths(int grid);

    // Hooks of the subsystems built above the frame.
    std::function<void()> codePageRepair;  // create step 2

    // Shared working state of the dialogs.
    AmountUse AmountMode = AmountUse::Adding;
    AmountAnswer AmountResult = AmountAnswer::Cancelled;
    double Total = 0.0;
    ListsShown ListMode = ListsShown::Lists;
    OrderAnswer Confirmed = OrderAnswer::Cancelled;
    QString CurrentListName;
    TForm2* Form2 = nullptr;

    // Controls.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLabel* Label1;
    TRxDBGrid* RxDBGrid1;
    QGroupBox* GroupBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit8;
    QLabel *LabelEdit1, *LabelEdit2, *LabelEdit3, *LabelEdit4, *LabelEdit8;
    QLabel *Label12, *Label7, *Label13, *Label16;
    QProgressBar* ProgressBar1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn6, *BitBtn7, *BitBtn8;
    QPushButton* BitBtn16;  // "История выплат"
    QLabel *Label14, *Label15;
    QTreeWidget* ListView1;
    QPushButton *Button2, *Button3, *n18;

    TRxDBGrid* RxDBGrid2;
    TRxDBGrid* RxDBGrid3;
    QLabel *Label17, *Label4, *Label24;
    QLineEdit* Edit10;
    QPushButton *BitBtn14, *Button13, *Button8;
    QLabel *Label21, *Label8, *Label22, *Label23, *Label18, *Label19;
    QPushButton *BitBtn4, *BitBtn15, *BitBtn9, *BitBtn10, *BitBtn11, *BitBtn12, *BitBtn13;

    QLabel* RxClock1;
    QLabel* Panel1;

    QAction *N13, *N14, *N8, *N15, *N10, *N12, *N7;
    QMenu* N9;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3;
    QAction *N2, *N1, *N11, *N5, *N3, *N4, *N6;
    QAction* N16;  // "История выплат" (Ctrl+H on the employee tab)

signals:
    void activated();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildEmployeesTab();
    void buildPayrollTab();
    void buildMenus();
    void fitLayout();
    TRxDBGrid* gridOf(int grid) const;

    Platform& platform_;
    TDataStore store_;
    QTimer* clockTimer_ = nullptr;
    bool shownOnce_ = false;
};

}  // namespace zorvik
