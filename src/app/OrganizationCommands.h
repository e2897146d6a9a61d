#pragma once
// What the organization settings window TForm2 does: loading and saving the settings, the digits
// filter of three fields, the list number guard and the way to the signing program's folder.
#include <QObject>

class QWidget;

#include <functional>

namespace zorvik {

class TForm1;
class TForm2;

class OrganizationCommands : public QObject {
    Q_OBJECT
public:
    OrganizationCommands(TForm1& f1, TForm2& form2);

    // Opens the folder chooser for the signing program's folder (set by the program: the chooser
    // belongs to a subsystem built above this one).
    std::function<void()> chooseSigningFolder;

public slots:
    void FormCreate();  // loads the settings into the fields
    void FormShow();    // loads them again and puts the focus on the first field
    // Validates, writes, updates the main window and closes; false when a check failed.
    bool BitBtn1Click();
    void BitBtn2Click();       // closes without writing
    void Button1Click();       // the signing program's folder
    void RxCalcEdit1Change();  // the list number guard (also on changes of RxCalcEdit2)
    // The contract date is empty or a whole date that exists; otherwise the clerk is told and the
    // focus goes back to it. Run on leaving the field and on saving.
    bool CheckContractDate();

protected:
    // The digits filter of LabeledEdit7, LabeledEdit3 and LabeledEdit6 (and of the INN and the BIC).
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadSettings();
    TForm1& f1_;
    TForm2& f2_;
    // The filter also sees the events of the fields while the window is being destroyed, when
    // the window is no longer a TForm2: it works on these, taken while the window was whole.
    QWidget* form_;
    QWidget* dateEdit_;
    QWidget* cancel_;
    bool checkingDate_ = false;  // the message box of the check takes the focus too
};

}  // namespace zorvik
