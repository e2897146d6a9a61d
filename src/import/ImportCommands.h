#pragma once
// The import commands of the main window: "Импорт сотрудников" (the window TForm5) and "Импорт"
// on the payroll tab (a payroll read from a workbook).
#include <QObject>

namespace zorvik {

class TForm1;
class TForm5;

class ImportCommands : public QObject {
    Q_OBJECT
public:
    ImportCommands(TForm1& f1, TForm5& f5);

public slots:
    void BitBtn3Click();
    void BitBtn4Click();

private:
    TForm1& f1_;
    TForm5& f5_;
};

}  // namespace zorvik
