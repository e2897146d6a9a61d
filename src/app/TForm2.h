#pragma once
// "Настройка организации": the organization's details. Its fields are also the in-memory copy of
// these settings that forming, printing, signing and the folder chooser read.
#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace zorvik {

class TForm1;
class TLabeledEdit;
class TDateEdit;
class TRxCalcEdit;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(TForm1& main);

    void LoadSettings();
    // Validates, writes, updates the main window and closes; false when a check failed.
    bool Save();

    TLabeledEdit *LabeledEdit1, *LabeledEdit12, *LabeledEdit5, *LabeledEdit7, *LabeledEdit6, *LabeledEdit3,
        *LabeledEdit4, *LabeledEdit8, *LabeledEdit11, *LabeledEdit9, *LabeledEdit10;
    TDateEdit* MaskEdit1;
    TRxCalcEdit* RxCalcEdit2;  // key lifetime, days
    TRxCalcEdit* RxCalcEdit1;  // list number
    QCheckBox* CheckBox1;
    QPushButton *BitBtn1, *BitBtn2, *Button1;

    // Purpose of the folder chooser: 0 lists folder, 1 signing program folder, 2 save for the bank.
    int FolderPurpose = 0;
    // Opens the folder chooser for the signing program's folder (set by the program).
    std::function<void()> chooseSigningFolder;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ListNumberGuard();
    TForm1& main_;
};

}  // namespace zorvik
