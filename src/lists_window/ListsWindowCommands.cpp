/*
 * Turns the clicks, menu choices and show and hide signals of the list files window into work on
 * files, the payroll table and the settings. The main window stores a mode and runs the dialog
 * modally; the dialog's showing signal then copies that mode, sweeps the archive and fills the
 * rows from disk. File commands take the selected row or the ticked rows back from the window, ask
 * for confirmation, act, and bring the rows up to date. Opening or copying a list replaces the
 * payroll being composed and closes the window, while the XML register is built from the file and
 * saved without touching the payroll.
 */
#include "lists_window/ListsWindowCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Version.h"
#include "lists_window/ListFiles.h"
#include "lists_window/TForm10.h"
#include "lists_window/XmlRegister.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/TLabeledEdit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace zorvik {

// The object is a child of the main window and keeps references to both forms, so both must
// outlive its use. Buttons and menu entries for the same command lead to one slot: Button3 and N1
// both run Button3Click.
ListsWindowCommands::ListsWindowCommands(TForm1& f1, TForm10& form10) : QObject(&f1), f1_(f1), f10_(form10) {
    Prompter& p = f1_.prompter();
    onClick(f1_.BitBtn9, this, p, [this] { BitBtn9Click(); });
    onTrigger(f1_.N14, this, p, [this] { N14Click(); });

    connect(&f10_, &TForm10::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });
    connect(&f10_, &TForm10::hiding, this, [this] { FormClose(); });
    onClick(f10_.Button1, this, p, [this] { Button1Click(); });
    onClick(f10_.Button2, this, p, [this] { Button2Click(); });
    onClick(f10_.Button3, this, p, [this] { Button3Click(); });
    onClick(f10_.Button4, this, p, [this] { Button4Click(); });
    onClick(f10_.Button5, this, p, [this] { Button5Click(); });
    onClick(f10_.Button6, this, p, [this] { N4Click(); });
    onTrigger(f10_.N1, this, p, [this] { Button3Click(); });
    onTrigger(f10_.N2, this, p, [this] { Button5Click(); });
    onTrigger(f10_.N3, this, p, [this] { Button1Click(); });
    onTrigger(f10_.N4, this, p, [this] { N4Click(); });
    onTrigger(f10_.MenuItem1, this, p, [this] { Button2Click(); });
    onTrigger(f10_.N5, this, p, [this] { N5Click(); });
    onClick(f10_.Button7, this, p, [this] { Button7Click(); });
    onTrigger(f10_.N6, this, p, [this] { Button7Click(); });
    QTreeWidget* lv = f10_.ListView1;
    connect(lv->header(), &QHeaderView::sectionClicked, this,
            [this, &p](int column) { runGuarded(p, [this, column] { ListView1ColumnClick(column); }); });
    connect(lv, &QTreeWidget::itemDoubleClicked, this,
            [this, &p] { runGuarded(p, [this] { ListView1DblClick(); }); });
    connect(lv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListView1ContextPopup(at); });
}

// ---- the main window ----

void ListsWindowCommands::show(ListsShown mode) {
    // The mode has to be stored before exec, because FormShow reads ListMode when the dialog emits
    // showing.
    f1_.ListMode = mode;
    f1_.platform().modal->exec(f10_);
}

void ListsWindowCommands::BitBtn9Click() { show(ListsShown::Lists); }
void ListsWindowCommands::N14Click() { show(ListsShown::Archive); }

// ---- showing ----

void ListsWindowCommands::FormShow() {
    // Mode comes first, since ApplyMode and AddRows both depend on it. The sweep runs before the
    // filling because fillArchive reads just the year folders: a file still lying in ARCHIV/
    // itself would be missing from the rows.
    f10_.Mode = f1_.ListMode;
    f10_.ApplyMode();
    sweepArchive(f1_.folder());
    if (f10_.Mode == ListsShown::Lists)
        fillLists();
    else
        fillArchive();
    // The top row has the focus for the arrow keys, but a command waits for a row the clerk picks.
    f10_.FocusTopRow();
    // Unless the payment history asked for one.
    if (!f10_.SelectOnShow.isEmpty()) f10_.SelectPath(f10_.SelectOnShow);
    // The request holds for one showing, whether or not a row was found, so the next opening
    // starts without a selection.
    f10_.SelectOnShow.clear();
}

void ListsWindowCommands::FormClose() { f10_.SortDirection = 1; }

void ListsWindowCommands::fillLists() {
    f10_.ClearRows();
    addRows(f1_.folder().lists());
    showNewestFirst();
}

void ListsWindowCommands::fillArchive() {
    f10_.ClearRows();
    // The years are appended in ascending order, but the sort that follows runs over all rows
    // together, so lists of different years end up mixed by number.
    for (int year : archiveYears(f1_.folder())) addRows(f1_.folder().archiveYear(year));
    showNewestFirst();
}

void ListsWindowCommands::addRows(const QString& folder) {
    Prompter& p = f1_.prompter();
    // Rows are appended, which lets fillArchive call this once per year folder. An unreadable file
    // is reported through the callback and still gets its row.
    f10_.AddRows(readListFolder(folder, [&p](const EDBFError& e) {
        p.message(e.message(), u(ZORVIK_PRODUCT_NAME), MsgIcon::Error);
    }));
}

// The newest list on top after every fill, whatever the header clicks before it.
void ListsWindowCommands::showNewestFirst() {
    // The click handler negates the direction before sorting, so starting from 1 gives -1, a
    // descending order: lists 3, 12 and 7 come out as 12, 7, 3. The next click on that header
    // sorts them ascending.
    f10_.SortDirection = 1;
    ListView1ColumnClick(colListNumber);
}

// ---- sorting ----

void ListsWindowCommands::ListView1ColumnClick(int column) {
    // One direction serves all columns, and it flips even on a column that does not sort. After a
    // fill it is -1; a click on the total makes it 1, and a click on the list number then sorts
    // with -1 again.
    f10_.SortDirection = -f10_.SortDirection;
    if (sortsBy(column)) f10_.SortRows(column, f10_.SortDirection);
}

// ---- commands ----

void ListsWindowCommands::ListView1DblClick() {
    // Button5 is shown in the lists mode alone, so its visibility tells the modes apart: a double
    // click in the archive does nothing.
    if (f10_.Button5->isVisibleTo(&f10_)) Button3Click();
}

void ListsWindowCommands::ListView1ContextPopup(const QPoint& at) {
    // The position arrives in viewport coordinates, below the header, so it is mapped through the
    // viewport and not through the tree widget itself.
    QMenu* menu = f10_.Mode == ListsShown::Lists ? f10_.PopupMenu1 : f10_.PopupMenu2;
    menu->popup(f10_.ListView1->viewport()->mapToGlobal(at));
}

void ListsWindowCommands::Button4Click() { f10_.close(); }

// Takes out just the one row, so the order the clerk has sorted by stays. Button1Click refills
// instead and goes back to the newest list on top.
void ListsWindowCommands::Button5Click() {
    if (f10_.ListView1->topLevelItemCount() == 0) return;
    const std::optional<TListFileInfo> row = f10_.Selected();
    if (!row) return;
    if (!f1_.prompter().yesNo(u("Действительно хотите удалить файл списка?"), u("Подтвердите удаление"),
                              MsgIcon::Question))
        return;
    // A file that would not go keeps its row: the list shows what is really there.
    if (deleteListFile(f1_.folder(), row->fileName)) f10_.RemoveSelectedRow();
}

void ListsWindowCommands::Button1Click() {
    if (f10_.ListView1->topLevelItemCount() == 0) return;
    const std::optional<TListFileInfo> row = f10_.Selected();
    if (!row) return;
    if (!f1_.prompter().yesNo(u("Действительно хотите отправить файл списка в архив?"),
                              u("Подтвердите отправку"), MsgIcon::Question))
        return;
    sendToArchive(f1_.folder(), row->fileName);
    fillLists();
}

void ListsWindowCommands::Button2Click() {
    // The archive commands work on ticks, not on the selection, and one answer covers all ticked
    // files. Full paths are needed because files of the same name can lie in several year folders.
    // The refill afterwards leaves every box unticked.
    const std::vector<QString> paths = f10_.CheckedPaths();
    if (paths.empty()) return;
    if (!f1_.prompter().yesNo(u("Действительно хотите извлеч из архива файл списка?"),
                              u("Подтвердите восстановление"), MsgIcon::Question))
        return;
    extractFromArchive(f1_.folder(), paths);
    fillArchive();
}

void ListsWindowCommands::N5Click() {
    const std::vector<QString> paths = f10_.CheckedPaths();
    if (paths.empty()) return;
    if (!f1_.prompter().yesNo(u("Действительно хотите удалить файл списка?"), u("Подтвердите восстановление"),
                              MsgIcon::Question))
        return;
    deleteFiles(paths);
    fillArchive();
}

void ListsWindowCommands::Button3Click() { loadList(false); }

void ListsWindowCommands::N4Click() {
    if (f10_.ListView1->topLevelItemCount() == 0) return;
    loadList(true);
}

// Shared path of reopening and copying: check the row, ask, read the file, empty the payroll, set
// the list number, insert the rows and refresh the main window. An early return leaves the list
// files window open for another choice.
void ListsWindowCommands::loadList(bool copy) {
    const std::optional<TListFileInfo> row = f10_.Selected();
    if (!row || !row->holdsList()) return;
    if (!copy && !row->complete()) {
        // Reopening takes the list number from the name; a copy takes the counter's.
        f1_.prompter().message(u("Список из файла %1 нельзя открыть: в имени файла нет номера списка "
                                 "(три цифры перед точкой, как в f1234005.dbf).\rЕго можно взять за основу "
                                 "нового списка кнопкой «Копировать».")
                                   .arg(row->fileName),
                               u("Внимание"), MsgIcon::Warning);
        return;
    }
    if (!f1_.prompter().yesNo(
            u("Будет потерян набранный список сотрудников на заработную плату. Продолжить?"), u("Внимание"),
            MsgIcon::Warning))
        return;
    // The whole file is read before the payroll is emptied: a file that cannot be read leaves
    // the list being composed as it was.
    const LoadedList list = readListForPayroll(f1_.folder().lists() + row->fileName);

    // From here on the list composed before is gone, so nothing that can refuse the chosen row or
    // its file may be moved below this point.
    f1_.store().DeleteAllPayroll();
    f1_.ShowEmptyPayroll();
    TSettingsStore settings(f1_.folder().settings());
    // A copy just reads the counter, while reopening also records the list as open. With the
    // counter at 12, copying f1234005.dbf shows 12 and reopening it shows 5.
    if (copy) {
        f1_.Label8->setText(QString::number(copyListNumber(settings)));
    } else {
        markReopened(settings, list.listNumber);
        f1_.Label8->setText(QString::number(list.listNumber));
    }
    f1_.RxDBGrid3->setFocus();
    loadIntoPayroll(f1_.Zarplata(), list);
    // The insert is given the payroll table alone, so the main window's order, row numbers, total
    // and count are refreshed here afterwards.
    f1_.SortBoth();
    f1_.RenumberPayroll();
    f1_.RecomputeTotal();
    f1_.UpdatePayrollCount();
    // Accepting ends the modal run and hides the dialog, which also triggers FormClose through the
    // hiding signal.
    f10_.accept();
}

// ---- the XML register ----

void ListsWindowCommands::Button7Click() {
    const std::optional<TListFileInfo> row = f10_.Selected();
    if (!row) return;
    Prompter& p = f1_.prompter();
    // The settings window's fields are the settings in memory, as forming reads them.
    XmlRegisterSettings s;
    // Without a settings window the three fields stay empty, and xmlRegisterOf refuses an empty
    // INN.
    if (const TForm2* f2 = f1_.Form2) {
        s.inn = f2->LabeledEdit13->text();
        s.bik = f2->LabeledEdit14->text();
        s.branch = f2->LabeledEdit3->text();
    }
    s.xmlns = TSettingsStore(f1_.folder().settings()).option("xmlns", QString());
    // Everything is checked before the clerk is asked where to put it.
    XmlRegister reg;
    // Reading the file and refusing its data both raise EDBFError; either way the clerk gets a
    // warning, and no file has been written yet.
    try {
        reg = xmlRegisterOf(readBankList(row->path, true), row->fileName, s, f1_.platform().clock->today());
    } catch (const EDBFError& e) {
        p.message(e.message(), u("Внимание"), MsgIcon::Warning);
        return;
    }
    const QFileInfo list(row->path);
    // Suggests the list's own folder and name: f1234001.dbf gives f1234001.xml.
    QString path =
        f1_.platform().files->saveFile(&f10_, u("Сохранить реестр XML"), u("Реестр XML (*.xml)"),
                                       list.absolutePath() + '/' + list.completeBaseName() + ".xml");
    if (path.isEmpty()) return;
    // A typed "register" becomes "register.xml"; a name that already has a suffix, such as
    // "register.txt", is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
    if (const QString why = saveXmlRegister(path, reg); !why.isEmpty()) {
        p.message(u("Реестр XML не сохранён: не удалось записать файл %1.\rПричина: %2")
                      .arg(QDir::toNativeSeparators(path), why),
                  u("Ошибка"), MsgIcon::Error);
        return;
    }
    // Sums the amounts with the same class as xmlRegisterBytes, so the message can be compared
    // with the control sum in the file.
    Totaliser total;
    for (const XmlRegister::Employee& e : reg.employees) total.add(e.amount);
    p.message(u("Реестр XML сохранён в файл %1.\rСотрудников: %2, сумма: %3")
                  .arg(QDir::toNativeSeparators(path))
                  .arg(reg.employees.size())
                  .arg(amountScreenText(total.total())),
              u("Внимание"), MsgIcon::Information);
}

}  // namespace zorvik
