// "История выплат" from the employee directory: the window lists the current employee's payments
// and the years; a double click opens the lists window on that list.
#include "app/TForm2.h"
#include "history/THistoryForm.h"
#include "listfiles/BankListFile.h"
#include "lists_window/ListFiles.h"
#include "lists_window/TForm10.h"
#include "platform/Text.h"
#include "support/BankListSamples.h"
#include "support/ProgramFixture.h"
#include "widgets/TLabeledEdit.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Belongs to Ёлкина, the second row of each readable list; Другов has the account of the first
// row.
const char* kAccount = "40817810438040123456";

// Sets up the running program, three readable lists, a damaged one and two employees. Each test
// builds its own, so cursor moves and opened windows don't carry over.
struct HistoryWindow : ProgramFixture {
    HistoryWindow() {
        start();
        QDir().mkpath(folder.path("ZELVO"));
        QDir().mkpath(folder.path("ARCHIV/2023"));
        list("ZELVO/f1234001.dbf", "05.03.2024", 1500.5);
        list("ZELVO/f1234002.dbf", "20.03.2024", 700);
        list("ARCHIV/2023/f1234009.dbf", "10.12.2023", 2000);
        // Has to be counted among the files looked through and again among the damaged, without
        // adding a payment.
        folder.write("ZELVO/f1234003.dbf", "damaged");
        addEmployee(u("Другов"), u("Иван"), u("Ильич"), "40817810000000000001");
        addEmployee(u("Ёлкина"), u("Алёна"), u("Петровна"), kAccount);
        f1().SortBoth();
    }
    // Writes one list paying both employees: Другов gets 10 each time, Ёлкина the given amount.
    // Only the date is replaced in the header, so order number and kind stay those of the sample
    // in all three lists.
    void list(const QString& rel, const char* date, double amount) {
        BankListHeader h = sampleBankListHeader();
        h.paymentOrderDate = date;
        writeBankList(folder.path(rel), h,
                      {{"1", "40817810000000000001", u("Другов"), u("Иван"), u("Ильич"), 10},
                       {"2", kAccount, u("Ёлкина"), u("Алёна"), u("Петровна"), amount}});
    }
    // Makes the employee with that surname the current one.
    void current(const QString& surname) {
        // Records are numbered from 1, so the loop includes RecordCount() itself. Returning at the
        // match leaves the cursor on that employee, which is what the history button acts on. The
        // comparison is exact: Ё and Е differ here.
        TTableView& b = f1().BookName();
        for (int i = 1; i <= b.RecordCount(); ++i) {
            b.MoveTo(i);
            if (b.Text(u("Фамилия")) == surname) return;
        }
        // Not fatal: the test goes on with the cursor on the last record tried, so this message
        // explains the failures that follow.
        ADD_FAILURE() << "no employee " << surname.toStdString();
    }
    // Gathers all columns of one row, so a single comparison covers the texts, their order and the
    // number of columns. The index must be that of an existing row.
    static QStringList row(QTreeWidget* lv, int i) {
        QStringList out;
        for (int c = 0; c < lv->columnCount(); ++c) out << lv->topLevelItem(i)->text(c);
        return out;
    }
};

}  // namespace

// Both dialogs are modal, so their handlers are queued before the click, in the order the windows
// appear.
TEST(HistoryWindow, ListsThePaymentsAndTheYearsAndOpensTheChosenList) {
    HistoryWindow fx;
    fx.current(u("Ёлкина"));
    fx.modal().then([&](QDialog& d) {
        auto* w = qobject_cast<THistoryForm*>(&d);
        // A fatal check inside a handler leaves that handler only; the test itself continues.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u("История выплат - Ёлкина Алёна Петровна (счёт %1)").arg(kAccount));
        ASSERT_EQ(w->ListView1->topLevelItemCount(), 3);
        // The newest payment comes first. "002" is taken from the file name, while "17" and "01"
        // come from the sample header.
        EXPECT_EQ(HistoryWindow::row(w->ListView1, 0),
                  QStringList({"20.03.2024", "002", "17", "01", u("700,00 руб."), u("нет"), "f1234002.dbf",
                               fx.folder.path("ZELVO/f1234002.dbf")}));
        // Column 6 is the file name, marked when the list lies in the archive.
        EXPECT_EQ(HistoryWindow::row(w->ListView1, 2)[6], u("архив: f1234009.dbf"));
        ASSERT_EQ(w->ListView2->topLevelItemCount(), 2);
        // 1500.50 + 700 in the two lists of 2024, shown with a decimal comma.
        EXPECT_EQ(HistoryWindow::row(w->ListView2, 0), QStringList({"2024", "2", u("2200,50 руб.")}));
        EXPECT_EQ(HistoryWindow::row(w->ListView2, 1), QStringList({"2023", "1", u("2000,00 руб.")}));
        EXPECT_EQ(w->Label2->text(),
                  u("Выплат: 3. Просмотрено файлов списков: 4, из них пропущено повреждённых: 1."));
        // The clerk double-clicks the archived list.
        QTreeWidgetItem* archived = w->ListView1->topLevelItem(2);
        // Emitting the signal doesn't move the selection as a real double click would, so the item
        // is made current first.
        w->ListView1->setCurrentItem(archived);
        emit w->ListView1->itemDoubleClicked(archived, 0);
    });
    fx.modal().then([&](QDialog& d) {
        auto* w = qobject_cast<TForm10*>(&d);
        ASSERT_NE(w, nullptr) << "the lists window follows";
        // The chosen list lies under ARCHIV, so the lists window has to come up showing the
        // archive, with that list selected.
        EXPECT_EQ(w->Mode, ListsShown::Archive);
        const std::optional<TListFileInfo> sel = w->Selected();
        ASSERT_TRUE(sel.has_value());
        EXPECT_EQ(sel->fileName, "f1234009.dbf");
    });
    fx.f1().BitBtn16->click();
    // Without these two counts a window that never opened would go unnoticed, since the checks in
    // its handler would simply not run.
    EXPECT_EQ(fx.modal().shown(), 2);
    EXPECT_EQ(fx.modal().pending(), 0);
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(HistoryWindow, TheMenuItemAndItsShortcutShowTheCurrentEmployee) {
    HistoryWindow fx;
    EXPECT_EQ(fx.f1().BitBtn16->text(), u("История выплат"));
    EXPECT_EQ(fx.f1().N16->text(), u("История выплат"));
    EXPECT_EQ(fx.f1().N16->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    fx.current(u("Другов"));
    // Stays -1 if the handler never runs, which the check for 3 then catches.
    int rows = -1;
    fx.modal().then([&](QDialog& d) {
        rows = static_cast<THistoryForm&>(d).ListView1->topLevelItemCount();
        static_cast<THistoryForm&>(d).Button1->click();
    });
    fx.f1().N16->trigger();
    EXPECT_EQ(rows, 3);                // by the account in every readable list
    EXPECT_EQ(fx.modal().shown(), 1);  // closing opens nothing else
}

// Uses the plain fixture, which adds no employees. The answer is queued ahead of the click because
// the message is asked during it.
TEST(HistoryWindow, AnEmptyDirectoryHasNoHistoryToShow) {
    ProgramFixture fx;
    fx.start();
    fx.prompter().answer(Ok);
    fx.f1().BitBtn16->click();
    EXPECT_EQ(fx.modal().shown(), 0);
    // Fatal, since the next check reads the first record.
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text,
              u("Справочник сотрудников пуст: историю выплат показывать некому."));
}
