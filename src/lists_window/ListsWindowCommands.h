#pragma once
// The main window's ways into the list files window: "Открыть файл З/П" and the menu "Архив".
#include <QObject>

namespace zorvik {

class TForm1;
class TForm10;

class ListsWindowCommands : public QObject {
    Q_OBJECT
public:
    ListsWindowCommands(TForm1& f1, TForm10& form10);

public slots:
    void BitBtn9Click();  // the formed lists
    void N14Click();      // the archive

private:
    void show(int mode);
    TForm1& f1_;
    TForm10& form10_;
};

}  // namespace zorvik
