#pragma once
// The list files window: the formed lists of ZELVO/ (mode 0) or the archive by years (mode 1),
// the mode read from the main window's ListMode each time the window is shown. The window holds
// the controls and shows rows; ListsWindowCommands does the work.
#include "app/DialogCodes.h"
#include "lists_window/ListFiles.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zorvik {

class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent);

    ListsShown Mode = ListsShown::Lists;
    // The direction the next sort negates first: 1 or -1; 1 again when the window closes.
    int SortDirection = 1;

    // Captions, buttons and the list's name for Mode.
    void ApplyMode();
    // Removes every row.
    void ClearRows();
    // Adds rows at the bottom; in the archive mode each with an unticked box.
    void AddRows(const std::vector<TListFileInfo>& rows);
    // The rows as shown, top to bottom.
    std::vector<TListFileInfo> Rows() const;
    // Orders the rows by compareRows on column; the current row stays current.
    void SortRows(int column, int direction);
    // The selected row, none when nothing is selected.
    std::optional<TListFileInfo> Selected() const;
    void RemoveSelectedRow();
    // The paths of the ticked rows, top to bottom.
    std::vector<QString> CheckedPaths() const;
    // The top row has the focus for the arrow keys, but no row is selected.
    void FocusTopRow();
    // Selects and shows the row of the file at path (or, when the archive sweep has moved it, of
    // a file of the same name); false when there is none.
    bool SelectPath(const QString& path);

    // The list to select the next time the window is shown (the payment history sets it).
    QString SelectOnShow;

    QTreeWidget* ListView1;
    QPushButton* Button1;  // "Отправить в архив"
    QPushButton* Button2;  // "Извлеч из архива"
    QPushButton* Button3;  // "Открыть"
    QPushButton* Button4;  // "Закрыть"
    QPushButton* Button5;  // "Удалить"
    QPushButton* Button6;  // "Копировать"
    QPushButton* Button7;  // "Сохранить реестр XML…"
    QMenu* PopupMenu1;
    QAction *N4, *N1, *N2, *N3;  // "Копировать", "Открыть", "Удалить", "Отправить список в архив"
    QAction* N6;  // "Сохранить реестр XML…"
    QMenu* PopupMenu2;
    QAction *MenuItem1, *N5;  // "Извлеч из архива", "Удалить файл"

signals:
    void showing();  // not when it comes back from the taskbar
    void hiding();   // likewise

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* buttons_;
    int button2Top_ = 0;  // where Button2 stands when it is not in Button3's place
};

}  // namespace zorvik
