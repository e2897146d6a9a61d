#pragma once
// "История выплат" of the employee directory: the history window of the current employee, and
// from it the lists window with the chosen list.
#include <QObject>

namespace zorvik {

class TForm1;
class TForm10;
class THistoryForm;

class HistoryCommands : public QObject {
    Q_OBJECT
public:
    HistoryCommands(TForm1& f1, THistoryForm& history, TForm10& form10);

public slots:
    void BitBtn16Click();  // "История выплат" (also N16 in the grid's menu, Ctrl+H)

private:
    TForm1& f1_;
    THistoryForm& history_;
    TForm10& form10_;
};

}  // namespace zorvik
