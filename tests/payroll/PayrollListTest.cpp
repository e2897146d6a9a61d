/*
 * Drives the payroll tab through its buttons, menus, grids and search box, and checks that the
 * list, its grid, the labels under it and the database file agree. Tests fill the employees
 * (book()) and the payroll list (pay()), queue answers for the amount window and the message
 * boxes, and then fire a trigger that uses those answers up before it returns. Rounds of a loop
 * share one fixture, so they empty the list or restart the program where leftovers would count.
 * Checks on the file stop the program first, since running numbers may reach the file late and
 * start-up renumbers.
 */
#include "PayrollSupport.h"
#include "listfiles/BankListFile.h"
#include "listfiles/Forming.h"
#include "listfiles/Report.h"
#include "platform/Money.h"
#include "settings/TSettingsStore.h"
#include "store/TDataStore.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>

#include <sqlite3.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

using PayrollList = PayrollTab;

// "Сотрудник01", "Сотрудник02", ...: they sort in this order.
QStringList numbered(int n) {
    QStringList out;
    // Two digits keep text order equal to number order up to 99. Without the padding "Сотрудник10"
    // would sort before "Сотрудник2".
    for (int i = 1; i <= n; ++i) out << u("Сотрудник") + QString::number(i).rightJustified(2, '0');
    return out;
}

// "a=b" for each payroll row of a database file: field a and field b (the running number unless
// told), by field a.
QStringList numbersInFile(const QString& path, const char* by, const char* field = "№ п/п") {
    // In SQLite joining text with NULL gives NULL, so ifnull turns an empty field b into "1="
    // instead of losing the whole line.
    return queryFile(path,
                     QString("SELECT \"%1\" || '=' || ifnull(\"%2\", '') FROM \"Зарплата\" ORDER BY \"%1\"")
                         .arg(u(by), u(field)));
}

// The numbers in the file itself, by account (start-up would renumber, so read it closed).
QStringList storedNumbers(ProgramFixture& fx) {
    // The program stays stopped afterwards, so this comes last in a test or before the next
    // fx.restart().
    fx.stop();
    return numbersInFile(fx.sp.platform().folder.database(), "Номер счёта");
}

// A real double click: press and release, then the double click itself.
void doubleClick(TRxDBGrid* g, int row) {
    // The row counts from 0, unlike MoveTo, which counts from 1. The point comes from the grid's
    // layout, so callers show the payroll tab first.
    const QPoint at = g->visualRect(g->model()->index(row, 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(PayrollList, AddsTheCurrentEmployeeAndStepsToTheNext) {
    employees({u("Антонов"), u("Борисов"), u("Васильев")});
    QList<Seen> seen;
    fx.modal().then(typeAndEnter("1500,5", &seen));
    fx.find<QPushButton>("BitBtn14")->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, u("Антонов Имя Отчество"));
    // Qt compares a null and an empty string as equal, so this accepts any blank amount.
    EXPECT_EQ(seen[0].amount, QString());
    EXPECT_TRUE(seen[0].ok);
    EXPECT_FALSE(seen[0].changeOk);
    EXPECT_FALSE(seen[0].skip);
    EXPECT_TRUE(seen[0].cancel);
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList{u("Антонов")});
    EXPECT_EQ(fx.payrollColumn("Имя"), QStringList{u("Имя")});
    EXPECT_EQ(fx.payrollColumn("Отчество"), QStringList{u("Отчество")});
    EXPECT_EQ(fx.payrollColumn("Номер счёта"), QStringList{u("Антонов-счёт")});
    // The column gives the bare number with a point, while the label below shows the same sum with
    // a comma, two decimals and the currency.
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"1500.5"});
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList{"1"});
    EXPECT_EQ(fx.payrollColumn("Примечание"), QStringList{QString()});
    EXPECT_EQ(label("Label23"), "1");
    EXPECT_EQ(label("Label19"), u("1500,50 руб."));
    // The cursor has stepped on and the focus is back in the employee grid, so the next Enter
    // there would add the next employee.
    EXPECT_EQ(book().RecNo(), 2);
    EXPECT_EQ(fx.f1().focusWidget(), fx.f1().RxDBGrid2);
}

TEST_F(PayrollList, EnterInTheEmployeeGridWalksDownTheList) {
    employees({u("Антонов"), u("Борисов"), u("Васильев")});
    fx.modal().then(typeAndEnter("100"));
    fx.modal().then(typeAndEnter("200"));
    fx.modal().then(typeAndEnter("300"));
    // Each Return runs a whole add before keyClick comes back: the window opens, its script
    // answers, the entry is stored and the cursor steps down.
    for (int i = 0; i < 3; ++i) QTest::keyClick(fx.f1().RxDBGrid2, Qt::Key_Return);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Антонов"), u("Борисов"), u("Васильев")}));
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList({"100", "200", "300"}));
    EXPECT_EQ(book().RecNo(), 3) << "on the last employee the cursor stays";
    EXPECT_EQ(label("Label19"), u("600,00 руб."));
    EXPECT_EQ(pay().RecNo(), 3) << "the list cursor ends on its last row";
    EXPECT_EQ(fx.f1().RxDBGrid3->currentIndex().row(), 2) << "and the grid shows it there";
    EXPECT_EQ(fx.f1().RxDBGrid2->currentIndex().row(), 2);
}

TEST_F(PayrollList, RenumberingReachesTheGridAndTheDatabase) {
    // The accounts 3, 1, 2 follow the surnames, so that a read of the file by account later gives
    // the same order as the sorted list.
    fx.addPayroll(u("Васильев"), u("Имя"), u("Отчество"), 1, "3");
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 1, "1");
    fx.addPayroll(u("Борисов"), u("Имя"), u("Отчество"), 1, "2");
    pay().MoveTo(3);
    pay().Edit();
    pay().SetValue(u("№ п/п"), "2");  // already right after sorting: left alone
    pay().Post();
    fx.f1().SortBoth();
    // Parks the cursor on the last row, so that the RecNo of 1 below shows that renumbering moved
    // it to the top.
    pay().MoveTo(3);
    fx.f1().RenumberPayroll();
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(pay().RecNo(), 1);
    QAbstractItemModel* m = fx.f1().RxDBGrid3->model();
    // Column 6 of the list grid holds the running number and column 1 the surname; other tests
    // here read the same columns.
    EXPECT_EQ(m->index(2, 6).data().toString(), "3");
    EXPECT_EQ(fx.f1().RxDBGrid3->currentIndex().row(), 0);
    // The file itself holds the numbers (start-up would renumber anyway, so look without it).
    EXPECT_EQ(storedNumbers(fx), QStringList({"1=1", "2=2", "3=3"}));
}

TEST_F(PayrollList, EveryTriggerAddsTheCurrentEmployee) {
    struct Case {
        const char* name;
        std::function<void(ProgramFixture&)> fire;
    };
    const Case cases[] = {
        {"BitBtn14", [](ProgramFixture& fx) { fx.find<QPushButton>("BitBtn14")->click(); }},
        {"Enter in RxDBGrid2", [](ProgramFixture& fx) { QTest::keyClick(fx.f1().RxDBGrid2, Qt::Key_Enter); }},
        {"double click in RxDBGrid2", [](ProgramFixture& fx) { doubleClick(fx.f1().RxDBGrid2, 0); }},
        {"N6", [](ProgramFixture& fx) { fx.f1().N6->trigger(); }},
    };
    // With a single employee the cursor has nowhere to step, so each trigger adds the same one.
    employees({u("Антонов")});
    showPayrollTab();
    for (const Case& c : cases) {
        // Without this the second trigger would meet its own account on the list and raise the
        // duplicate question.
        fx.f1().store().DeleteAllPayroll();
        fx.modal().then(typeAndEnter("10"));
        c.fire(fx);
        // Nothing pending means that the trigger did open the amount window and used its script.
        EXPECT_EQ(fx.modal().pending(), 0) << c.name;
        EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"10"}) << c.name;
    }
    // The double click also sends a plain click first. A second window opened by either would be
    // counted here as unscripted.
    EXPECT_EQ(fx.modal().unscripted(), 0);
}

TEST_F(PayrollList, AddingToALongListWritesTheMovedNumbers) {
    // One new number among forty (one write per row) and forty moved numbers (one pass).
    struct Case {
        const char* surname;
        int moved;
    };
    // "Яшин" sorts behind all forty and takes number 41, so no other number changes. "Аксёнов"
    // sorts in front, takes 1 and pushes each of the forty up by one.
    const Case cases[] = {{"Яшин", 0}, {"Аксёнов", 40}};
    for (const Case& c : cases) {
        fx.restart();
        fx.f1().store().DeleteAllPayroll();
        for (int i = 1; i <= 40; ++i)
            fx.addPayroll(u("Сотрудник") + QString::number(i).rightJustified(2, '0'), u("Имя"), u("Отчество"),
                          1, QString::number(100 + i));
        // Gives the forty their numbers 1 to 40 before the add, so that only the add can be what
        // moves them.
        fx.f1().SortBoth();
        fx.f1().RenumberPayroll();
        while (book().RecordCount() > 0) book().Delete();
        // The employee list has been emptied, so the new employee is the current one. As text,
        // account 999 sorts behind 101 to 140 and comes last in the file's answer.
        fx.addEmployee(u(c.surname), u("Имя"), u("Отчество"), "999");
        fx.modal().then(typeAndEnter("5"));
        fx.find<QPushButton>("BitBtn14")->click();
        QStringList expected;
        // For account 101 this expects "101=2" when the numbers moved and "101=1" when they did
        // not.
        for (int i = 1; i <= 40; ++i)
            expected << QString::number(100 + i) + "=" + QString::number(c.moved ? i + 1 : i);
        expected << QString("999=") + (c.moved ? "1" : "41");
        EXPECT_EQ(fx.payrollColumn("№ п/п").size(), 41) << c.surname;
        EXPECT_EQ(storedNumbers(fx), expected) << c.surname;
    }
}

// What the clerk does on the payroll tab, by surname: add one, add all from one, delete one,
// change one's amount.
struct Step {
    enum { Add, AddAllFrom, Delete, Change } what;
    const char* surname;
};

// Carries out one step through the same controls a clerk uses, with the answers queued before the
// control fires. Each step finds its row by surname, because earlier steps have moved the rows and
// the cursors.
void play(PayrollTab& tab, const Step& step) {
    ProgramFixture& fx = tab.fx;
    // Gives the first row with the surname, counted from 1 as MoveTo expects. A missing surname is
    // reported as a failure and row 1 is used, so that the remaining steps still run.
    auto rowOf = [](TTableView& v, const char* surname) {
        for (int i = 0; i < v.RecordCount(); ++i)
            if (v.valueAt(i, v.FieldIndex(u("Фамилия"))).toString() == u(surname)) return i + 1;
        ADD_FAILURE() << "no row of " << surname;
        return 1;
    };
    switch (step.what) {
        case Step::Add:
            tab.book().MoveTo(rowOf(tab.book(), step.surname));
            fx.modal().then(typeAndEnter("100"));
            fx.find<QPushButton>("BitBtn14")->click();
            break;
        case Step::AddAllFrom:
            tab.book().MoveTo(rowOf(tab.book(), step.surname));
            // One answer for each employee from the current one to the last: starting at the third
            // of six queues four.
            for (int i = tab.book().RecNo(); i <= tab.book().RecordCount(); ++i)
                fx.modal().then(typeAndEnter("200"));
            fx.find<QPushButton>("Button13")->click();
            break;
        case Step::Delete:
            tab.pay().MoveTo(rowOf(tab.pay(), step.surname));
            fx.prompter().answer(Yes);
            fx.find<QPushButton>("Button8")->click();
            break;
        case Step::Change:
            tab.pay().MoveTo(rowOf(tab.pay(), step.surname));
            fx.modal().then([](QDialog& d) {
                // setText replaces the old amount whole, so nothing depends on what was selected.
                form3(d).RxCalcEdit1->setText("777");
                form3(d).Button3->click();
            });
            fx.f1().N2->trigger();
            break;
    }
    // A script left over would mean that the step asked fewer times than expected, and it would
    // then answer a window of the next step.
    EXPECT_EQ(fx.modal().pending(), 0) << step.surname;
}

// The numbers are kept back from the file while the clerk works: whatever reads them finds
// 1..N in the list's order all the same — the grid at once, the bank list and the printed list
// as they are made, a backup copy, the file once the program is closed.
TEST_F(PayrollList, EveryReaderOfTheNumbersFindsThemInOrder) {
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList expected;  // "surname=number" by surname
    };
    // As an example, the third case adds all six and deletes "Антонов" and "Григорьев", which
    // leaves four rows that must close up to 1, 2, 3, 4 with no gap where the deleted rows were.
    const Case cases[] = {
        {"each added in front",
         {{S::Add, "Дмитриев"}, {S::Add, "Борисов"}, {S::Add, "Антонов"}},
         {u("Антонов=1"), u("Борисов=2"), u("Дмитриев=3")}},
        {"added in the middle",
         {{S::Add, "Антонов"}, {S::Add, "Егоров"}, {S::Add, "Васильев"}, {S::Add, "Григорьев"}},
         {u("Антонов=1"), u("Васильев=2"), u("Григорьев=3"), u("Егоров=4")}},
        {"deleted from the front and the middle",
         {{S::AddAllFrom, "Антонов"}, {S::Delete, "Антонов"}, {S::Delete, "Григорьев"}},
         {u("Борисов=1"), u("Васильев=2"), u("Дмитриев=3"), u("Егоров=4")}},
        {"added after a delete, amount changed",
         {{S::AddAllFrom, "Васильев"}, {S::Delete, "Дмитриев"}, {S::Add, "Антонов"}, {S::Change, "Егоров"}},
         {u("Антонов=1"), u("Васильев=2"), u("Григорьев=3"), u("Егоров=4")}},
        {"all added from the middle, then one in front",
         {{S::AddAllFrom, "Григорьев"}, {S::Add, "Борисов"}},
         {u("Борисов=1"), u("Григорьев=2"), u("Дмитриев=3"), u("Егоров=4")}},
    };
    const QString backups = fx.folder.path("BACKUP");
    // A reader gets the tab after the steps have been played and returns "surname=number" lines,
    // in whatever order suits it.
    struct Reader {
        const char* name;
        std::function<QStringList(PayrollList&)> read;
    };
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    const Reader readers[] = {
        {"the grid",
         [&](PayrollList& t) {
             QAbstractItemModel* m = t.fx.f1().RxDBGrid3->model();
             QStringList out;
             for (int i = 0; i < m->rowCount(); ++i)
                 out << m->index(i, 1).data().toString() + "=" + m->index(i, 6).data().toString();
             return out;
         }},
        {"the bank list's rows",
         [&](PayrollList& t) {
             QStringList out;
             // The references are read at once, within the loop, while the list they were made
             // from is unchanged.
             for (const BankListRowRef& r : payrollRefs(t.pay()).rows) out << *r.surname + "=" + *r.number;
             return out;
         }},
        {"the printed list's rows",
         [&](PayrollList& t) {
             QStringList out;
             for (const ReportRow& r : payrollRows(t.pay())) out << r.surname + "=" + r.number;
             return out;
         }},
        {"a backup copy",
         [&](PayrollList& t) {
             // Removes the copies of earlier rounds, so that exactly one file is left to look at
             // after the click.
             for (const QString& f : QDir(backups).entryList(QDir::Files)) QFile::remove(backups + "/" + f);
             t.fx.f1().n18->click();
             const QStringList copies = QDir(backups).entryList({"*.mdb"}, QDir::Files);
             // Returned as a line that matches no expectation, so that a missing or a second copy
             // fails the comparison with a readable text.
             if (copies.size() != 1) return QStringList{"no backup"};
             return numbersInFile(backups + "/" + copies[0], "Фамилия");
         }},
        {"the file after closing",
         [&](PayrollList& t) {
             // Closing is the last moment for the numbers to reach the file. The restart at the
             // top of the next round brings the program back.
             t.fx.stop();
             return numbersInFile(t.fx.sp.platform().folder.database(), "Фамилия");
         }},
    };
    // Five readers by five cases give 25 rounds, each with its own replay of the steps. What one
    // reader causes to be written therefore cannot help the next.
    for (const Reader& reader : readers)
        for (const Case& c : cases) {
            fx.restart();
            // A restart keeps the stored data, so both lists are emptied before the six employees
            // are put in again.
            fx.f1().store().DeleteAllPayroll();
            while (book().RecordCount() > 0) book().Delete();
            employees(
                {u("Антонов"), u("Борисов"), u("Васильев"), u("Григорьев"), u("Дмитриев"), u("Егоров")});
            for (const Step& step : c.steps) play(*this, step);
            EXPECT_EQ(sorted(reader.read(*this)), c.expected) << reader.name << ", " << c.name;
        }
    EXPECT_EQ(fx.modal().unscripted(), 0);
}

// The total is the one the rows add up to one by one, to the last bit, however the list came
// about: added, deleted, changed, filtered, with amounts that round half way or are too large to
// be kept as kopecks.
TEST_F(PayrollList, TheTotalIsTheRowsAddedUpOneByOne) {
    struct Case {
        const char* name;
        std::vector<double> amounts;
    };
    // 0.1 has no exact binary form, so three hundred of them show up differences in how a sum is
    // built. With 1e300 in the list the small amounts beside it are far below its precision.
    const Case cases[] = {
        {"halves", {0.005, 0.015, 0.025, 1234.565, 2.675}}, {"negative", {-3.335, 100, -0.005, 7.125}},
        {"tenths, many", std::vector<double>(300, 0.1)},    {"large", {9999999.99, 1e12 + 0.01, 0.07, 3.3}},
        {"too large to keep", {1e300, 1.5, 2.25}},
    };
    const int amount = pay().FieldIndex(u("Сумма"));
    // Adds the visible rows from scratch with a fresh Totaliser, in list order. The comparisons
    // use EXPECT_EQ on doubles, so a difference in the last bit fails.
    auto oneByOne = [&] {
        Totaliser t;
        for (int i = 0; i < pay().RecordCount(); ++i) t.add(pay().valueAt(i, amount).toDouble());
        return t.total();
    };
    for (const Case& c : cases) {
        fx.f1().store().DeleteAllPayroll();
        int n = 0;
        for (double a : c.amounts) {
            // Only 37 surnames are used, so the three hundred rows repeat them and sorting puts
            // the rows in another order than they were added in. The account is the row's own
            // count and stays unique.
            fx.addPayroll(u("Сотрудник") + QString::number(n % 37), u("Имя"), u("Отчество"), a,
                          QString::number(n));
            ++n;
        }
        fx.f1().SortBoth();
        EXPECT_EQ(fx.f1().RecomputeTotal(), oneByOne()) << c.name << ", added";
        pay().MoveTo(1);
        fx.prompter().answer(Yes);
        fx.find<QPushButton>("Button8")->click();
        // Reads the Total member without calling RecomputeTotal, so the delete itself must have
        // brought it up to date.
        EXPECT_EQ(fx.f1().Total, oneByOne()) << c.name << ", deleted";
        // The smallest case has three amounts; one has just been deleted, so row 2 still exists.
        pay().MoveTo(2);
        pay().Edit();
        pay().SetValue(amount, 0.045);
        pay().Post();
        EXPECT_EQ(fx.f1().RecomputeTotal(), oneByOne()) << c.name << ", changed";
        // oneByOne reads through the same view, so with the filter on both sides cover just the
        // rows it leaves.
        pay().SetAccountFilter("2");
        EXPECT_EQ(fx.f1().RecomputeTotal(), oneByOne()) << c.name << ", filtered";
        pay().ClearFilter();
    }
}

// The duplicate question finds an equal account and only an equal one, whether the index was
// built as the list was read or has followed additions, changes and deletions since.
TEST_F(PayrollList, TheAccountIndexFindsExactlyAnEqualAccount) {
    // found is the answer expected for asked as long as accounts is the whole list.
    struct Case {
        const char* name;
        QStringList accounts;
        QString asked;
        bool found;
    };
    const Case cases[] = {
        {"same text", {"40817810000000000001", "40817810000000000002"}, "40817810000000000002", true},
        {"stored with a trailing space", {"40817810000000000001 "}, "40817810000000000001", false},
        {"asked with a trailing space", {"40817810000000000001"}, "40817810000000000001 ", false},
        {"another last digit", {"40817810000000000001"}, "40817810000000000009", false},
        {"not digits", {u("счёт А-1"), "ABC"}, u("счёт А-1"), true},
        {"another case", {"abc"}, "ABC", false},
        {"empty", {"", "1"}, "", true},
        {"empty, not there", {"1"}, "", false},
        {"twice", {"7", "8", "7"}, "7", true},
    };
    const int account = pay().FieldIndex(u("Номер счёта"));
    // Opens a batch and cancels it with nothing in it, which makes the view read the list again
    // and build its index anew.
    auto readAgain = [&] {
        pay().BeginBatch();
        pay().CancelBatch();
    };
    // The last row that holds the text (the highest "key 1": all surnames are the same).
    auto lastWith = [&](const QString& a) {
        // Searches from the bottom and gives a row counted from 1, or 0 when no row holds the
        // text. With the accounts 7, 8, 7 it gives row 3 for "7".
        for (int i = pay().RecordCount(); i >= 1; --i)
            if (pay().valueAt(i - 1, account).toString() == a) return i;
        return 0;
    };
    for (const Case& c : cases) {
        fx.f1().store().DeleteAllPayroll();
        for (const QString& a : c.accounts) fx.addPayroll(u("Сотрудник"), u("Имя"), u("Отчество"), 1, a);
        // The index has followed the additions here; after readAgain the same question is put to
        // an index built from the stored rows.
        EXPECT_EQ(pay().HasAccount(c.asked), c.found) << c.name << ", added";
        readAgain();
        EXPECT_EQ(pay().HasAccount(c.asked), c.found) << c.name << ", read";
        // No row has this surname, so the view is empty, and the account must still be found: the
        // question is about the whole list and not about the rows on view.
        pay().SetSurnameFilter(u("Никого"));
        EXPECT_EQ(pay().HasAccount(c.asked), c.found) << c.name << ", filtered";
        pay().ClearFilter();
        if (!c.found) continue;
        // True for "twice" alone, where one "7" is left after the other has been changed, so the
        // account must still be found.
        const bool another = c.accounts.count(c.asked) > 1;
        // A text that no case holds yet: "7" becomes "70" and the empty account becomes "0".
        const QString changed = c.asked + "0";
        pay().MoveTo(lastWith(c.asked));
        pay().Edit();
        pay().SetValue(account, changed);
        pay().Post();
        EXPECT_EQ(pay().HasAccount(c.asked), another) << c.name << ", changed";
        EXPECT_TRUE(pay().HasAccount(changed)) << c.name << ", changed";
        // Looked up again, because posting the change may have moved the row.
        pay().MoveTo(lastWith(changed));
        pay().Delete();
        EXPECT_FALSE(pay().HasAccount(changed)) << c.name << ", deleted";
        EXPECT_EQ(pay().HasAccount(c.asked), another) << c.name << ", deleted";
        readAgain();
        EXPECT_EQ(pay().HasAccount(c.asked), another) << c.name << ", read after the changes";
        // The account comes back after its removal, so the index must take in a text it has
        // already dropped once.
        fx.addPayroll(u("Сотрудник"), u("Имя"), u("Отчество"), 1, c.asked);
        EXPECT_TRUE(pay().HasAccount(c.asked)) << c.name << ", added again";
    }
}

TEST_F(PayrollList, AWrongValueForAWholeColumnWritesNothing) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 1, "1");
    fx.addPayroll(u("Борисов"), u("Имя"), u("Отчество"), 1, "2");
    const int field = pay().FieldIndex(u("Примечание"));
    // One value for each row. The "7" would do by itself and the 51 characters are refused, so the
    // test shows that the first row is not written before the second has been checked.
    EXPECT_THROW(pay().SetColumn(field, {QString("7"), QString(51, 'x')}), DataStoreError);
    EXPECT_EQ(fx.payrollColumn("Примечание"), QStringList({QString(), QString()}));
    fx.stop();
    // Empty notes read as "1=" and "2=", so the file is as untouched as the view above.
    EXPECT_EQ(numbersInFile(fx.sp.platform().folder.database(), "Номер счёта", "Примечание"),
              QStringList({"1=", "2="}));
}

TEST_F(PayrollList, CancelAddsNothingButStillStepsDown) {
    employees({u("Антонов"), u("Борисов")});
    fx.modal().then(press("Button2"));
    fx.find<QPushButton>("BitBtn14")->click();
    EXPECT_EQ(pay().RecordCount(), 0);
    // A cancelled single add steps on like an accepted one. A cancelled run of add all stays where
    // it was, as a later test checks.
    EXPECT_EQ(book().RecNo(), 2);
    EXPECT_EQ(fx.f1().focusWidget(), fx.f1().RxDBGrid2);
}

TEST_F(PayrollList, NothingHappensWithNoEmployeeToAdd) {
    // With no employees neither trigger may open a window or fail on a missing current row.
    fx.find<QPushButton>("BitBtn14")->click();
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(fx.modal().shown(), 0);
    EXPECT_EQ(pay().RecordCount(), 0);
}

TEST_F(PayrollList, NoToTheDuplicateQuestionLeavesEverythingAsItWas) {
    employees({u("Антонов"), u("Борисов"), u("Васильев")});
    // Added out of order and then sorted, so "Борисов" ends up second in both lists.
    fx.addPayroll(u("Борисов"), u("Имя"), u("Отчество"), 100, u("Борисов-счёт"));
    fx.addPayroll(u("Васильев"), u("Имя"), u("Отчество"), 200, u("Васильев-счёт"));
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 300, u("Антонов-счёт"));
    fx.f1().SortBoth();
    book().MoveTo(2);  // Борисов, whose account is on the list
    // The question narrows the list to the entry with that account while it is open. Parking the
    // cursor on row 3 shows that "No" restores the place as well as the rows.
    pay().MoveTo(3);
    const QStringList before = fx.payrollColumn("Фамилия");
    fx.prompter().answer(No);
    fx.find<QPushButton>("BitBtn14")->click();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.text, u("Сотрудник с таким номером счёта уже существует. Действительно добавить?"));
    EXPECT_EQ(r.caption, u("Внимание"));
    EXPECT_EQ(r.icon, MsgIcon::Warning);
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(fx.modal().shown(), 0);
    // The narrowing must be undone too, or the clerk would go on with a list that looks shorter
    // than it is.
    EXPECT_FALSE(pay().Filtered());
    EXPECT_EQ(fx.payrollColumn("Фамилия"), before);
    EXPECT_EQ(book().RecordCount(), 3);
    EXPECT_EQ(book().RecNo(), 2);
    EXPECT_EQ(pay().RecNo(), 3);
    EXPECT_EQ(fx.f1().RxDBGrid3->currentIndex().row(), 2);
}

TEST_F(PayrollList, YesToTheDuplicateQuestionAddsTheEmployeeAgain) {
    employees({u("Антонов")});
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, u("Антонов-счёт"));
    fx.addPayroll(u("Борисов"), u("Имя"), u("Отчество"), 100, u("Антонов-счёт-2"));  // not an exact match
    fx.prompter().answer(Yes);
    int rowsWhileAsked = -1;
    fx.modal().then([&](QDialog& d) {
        EXPECT_FALSE(pay().Filtered()) << "the filter is gone before the amount window opens";
        // Two rows mean that the whole earlier list is visible again and the new entry is not
        // stored yet.
        rowsWhileAsked = pay().RecordCount();
        typeAndEnter("50")(d);
    });
    fx.find<QPushButton>("BitBtn14")->click();
    EXPECT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(rowsWhileAsked, 2);
    // Counts equal texts, so "Антонов-счёт-2" is left out: the old entry and the new one make two.
    EXPECT_EQ(fx.payrollColumn("Номер счёта").count(u("Антонов-счёт")), 2);
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    // The two entries of 100 that were there and the new 50.
    EXPECT_EQ(label("Label19"), u("250,00 руб."));
}

TEST_F(PayrollList, NumbersFollowTheSurnameAndCloseUpAfterADelete) {
    employees({u("Антонов"), u("Борисов"), u("Васильев")});
    // Adds the third, first and second employee with 300, 100 and 200. The cursor is set each
    // time, because every add steps it.
    for (int row : {3, 1, 2}) {  // C, A, B
        book().MoveTo(row);
        fx.modal().then(typeAndEnter(QString::number(row * 100)));
        fx.find<QPushButton>("BitBtn14")->click();
    }
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Антонов"), u("Борисов"), u("Васильев")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    // Row 2 is "Борисов" with 200, so 100 and 300 remain and their numbers close up to 1 and 2.
    pay().MoveTo(2);
    fx.prompter().answer(Yes);
    QTest::keyClick(fx.f1().RxDBGrid3, Qt::Key_Delete);
    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.text, u("Действительно хотите удалить зачисление на ЗП?"));
    EXPECT_EQ(r.caption, u("Подтвердите удаление"));
    EXPECT_EQ(r.icon, MsgIcon::Question);
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Антонов"), u("Васильев")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2"}));
    EXPECT_EQ(label("Label23"), "2");
    EXPECT_EQ(label("Label19"), u("400,00 руб."));
}

TEST_F(PayrollList, DeletingAnEntryAsksFirst) {
    struct Case {
        const char* name;
        std::function<void(ProgramFixture&)> fire;
    };
    const Case cases[] = {
        {"N1", [](ProgramFixture& fx) { fx.f1().N1->trigger(); }},
        {"Delete in RxDBGrid3",
         [](ProgramFixture& fx) { QTest::keyClick(fx.f1().RxDBGrid3, Qt::Key_Delete); }},
        {"Button8", [](ProgramFixture& fx) { fx.find<QPushButton>("Button8")->click(); }},
    };
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    for (const Case& c : cases) {
        fx.prompter().clear();
        // "No" keeps the entry, so the next trigger again has something to delete.
        fx.prompter().answer(No);
        c.fire(fx);
        EXPECT_EQ(fx.prompter().records().size(), 1) << c.name;
        EXPECT_EQ(pay().RecordCount(), 1) << c.name;
    }
    fx.prompter().clear();
    fx.prompter().answer(Yes);
    fx.f1().N1->trigger();
    EXPECT_EQ(pay().RecordCount(), 0);
    EXPECT_EQ(label("Label23"), "0");
    EXPECT_EQ(label("Label19"), u("0,00 руб."));
    fx.prompter().clear();
    // On an empty list the same trigger gives a message with a single OK in place of the question,
    // so another answer has to be queued.
    fx.prompter().answer(Ok);
    fx.f1().N1->trigger();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Нечего удалять"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Ошибка"));
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fx.prompter().records()[0].buttons, int(Ok));
}

TEST_F(PayrollList, AddAllOffersTheEmployeesFromTheCurrentOneAndStopsOnCancel) {
    employees(numbered(10));
    book().MoveTo(5);
    QList<Seen> seen;
    fx.modal().then(typeAndEnter("100", &seen));
    fx.modal().then(typeAndEnter("200,25", &seen));
    fx.modal().then(press("Button2", &seen));  // the run ends: a window after it is unscripted
    fx.find<QPushButton>("Button13")->click();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].name, u("Сотрудник05 Имя Отчество"));
    EXPECT_EQ(seen[2].name, u("Сотрудник07 Имя Отчество"));
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.ok);
        EXPECT_TRUE(s.skip);
        EXPECT_FALSE(s.changeOk);
        EXPECT_EQ(s.amount, QString());
    }
    EXPECT_EQ(fx.modal().shown(), 3);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Сотрудник05"), u("Сотрудник06")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2"}));
    EXPECT_EQ(label("Label23"), "2");
    EXPECT_EQ(label("Label19"), u("300,25 руб."));
    // The run leaves the cursor on the employee it was cancelled at, the seventh, so a new run
    // would start with the same one.
    EXPECT_EQ(book().RecNo(), 7);
}

TEST_F(PayrollList, AddAllRunsToTheLastEmployeeAndSkippingTheLastStillNumbers) {
    employees(numbered(10));
    book().MoveTo(5);
    QList<Seen> seen;
    // Employees 5 to 9 get their own number as the amount, and 5+6+7+8+9 gives the 35 checked
    // below.
    for (int i = 5; i <= 9; ++i) fx.modal().then(typeAndEnter(QString::number(i), &seen));
    fx.modal().then(press("Button4", &seen));  // "Пропустить" on the tenth
    fx.find<QPushButton>("Button13")->click();
    ASSERT_EQ(seen.size(), 6);
    EXPECT_EQ(seen[5].name, u("Сотрудник10 Имя Отчество"));
    // Dropping the first four of nine leaves "Сотрудник05" to "Сотрудник09".
    EXPECT_EQ(fx.payrollColumn("Фамилия"), numbered(9).mid(4));
    // Skipping the last employee stores nothing, so the numbering must not depend on the run
    // ending with an add.
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(label("Label23"), "5");
    EXPECT_EQ(label("Label19"), u("35,00 руб."));
}

TEST_F(PayrollList, AddAllSkipsInTheMiddleAndNumbersAfterTheLastAdd) {
    employees(numbered(3));
    fx.modal().then(typeAndEnter("1"));
    fx.modal().then(press("Button4"));
    fx.modal().then(typeAndEnter("3"));
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Сотрудник01"), u("Сотрудник03")}));
    // The skipped employee leaves no gap: the third of the run takes number 2.
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2"}));
    EXPECT_EQ(label("Label19"), u("4,00 руб."));
}

TEST_F(PayrollList, AddAllEndsOnNoToADuplicateWithTheListUpToDate) {
    employees(numbered(3));
    fx.addPayroll(u("Сотрудник02"), u("Имя"), u("Отчество"), 7, u("Сотрудник02-счёт"));
    fx.modal().then(typeAndEnter("1"));
    fx.prompter().answer(No);
    fx.find<QPushButton>("Button13")->click();
    // One window only: "No" for the second employee ends the run, so the third is not offered.
    EXPECT_EQ(fx.modal().shown(), 1);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Сотрудник01"), u("Сотрудник02")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2"}));
    EXPECT_EQ(label("Label23"), "2");
    // The 7 that was on the list and the 1 added before the question; the labels are brought up to
    // date although the run stopped early.
    EXPECT_EQ(label("Label19"), u("8,00 руб."));
}

// The surnames the grid draws: as many rows as it was told of, each as the model gives it now.
QStringList drawnSurnames(TRxDBGrid* g) {
    // The header's count follows the model's signals, while the texts come straight from the
    // model. A row removed without a signal therefore shows up as an empty string at the end.
    QStringList out;
    for (int r = 0; r < g->verticalHeader()->count(); ++r) out << g->model()->index(r, 1).data().toString();
    return out;
}

TEST_F(PayrollList, AddAllShowsTheListWhileTheDuplicateQuestionIsOpen) {
    employees(numbered(3));
    fx.addPayroll(u("Сотрудник03"), u("Имя"), u("Отчество"), 7, u("Сотрудник03-счёт"));
    // More rows than the question shows: a grid told nothing would draw blank lines for them.
    fx.addPayroll(u("Юрьев"), u("Имя"), u("Отчество"), 8, u("Юрьев-счёт"));
    fx.addPayroll(u("Яковлев"), u("Имя"), u("Отчество"), 9, u("Яковлев-счёт"));
    TRxDBGrid* grid = fx.f1().RxDBGrid3;
    QStringList atQuestion, atAmount;
    // Called while the question is open, when the list is narrowed to the entry with that account.
    fx.prompter().onAsk = [&](const PromptRecord&) { atQuestion = drawnSurnames(grid); };
    fx.modal().then(typeAndEnter("1"));
    fx.modal().then(typeAndEnter("2"));
    fx.modal().then([&](QDialog& d) {
        // The third window comes after "Yes": the two added rows and the three that were there are
        // all back.
        atAmount = drawnSurnames(grid);
        typeAndEnter("3")(d);
    });
    fx.prompter().answer(Yes);
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(fx.prompter().texts(),
              QStringList{u("Сотрудник с таким номером счёта уже существует. Действительно добавить?")});
    EXPECT_EQ(atQuestion, QStringList{u("Сотрудник03")});  // the entry with that account, no blank lines
    EXPECT_EQ(atAmount,
              QStringList({u("Сотрудник01"), u("Сотрудник02"), u("Сотрудник03"), u("Юрьев"), u("Яковлев")}));
    EXPECT_EQ(drawnSurnames(grid), QStringList({u("Сотрудник01"), u("Сотрудник02"), u("Сотрудник03"),
                                                u("Сотрудник03"), u("Юрьев"), u("Яковлев")}));
}

TEST_F(PayrollList, AddAllFollowsTheSearch) {
    employees({u("Петров"), u("Сидоров"), u("Петренко"), u("Иванов")});
    // The search leaves "Петров" and "Петренко", and the run asks about these two only, not about
    // the whole employee list.
    fx.find<QLineEdit>("Edit10")->setText(u("пет"));
    ASSERT_EQ(book().RecordCount(), 2);
    book().MoveTo(1);
    QList<Seen> seen;
    fx.modal().then(typeAndEnter("1", &seen));
    fx.modal().then(typeAndEnter("2", &seen));
    fx.find<QPushButton>("Button13")->click();
    ASSERT_EQ(seen.size(), 2);
    // Adding follows the employees, but the list is kept by surname, and "Петренко" sorts before
    // "Петров".
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Петренко"), u("Петров")}));
}

TEST_F(PayrollList, AddAllEntriesSurviveARestart) {
    employees(numbered(3));
    for (int i = 0; i < 3; ++i) fx.modal().then(typeAndEnter("5"));
    fx.find<QPushButton>("Button13")->click();
    fx.restart();
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(label("Label19"), u("15,00 руб."));
}

// While the amount window waits for the clerk, the employees added before it are already
// committed, however fast the answers came: the files a kill would leave at that moment (the
// database and its journal) hold them.
TEST_F(PayrollList, AddAllCommitsWhatItAddedBeforeEachWait) {
    employees({u("Антонов"), u("Борисов")});
    TestFolder killed;
    fx.modal().then(typeAndEnter("12345,67"));
    fx.modal().then([&](QDialog& d) {
        // In SQLite's write-ahead mode a commit may still be only in the -wal file, so the
        // database copied alone could miss it. The copy is made while the second window waits,
        // before the run can finish.
        for (const char* f : {"baza.mdb", "baza.mdb-wal"})
            if (fx.folder.exists(f)) killed.write(f, fx.folder.read(f));
        form3(d).Button2->click();
    });
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"12345.67"});
    // Opening the copy lets SQLite take up the copied journal, as it would after a kill. The first
    // entry must be there although the run was still going.
    TDataStore left(killed.path("baza.mdb"));
    left.Open();
    ASSERT_EQ(left.Zarplata().RecordCount(), 1);
    EXPECT_EQ(left.Zarplata().Text(u("Фамилия")), u("Антонов"));
    EXPECT_DOUBLE_EQ(left.Zarplata().Number(u("Сумма")), 12345.67);
}

// The list grid hears of each row the run adds, at its place, and never reads the whole list
// again: the commits before each question do not reset it.
TEST_F(PayrollList, AddAllAnnouncesEachRowToTheListGrid) {
    employees(numbered(4));
    QAbstractItemModel* m = fx.f1().RxDBGrid3->model();
    // Attached after the employees are in and before the run, so the spies count only what the run
    // causes.
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(m, &QAbstractItemModel::rowsInserted);
    QList<int> atWindows;
    for (const char* amount : {"1", "2", "3", "4"})
        fx.modal().then([&, amount](QDialog& d) {
            // Counted before answering: 0 at the first window, then one more at each, so a row is
            // announced before the next question and not at the end of the run.
            atWindows << int(inserts.count());
            typeAndEnter(amount)(d);
        });
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(atWindows, QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(inserts.count(), 4);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(m->rowCount(), 4);
}

// At every amount window the clerk sees the list as it stands: the rows stored so far, in order,
// with their amounts and running numbers, and none of them lost or cut off.
TEST_F(PayrollList, AddAllShowsTheListAsItStandsAtEachQuestion) {
    QStringList names;
    for (int i = 1; i <= 6; ++i) names << u("Сотрудник") + QString::number(i);
    employees(names);
    // The sixth employee is already listed, so the run adds five and then meets the duplicate
    // question.
    fx.addPayroll(names[5], u("Имя"), u("Отчество"), 600, names[5] + u("-счёт"));
    fx.f1().SortBoth();
    fx.f1().RenumberPayroll();
    // Reads surname, amount and running number through the grid's model, which is what the clerk
    // would see.
    auto shown = [&] {
        QAbstractItemModel* m = fx.f1().RxDBGrid3->model();
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 1).data().toString() + " " + m->index(i, 4).data().toString() + " " +
                       m->index(i, 6).data().toString();
        return out;
    };
    // Builds the same lines from the view, but takes the running number from the row's position
    // and not from the field, so it states what the number has to be.
    auto stored = [&] {
        TTableView& z = pay();
        QStringList out;
        for (int i = 0; i < z.RecordCount(); ++i)
            out << z.valueAt(i, z.FieldIndex(u("Фамилия"))).toString() + " " +
                       amountTwoDecimals(z.valueAt(i, z.FieldIndex(u("Сумма"))).toDouble()) + " " +
                       QString::number(i + 1);
        return out;
    };
    QList<QStringList> seen, expected;
    // The sixth is on the list already: the run asks about it and is cancelled there.
    for (int k = 1; k <= 5; ++k)
        fx.modal().then([&, k](QDialog& d) {
            // Both lists are taken at the same moment, before the answer, so they describe the
            // same state of the run.
            seen << shown();
            expected << stored();
            typeAndEnter(QByteArray::number(10 * k).constData())(d);
        });
    fx.prompter().answer(No);  // "already exists": not again
    fx.find<QPushButton>("Button13")->click();
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen, expected);
    // At the fifth window four rows have been added with 10 to 40, and the entry of 600 that was
    // there first has moved down to number 5.
    EXPECT_EQ(seen[4], QStringList({u("Сотрудник1 10,00 1"), u("Сотрудник2 20,00 2"), u("Сотрудник3 30,00 3"),
                                    u("Сотрудник4 40,00 4"), u("Сотрудник6 600,00 5")}));
    EXPECT_EQ(shown(), stored());
}

// How a run of "Добавить всех" over Сотрудник01..03 ends.
struct RunEnd {
    const char* name;
    const char* onList;         // on the list before the run, or null
    // "close" is understood too and closes the window through its title bar.
    QList<const char*> steps;   // at each amount window: an amount, "skip", "cancel" or "fail"
    int duplicateAnswer;        // to the question about the one on the list, or 0
    QList<bool> heldAtWindows;  // painting held at each amount window
    QStringList after;          // the list afterwards
    // One showing for a whole run, or two when the window went down for a duplicate question and
    // came up again.
    int showings;               // of the amount window: it stays up from one question to the next
};

// GoogleTest finds this overload for the parameter and prints the case's name instead of its raw
// bytes.
void PrintTo(const RunEnd& c, std::ostream* os) { *os << c.name; }

// The payroll tab with a RunEnd as its parameter, so that each way of ending runs as a test of its
// own with a fresh fixture.
class AddAllEnds : public PayrollTab, public ::testing::WithParamInterface<RunEnd> {};

// While the run waits at each amount window (whose event loop paints what has changed), the list
// and the figures under it are not painted, yet the grid holds the list and the count its number
// as they stand; both are painted once the run ends, whichever way it ends. Meanwhile the window
// shows them as the run found them, not as empty places, however often it is painted again. A
// duplicate question lets painting go, so that it shows the entries it asks about.
// The amount window stays on screen from one question to the next (it is shown anew only after a
// duplicate question, which it does not cover), each question starting on an empty amount with
// the name of its employee, and it is gone once the run ends.
TEST_P(AddAllEnds, ThePaintingHeldDuringTheRunComesBack) {
    const RunEnd& c = GetParam();
    employees(numbered(3));
    if (c.onList) fx.addPayroll(u(c.onList), u("Имя"), u("Отчество"), 7, u(c.onList) + u("-счёт"));
    fx.f1().SortBoth();
    // Brings the count in line with the list before the run, so that the picture taken below is of
    // a correct label.
    fx.f1().UpdatePayrollCount();
    book().MoveTo(1);
    showPayrollTab();
    TRxDBGrid* grid = fx.f1().RxDBGrid3;
    QLabel* count = fx.f1().Label23;
    // A scrolling view paints its rows on the viewport, so the paints are counted there and not on
    // the grid itself.
    Paints gridPaints(grid->viewport()), countPaints(count);
    QList<bool> held;
    int paintedWhileHeld = 0;
    TForm3& amountWindow = *fx.f1().findChild<TForm3*>("TForm3");
    Events showings(&amountWindow, QEvent::Show);
    // The held places as the window shows them: while held, a full repaint of the window (as its
    // going inactive under the amount window makes) still draws them as the run found them.
    QWidget* window = fx.f1().window();
    // Grabs the pixels from the screen. Rendering the widget instead would paint it, which is just
    // what must not happen while painting is held.
    auto look = [&](QWidget* w) {  // what is on the screen, without painting anything
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), w->width(), w->height())
            .toImage();
    };
    // Taken before the run starts, as the look that the held places must keep.
    const QImage gridLook = look(grid), countLook = look(count);
    int stillWhileHeld = 0;
    bool amountUnderQuestion = false;
    // Joined with |=, so that one question asked over a visible amount window is enough to fail
    // the check at the end.
    fx.prompter().onAsk = [&](const PromptRecord&) { amountUnderQuestion |= amountWindow.isVisible(); };
    for (const char* step : c.steps)
        fx.modal().then([&, step](QDialog& d) {
            EXPECT_EQ(d.focusWidget(), form3(d).RxCalcEdit1);
            EXPECT_EQ(form3(d).RxCalcEdit1->text(), QString());
            EXPECT_EQ(form3(d).Label2->text(), book().Text(u("Фамилия")) + u(" Имя Отчество"));
            // Counts as held only if the grid and the count are both switched off.
            const bool h = !grid->updatesEnabled() && !count->updatesEnabled();
            held << h;
            // Holding stops the painting and not the updating: the text and the rows must already
            // be current.
            EXPECT_EQ(count->text(), QString::number(pay().RecordCount()));
            EXPECT_EQ(drawnSurnames(grid), fx.payrollColumn("Фамилия"));
            gridPaints.count = countPaints.count = 0;  // what the wait paints, from here
            QApplication::processEvents();             // as the window's own event loop would
            if (h) {
                // Asks for a full repaint of the window, the hardest case for the held places:
                // their paint counts must stay at 0 and their pixels must not change.
                window->update();
                QApplication::processEvents();
                paintedWhileHeld += gridPaints.count + countPaints.count;
                // The comparison adds 1 when both pictures match, so the sum must equal the number
                // of held windows.
                stillWhileHeld += look(grid) == gridLook && look(count) == countLook;
            }
            const QByteArray s(step);
            if (s == "skip")
                press("Button4")(d);
            else if (s == "cancel")
                press("Button2")(d);
            else if (s == "close")
                d.close();
            else if (s == "fail") {
                // The amount is accepted first and the error is thrown on top of it. The second
                // employee must not be stored, and painting has to come back even so.
                typeAndEnter("5")(d);
                throw DataStoreError(u("Ошибка записи в базу данных"));
            } else
                typeAndEnter(step)(d);
        });
    if (c.duplicateAnswer) fx.prompter().answer(c.duplicateAnswer);
    if (c.steps.contains("fail")) fx.prompter().answer(Ok);
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(held, c.heldAtWindows);
    EXPECT_EQ(paintedWhileHeld, 0);
    EXPECT_EQ(stillWhileHeld, int(c.heldAtWindows.count(true)));
    EXPECT_EQ(showings.count, c.showings);
    EXPECT_FALSE(amountUnderQuestion);
    EXPECT_FALSE(amountWindow.isVisible());
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_TRUE(count->updatesEnabled());
    EXPECT_TRUE(fx.f1().Label19->updatesEnabled());
    EXPECT_EQ(fx.payrollColumn("Фамилия"), c.after);
    EXPECT_EQ(drawnSurnames(grid), c.after);
    EXPECT_EQ(count->text(), QString::number(c.after.size()));
    // The counts are noted before events are processed, so the growth checked below is the
    // painting that was waiting for the run to end.
    const int gridBefore = gridPaints.count, countBefore = countPaints.count;
    QApplication::processEvents();
    EXPECT_GT(gridPaints.count, gridBefore);
    EXPECT_GT(countPaints.count, countBefore);
}

// Defined ahead of the table, which uses it: objects in one file are initialised in the order they
// are written.
const QStringList k3 = numbered(3);
// With "Yes" to the duplicate the first window is held and the other two are not, since the
// question let painting go for the rest of the run. "Сотрудник02" then stands twice, which gives
// four rows.
const RunEnd kRunEnds[] = {
    {"ToTheLast", nullptr, {"1", "2", "3"}, 0, {true, true, true}, k3, 1},
    {"SkippingTheLast", nullptr, {"1", "skip", "skip"}, 0, {true, true, true}, k3.mid(0, 1), 1},
    {"Cancelled", nullptr, {"1", "cancel"}, 0, {true, true}, k3.mid(0, 1), 1},
    {"ClosedThroughTheTitleBar", nullptr, {"1", "close"}, 0, {true, true}, k3.mid(0, 1), 1},
    {"NoToADuplicate", "Сотрудник02", {"1"}, No, {true}, k3.mid(0, 2), 1},
    {"YesToADuplicate",
     "Сотрудник02",
     {"1", "2", "3"},
     Yes,
     {true, false, false},
     {k3[0], k3[1], k3[1], k3[2]},
     2},
    {"AFailure", nullptr, {"1", "fail"}, 0, {true, true}, k3.mid(0, 1), 1},
};
// The names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Runs, AddAllEnds, ::testing::ValuesIn(kRunEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayrollList, ChangesTheAmountInPlace) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    // Stored with three decimals on purpose: the window must offer it rounded, as "1500,46".
    fx.addPayroll(u("Борисов"), u("Имя"), u("Отчество"), 1500.456, "2");
    fx.addPayroll(u("Васильев"), u("Имя"), u("Отчество"), 300, "3");
    fx.f1().SortBoth();
    fx.f1().RenumberPayroll();
    fx.f1().RecomputeTotal();
    pay().MoveTo(2);
    showPayrollTab();
    QList<Seen> seen;
    fx.modal().then([&](QDialog& d) {
        seen << look(d);
        TForm3& f = form3(d);
        // The two OK buttons share one place, so the window looks the same for adding and
        // changing.
        EXPECT_EQ(f.Button3->pos(), f.Button1->pos());
        // The old amount is selected whole, so the 2000 typed next replaces it and is not
        // appended.
        EXPECT_EQ(f.RxCalcEdit1->selectedText(), f.RxCalcEdit1->text());
        typeAndEnter("2000")(d);
    });
    TRxDBGrid* g = fx.f1().RxDBGrid3;
    // Row 1 counts from 0 here and is "Борисов", the row that MoveTo(2) made current.
    doubleClick(g, 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, u("Борисов Имя Отчество"));
    EXPECT_EQ(seen[0].amount, u("1500,46"));
    EXPECT_FALSE(seen[0].ok);
    EXPECT_TRUE(seen[0].changeOk);
    EXPECT_FALSE(seen[0].skip);
    EXPECT_EQ(seen[0].focus, "RxCalcEdit1");
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList({"100", "2000", "300"}));
    EXPECT_EQ(pay().RecNo(), 2);
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(label("Label19"), u("2400,00 руб."));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
}

TEST_F(PayrollList, ChangingAnAmountOnAnEmptyListDoesNothing) {
    // Unlike a delete on an empty list, which gives a message, a change stays silent.
    fx.f1().N2->trigger();
    EXPECT_EQ(fx.modal().shown(), 0);
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST_F(PayrollList, CancellingAChangeKeepsTheAmount) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    fx.modal().then([](QDialog& d) {
        // The 555 has already replaced the old amount in the edit, but Escape must keep it out of
        // the list.
        QTest::keyClicks(form3(d).RxCalcEdit1, "555");
        QTest::keyClick(form3(d).RxCalcEdit1, Qt::Key_Escape);
    });
    fx.f1().N2->trigger();
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"100"});
}

TEST_F(PayrollList, DeleteAllEmptiesTheListButKeepsItsNumber) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    // Set directly, so that a delete that started a new list number would show as something other
    // than 7.
    fx.f1().Label8->setText("7");
    fx.prompter().answer(No);
    fx.f1().N5->trigger();
    EXPECT_EQ(pay().RecordCount(), 1);
    fx.prompter().answer(Yes);
    fx.f1().N5->trigger();
    ASSERT_EQ(fx.prompter().records().size(), 2);
    // The second record belongs to "Yes"; the first is the same question answered with "No".
    const PromptRecord& r = fx.prompter().records()[1];
    EXPECT_EQ(r.text, u("Будет удалён весь список сотрудников на заработную плату. Продолжить?"));
    EXPECT_EQ(r.caption, u("Внимание"));
    EXPECT_EQ(r.icon, MsgIcon::Warning);
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(pay().RecordCount(), 0);
    EXPECT_EQ(fx.f1().RxDBGrid3->model()->rowCount(), 0);
    EXPECT_EQ(label("Label23"), "0");
    EXPECT_EQ(label("Label19"), u("0,00 руб."));
    EXPECT_EQ(label("Label8"), "7");
    // After a restart the list comes from the file, so this shows that the delete was stored and
    // not only shown.
    fx.restart();
    EXPECT_EQ(pay().RecordCount(), 0);
}

TEST_F(PayrollList, NewListNumber) {
    struct Case {
        // formed goes into the "sformirovan" option and current into "NDBF"; a null leaves the
        // option out of the settings altogether.
        const char* formed;
        const char* current;
        const char* expected;
    };
    // "5" and "5" give 6, while "4" and "5" keep 5. "x" and "y" both read as 0, so they are equal
    // and give 1. "3" and "z" give 1 although they differ, and 1000 gives 1 as well, so a number
    // outside 1 to 999 is not kept.
    const Case cases[] = {
        {"999", "999", "1"},                                            // past the last number
        {"5", "5", "6"},                                                // the current list has been formed
        {"4", "5", "5"},                                                // not formed yet: the number stays
        {nullptr, nullptr, "1"}, {nullptr, "0", "1"}, {"x", "y", "1"},  // not numbers: both read as 0
        {"3", "z", "1"},         {"0", "1000", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.formed ? c.formed : "-") << " / " << (c.current ? c.current : "-"));
        // The settings file is removed and written anew while the program is down, so that
        // start-up reads just this case.
        fx.stop();
        QFile::remove(fx.sp.platform().folder.settings());
        {
            // Lives in a block of its own, so the store is gone before the program starts and
            // opens the same file.
            TSettingsStore ini(fx.sp.platform().folder.settings());
            if (c.formed) ini.setOption("sformirovan", c.formed);
            if (c.current) ini.setOption("NDBF", c.current);
        }
        fx.start();
        fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
        fx.f1().RecomputeTotal();
        // Drops anything recorded since the start, so the count of one below is the question
        // alone.
        fx.prompter().clear();
        fx.prompter().answer(Yes);
        fx.find<QPushButton>("BitBtn11")->click();
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_EQ(fx.prompter().records()[0].text,
                  u("Будет удалён весь список сотрудников на заработную плату. Продолжить?"));
        EXPECT_EQ(label("Label8"), c.expected);
        // A store opened afresh on the file, so the check sees what was written and not what the
        // program remembers.
        TSettingsStore ini(fx.sp.platform().folder.settings());
        EXPECT_EQ(ini.option("NDBF", ""), c.expected);
        EXPECT_EQ(ini.option("otkrit", ""), c.expected);
        EXPECT_EQ(pay().RecordCount(), 0);
        EXPECT_EQ(label("Label23"), "0");
        EXPECT_EQ(label("Label19"), u("0,00 руб."));
    }
}

TEST_F(PayrollList, NoToNewChangesNothing) {
    {
        TSettingsStore ini(fx.sp.platform().folder.settings());
        // Equal numbers would move the list on to 6 if the answer were "Yes", so an unchanged 5
        // means something here.
        ini.setOption("sformirovan", "5");
        ini.setOption("NDBF", "5");
    }
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    // The options were written while the program was running, so the label is compared with its
    // own earlier text and not with 5.
    const QString number = label("Label8");
    fx.prompter().answer(No);
    fx.find<QPushButton>("BitBtn11")->click();
    EXPECT_EQ(pay().RecordCount(), 1);
    EXPECT_EQ(label("Label8"), number);
    EXPECT_EQ(TSettingsStore(fx.sp.platform().folder.settings()).option("NDBF", ""), "5");
}

TEST_F(PayrollList, SearchFiltersBothEmployeeGridsLiterally) {
    // The names come in pairs that tell a literal search from a pattern: taken as a wildcard "%"
    // would match all six, and "о'н" must find "О'Нил" but not "ОНил".
    employees({u("О'Нил"), u("ОНил"), u("Петров"), u("Ёлкин"), u("100%"), u("1000")});
    QLineEdit* search = fx.find<QLineEdit>("Edit10");
    struct Case {
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {"о'н", {u("О'Нил")}},  {"'", {u("О'Нил")}},  {"%", {u("100%")}},
        {"ПЕТ", {u("Петров")}}, {"ёл", {u("Ёлкин")}}, {"Ш", {}},
    };
    for (const Case& c : cases) {
        search->setText(u(c.text));
        EXPECT_EQ(fx.employeeColumn("Фамилия"), c.expected) << c.text;
        // Both grids stand on the same employee list, so one search narrows the two together.
        for (TRxDBGrid* g : {fx.f1().RxDBGrid1, fx.f1().RxDBGrid2}) {
            EXPECT_EQ(g->model()->rowCount(), c.expected.size()) << c.text;
            EXPECT_EQ(g->verticalHeader()->count(), c.expected.size()) << c.text;  // the rows it draws
        }
    }
    // Takes away the last "Ш", which empties the box by a key press; clear then has to work on a
    // box that is already empty.
    QTest::keyClick(search, Qt::Key_Backspace);
    search->clear();
    EXPECT_EQ(book().RecordCount(), 6);
    EXPECT_EQ(fx.f1().RxDBGrid1->verticalHeader()->count(), 6);
    EXPECT_FALSE(book().Filtered());
}

// Narrowing the search moves rows out of the grid without resetting it: the current row stays
// current and keeps its place on the screen.
TEST_F(PayrollList, SearchKeepsTheGridsCurrentRowAndPlace) {
    QStringList names;
    // Odd i give "Иванов" and even i "Петров", thirty each, so the search removes half of the rows
    // from above the current one.
    for (int i = 0; i < 60; ++i) names << (i % 2 ? u("Иванов") : u("Петров")) + QString::number(100 + i);
    employees(names);
    TRxDBGrid* g = fx.f1().RxDBGrid2;
    // Too low for sixty rows, so the grid has to scroll and the place of the current row can
    // shift.
    g->resize(400, 300);
    fx.f1().PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    // By surname the thirty "Иванов" rows come first, "Петров100" is row 31 and ten rows further
    // is "Петров120".
    book().MoveTo(41);  // Петров120
    QApplication::processEvents();
    const QString current = book().Text(u("Фамилия"));
    QSignalSpy resets(g->model(), &QAbstractItemModel::modelReset);
    QLineEdit* search = fx.find<QLineEdit>("Edit10");
    typeText(search, u("пет"));
    QApplication::processEvents();
    // Noted after "пет" has removed the "Иванов" rows. Each name left also matches "петров1", so
    // typing on must not scroll the grid.
    const int place = g->rowViewportPosition(g->currentIndex().row());
    typeText(search, u("ров1"));
    QApplication::processEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(book().Text(u("Фамилия")), current);
    EXPECT_EQ(g->currentIndex().row(), book().RecNo() - 1);
    EXPECT_EQ(g->rowViewportPosition(g->currentIndex().row()), place);
    search->clear();
    QApplication::processEvents();
    EXPECT_EQ(book().Text(u("Фамилия")), current);
    // With the rows back above it the current row has another number, so the grid is compared with
    // the cursor and not with a fixed row.
    EXPECT_EQ(g->currentIndex().row(), book().RecNo() - 1);
}

TEST_F(PayrollList, SearchFollowsEveryKeystroke) {
    employees({u("Петров"), u("Петренко"), u("Сидоров")});
    QLineEdit* search = fx.find<QLineEdit>("Edit10");
    // "Петр" still fits both "Петров" and "Петренко"; the "о" typed next rules out the second.
    typeText(search, u("Петр"));
    EXPECT_EQ(book().RecordCount(), 2);
    typeText(search, u("о"));
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Петров")});
    // Five characters were typed, so five backspaces empty the box and all three employees return.
    for (int i = 0; i < 5; ++i) QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(book().RecordCount(), 3);
}

}  // namespace
