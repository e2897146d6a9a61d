#pragma once
// The list files window: the main window's ways into it ("Открыть файл З/П" and the menu "Архив")
// and every command of TForm10. The file work itself is ListFiles'.
#include "app/DialogCodes.h"

#include <QObject>

class QPoint;

namespace zorvik {

class TForm1;
class TForm10;

class ListsWindowCommands : public QObject {
    Q_OBJECT
public:
    ListsWindowCommands(TForm1& f1, TForm10& form10);

public slots:
    void BitBtn9Click();  // main window: the formed lists
    void N14Click();      // main window: the archive

    void FormShow();   // sweeps the archive and fills the list for the mode
    void FormClose();  // the sort direction starts at 1 again
    void ListView1ColumnClick(int column);
    void ListView1DblClick();
    void ListView1ContextPopup(const QPoint& at);
    void Button1Click();  // send to the archive
    void Button2Click();  // extract from the archive
    void Button3Click();  // reopen
    void Button4Click();  // close
    void Button5Click();  // delete
    void N4Click();       // copy as a new list
    void N5Click();       // delete in the archive
    void Button7Click();  // "Сохранить реестр XML…"

private:
    void show(ListsShown mode);
    void fillLists();    // step 2 of showing
    void fillArchive();  // step 3 of showing
    void addRows(const QString& folder);
    void showNewestFirst();
    // Reopening (copy = false) and copying: the shared steps.
    void loadList(bool copy);

    TForm1& f1_;
    TForm10& f10_;
};

}  // namespace zorvik
