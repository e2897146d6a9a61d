#pragma once
// The employee directory on the first tab: adding, changing, deleting employees and the two
// states of the card's buttons (browsing and changing).
#include <QObject>
#include <QString>

namespace zorvik {

class TForm1;

class EmployeeCommands : public QObject {
    Q_OBJECT
public:
    explicit EmployeeCommands(TForm1& f1);

    bool Changing() const { return changingKey_ >= 0; }

public slots:
    void BitBtn7Click();  // add an employee
    void BitBtn2Click();  // start changing the current employee
    void BitBtn6Click();  // save the change
    void BitBtn8Click();  // abandon the change
    void BitBtn1Click();  // delete the current employee
    void RxDBGrid1CellClick();
    void N3Click();
    void N4Click();

private:
    void ClearFields();
    void ShowBrowsing();
    void ShowChanging();
    // Writes the fields into the row Insert() or Edit() opened and posts it; on a failure the
    // row is cancelled, so no half-written one stays.
    void PostFields();
    // With the bank's BIC set, an account in Edit4 whose control key does not match is saved only
    // when the clerk says so; otherwise the focus goes back to it.
    bool AccountKeyAccepted();

    TForm1& f1_;
    qint64 changingKey_ = -1;  // "key 1" of the employee being changed; -1 while browsing
};

}  // namespace zorvik
