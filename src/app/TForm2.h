#pragma once
// "Настройка организации": the organization's details. Its fields are also the in-memory copy of
// these settings that forming, printing, signing and the folder chooser read. The window holds the
// controls; OrganizationCommands does the work.
#include "app/DialogCodes.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace zorvik {

class TLabeledEdit;
class TDateEdit;
class TRxCalcEdit;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent);

    TLabeledEdit *LabeledEdit1, *LabeledEdit12, *LabeledEdit5, *LabeledEdit7, *LabeledEdit6, *LabeledEdit3,
        *LabeledEdit4, *LabeledEdit8, *LabeledEdit11, *LabeledEdit9, *LabeledEdit10;
    TLabeledEdit* LabeledEdit13;  // "ИНН" (key "inn")
    TLabeledEdit* LabeledEdit14;  // "БИК банка" (key "bik")
    TDateEdit* MaskEdit1;
    TRxCalcEdit* RxCalcEdit2;  // key lifetime, days
    TRxCalcEdit* RxCalcEdit1;  // list number
    QCheckBox* CheckBox1;
    QPushButton *BitBtn1, *BitBtn2, *Button1;

    ChooserPurpose FolderPurpose = ChooserPurpose::ListsFolder;

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace zorvik
