#pragma once
// The list files window: the formed lists of ZELVO/ (mode 0) or the archive by years (mode 1),
// the mode read from the main window's ListMode each time the window is shown.
#include "lists_window/ListFiles.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zorvik {

class TForm1;

class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(TForm1& main);

    int mode() const { return mode_; }
    // The direction the next sort negates first: 1 or -1.
    int SortDirection() const { return direction_; }
    // The rows as shown, top to bottom.
    std::vector<TListFileInfo> Rows() const;

    QTreeWidget* ListView1;
    QPushButton* Button1;  // "Отправить в архив"
    QPushButton* Button2;  // "Извлеч из архива"
    QPushButton* Button3;  // "Открыть"
    QPushButton* Button4;  // "Закрыть"
    QPushButton* Button5;  // "Удалить"
    QPushButton* Button6;  // "Копировать"
    QMenu* PopupMenu1;
    QAction *N4, *N1, *N2, *N3;  // "Копировать", "Открыть", "Удалить", "Отправить список в архив"
    QMenu* PopupMenu2;
    QAction *MenuItem1, *N5;  // "Извлеч из архива", "Удалить файл"

public slots:
    void ListView1ColumnClick(int column);
    void ListView1DblClick();
    void Button1Click();  // send to the archive
    void Button2Click();  // extract from the archive
    void Button3Click();  // reopen
    void Button4Click();  // close
    void Button5Click();  // delete
    void N4Click();       // copy as a new list
    void N5Click();       // delete in the archive

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void FormShow();
    void applyMode();
    void fillLists();    // step 2 of showing
    void fillArchive();  // step 3 of showing
    void addRows(const QString& folder);
    void showNewestFirst();
    void sortBy(int column);
    std::optional<TListFileInfo> selected() const;
    std::vector<QString> checkedPaths() const;
    // Reopening (copy = false) and copying: the shared steps.
    void loadList(bool copy);

    TForm1& main_;
    QWidget* buttons_;
    int mode_ = 0;
    int direction_ = 1;
    int button2Top_ = 0;  // where Button2 stands when it is not in Button3's place
};

}  // namespace zorvik
