#pragma once
// The payroll list on the second tab: moving employees onto the list with their amounts,
// changing and deleting entries, clearing the list, a new list number and the surname search.
#include <QObject>
#include <QString>

namespace zorvik {

class TForm1;
class TForm3;
class PaintingHeld;

class PayrollCommands : public QObject {
    Q_OBJECT
public:
    PayrollCommands(TForm1& f1, TForm3& form3);

public slots:
    void BitBtn14Click();  // add the current employee
    void Button13Click();  // add all employees from the current one
    void N2Click();        // change the amount of the current entry
    void Button8Click();   // delete the current entry
    void N5Click();        // delete all entries
    void BitBtn11Click();  // start a new list
    void Edit10Change();   // search employees by surname

    // Forwarders: they only press the named control.
    void RxDBGrid2DblClick();
    void RxDBGrid2KeyDown();
    void N6Click();
    void RxDBGrid3DblClick();
    void N1Click();
    void RxDBGrid3KeyDown();

private:
    // True when the employee's account is not on the list yet, or the clerk wants it twice.
    // Painting held back is let go before the question.
    bool DuplicateCheck(PaintingHeld* held = nullptr);
    QString EmployeeFullName() const;
    void PrepareAmountWindow(bool addingAll);
    void InsertCurrentEmployee();
    void BringListUpToDate();  // count, running numbers and total
    bool ConfirmDeleteAll();
    void DeleteAll();

    TForm1& f1_;
    TForm3& form3_;
};

}  // namespace zorvik
