#pragma once
// "Подпись списков": the list files with the signatures each carries. The window holds the
// controls and its state; SigningCommands does the work.
#include "listfiles/dbf/TDBF.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace zorvik {

class TForm1;

class TForm11 : public QDialog {
    Q_OBJECT
public:
    explicit TForm11(TForm1& main);

    enum Column { ColFileName, ColListNumber, ColSum, ColSignature1, ColSignature2 };
    // The caption while no row is chosen; a chosen row adds " - " and its file name.
    static QString BaseCaption();

    QTreeWidget* ListView1;
    QPushButton* BitBtn1;  // "Подписать"
    QPushButton* BitBtn2;  // "Сохранить для СБ РФ"
    QPushButton* BitBtn3;  // "Закрыть"
    QPushButton* BitBtn4;  // "Снять подписи", hidden: reached through N4
    QPushButton* Button1;  // hidden: fills the list
    QMenu* PopupMenu1;
    QAction* N1;  // sign
    QAction* N2;  // save for the bank
    QAction* N3;  // send to the archive
    QAction* N4;  // remove the signatures

    TDBF Table1;
    // Negated by every header click; 1 again when the window closes.
    int SortDirection = 1;
    // The default input language when the last signing began; 0 when none.
    quint32 SavedInputLanguage = 0;
    // How long to wait after a signing run before the file is read again, in milliseconds.
    int SignSettleMs = 500;

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace zorvik
