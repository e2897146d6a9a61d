/*
 * Runs the window of list files inside a started program, in its two modes: the current lists in
 * ZELVO and the archive kept by year under ARCHIV. A test writes list files into the program
 * folder, queues answers for the messages to come, and calls open() with a script that selects
 * rows and clicks. What the window did is then read from its rows, the recorded messages, the
 * payroll, zelvo.ini and the files themselves. Answers have to be queued before the action that
 * asks. The first two tests call the text functions behind the columns without a window.
 */
#include "lists_window/ListFiles.h"
#include "lists_window/TForm10.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/BankListSamples.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Both values are text, so a test can pass a code such as "x", for which the window shows no kind
// of credit.
BankListHeader header(const QString& orderNumber = "17", const QString& kind = "01") {
    BankListHeader h = sampleBankListHeader();
    h.paymentOrderNumber = orderNumber;
    h.kindCode = kind;
    return h;
}

// Three employees, not in surname order.
std::vector<BankListRow> threeEmployees() {
    // Sorted by surname the rows come out as 2, 3, 1, which the last digits of the accounts
    // repeat. The sum is 12345678901.23 + 1500.5 + 0.1 = 12345680401.83, large enough to show up
    // lost kopecks or an exponent in the output.
    return {{"1", "40817810000000000003", u("Щукин-Пересветов"), u("Илья"), u(""), 12345678901.23},
            {"2", "40817810000000000001", u("Ёжикова"), u("Алёна"), u("Петровна"), 1500.5},
            {"3", "40817810000000000002", u("Иванов"), u("Иван"), u("Иванович"), 0.1}};
}

// Amounts are 100, 200 and so on, so the total is 50 * n * (n + 1): 7800 for 12 employees, 100 for
// one. With none the file holds just its seven fixed records.
std::vector<BankListRow> employees(int n) {
    std::vector<BankListRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString::number(i), "4081781000000000" + QString::number(1000 + i), u("Петров"),
                        u("Пётр"), u("Петрович"), 100.0 * i});
    return rows;
}

// Starts the program on an empty set of lists. The helpers below write files, open the window in a
// mode and read it back. Files may be written after the start, since the window reads the folders
// when it opens.
struct ListsWindow : ProgramFixture {
    ListsWindow() { start(); }

    // A list file at rel (inside the program folder), last written on date when given.
    QString list(const QString& rel, const BankListHeader& h, const std::vector<BankListRow>& rows,
                 QDate date = {}) {
        const QString path = folder.path(rel);
        // Creates the folders on the way, such as ARCHIV/2010, before the file is written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeBankList(path, h, rows, &clock());
        // The date is set after writing, because writing itself changes the modification time.
        if (date.isValid()) stamp(rel, date);
        return path;
    }
    // Three employees means the mixed rows of threeEmployees(), not employees(3); other counts get
    // the uniform rows. Their sums differ: 12345680401.83 against 600.
    QString list(const QString& rel, int employeeCount = 3, const QString& order = "17") {
        return list(rel, header(order), employeeCount == 3 ? threeEmployees() : employees(employeeCount));
    }
    // Sets the modification time, from which the archive takes the year. The file has to be open
    // for the time to be set, and the hour is noon, well away from a change of date. The function
    // returns void because ASSERT needs that.
    void stamp(const QString& rel, QDate date) {
        QFile f(folder.path(rel));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
    }

    TForm10& form10() { return *f1().findChild<TForm10*>("TForm10"); }

    // Opens the window in a mode, runs script on it as the clerk, and returns whether it was
    // still open when the script ended.
    bool open(int mode, const std::function<void(TForm10&)>& script = {}) {
        // The script sets this flag through a reference while the click below is still running.
        // The click returns once the window has closed, so the flag is final when it is returned.
        bool stillOpen = false;
        modal().then([&](QDialog& d) {
            auto& w = static_cast<TForm10&>(d);
            if (script) script(w);
            stillOpen = w.isVisible();
        });
        // Mode 0 opens the current lists by the button; another mode opens the archive by the menu
        // action.
        if (mode == 0)
            find<QPushButton>("BitBtn9")->click();
        else
            find<QAction>("N14")->trigger();
        return stillOpen;
    }

    // Takes the texts from the window's own row data, in its order, not from the tree. This is how
    // the tests see the sorting.
    static QStringList column(TForm10& w, int c) {
        QStringList out;
        for (const TListFileInfo& r : w.Rows()) out << listColumnText(r, c);
        return out;
    }
    // Searches the tree itself, since the tests select, check and click its items. A missing name
    // fails the test and gives null.
    static QTreeWidgetItem* rowNamed(TForm10& w, const QString& name) {
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            if (w.ListView1->topLevelItem(i)->text(colFileName) == name) return w.ListView1->topLevelItem(i);
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }
    static void select(TForm10& w, const QString& name) {
        QTreeWidgetItem* item = rowNamed(w, name);
        w.ListView1->setCurrentItem(item);
        item->setSelected(true);
    }
    // Sends a real mouse click, so the header reacts as it does for the clerk. The point lies 5
    // pixels inside the section, clear of its left border, and is in viewport coordinates, so it
    // follows scrolling.
    static void clickHeader(TForm10& w, int c) {
        QHeaderView* h = w.ListView1->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
    }
    static QAction* action(TForm10& w, const char* name) { return w.findChild<QAction*>(name); }
    static QPushButton* button(TForm10& w, const char* name) { return w.findChild<QPushButton*>(name); }

    // Fills the payroll with something that could be lost. The surnames go in out of order, so
    // sorting comes first and numbering after it. Unchanged, the payroll shows Прежний before
    // Старый, a count of 2 and a total of 30,00.
    void addTwoPayrollRows() {
        addPayroll(u("Старый"), u("А"), u("Б"), 10, "1");
        addPayroll(u("Прежний"), u("В"), u("Г"), 20, "2");
        f1().SortBoth();
        f1().RenumberPayroll();
        f1().RecomputeTotal();
        f1().UpdatePayrollCount();
    }
    // The default "(none)" tells a key that is absent from one that is stored empty.
    QString setting(const char* key) {
        return TSettingsStore(folder.path("zelvo.ini")).option(key, "(none)");
    }
};

}  // namespace

// ---- logic ----

TEST(ListFiles, KindOfCreditShownForEachCode) {
    // A one-digit code stays as it is, "001" shrinks to two digits, and values above 7 such as
    // "12" and "008" become "07". Text that is not a whole number gives an empty string, and so
    // does 99999999999, which does not fit in 32 bits.
    struct Case {
        const char* code;
        const char* shown;
    } cases[] = {{"001", "01"}, {"003", "03"}, {"007", "07"}, {"5", "5"},         {"01", "01"},
                 {"0", "0"},    {"7", "7"},    {"12", "07"},  {"008", "07"},      {"x", ""},
                 {"", ""},      {"3a", ""},    {"1.5", ""},   {"99999999999", ""}};
    for (const Case& c : cases) EXPECT_EQ(kindOfCreditText(c.code), u(c.shown)) << c.code;
}

// The number is the three characters before the first dot, so f1234042.copy.dbf gives "042". A
// shorter name is taken whole. The text may still be no number, as " 01" with its space shows.
TEST(ListFiles, ListNumberFromTheFileName) {
    struct Case {
        const char* name;
        const char* text;
        int value;  // -1: not a number
    } cases[] = {{"f1234001.dbf", "001", 1}, {"t0012999.DBF", "999", 999}, {"f1234042.copy.dbf", "042", 42},
                 {"abc.dbf", "abc", -1},     {"x7.dbf", "x7", -1},         {"12.dbf", "12", 12},
                 {"f1234 01.dbf", " 01", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(listNumberText(c.name), u(c.text)) << c.name;
        // The value is taken from the text function's result, as a chain. An empty optional
        // becomes -1 to fit the table.
        EXPECT_EQ(listNumberValue(listNumberText(c.name)).value_or(-1), c.value) << c.name;
    }
}

// ---- lists mode ----

TEST(ListsWindowLists, RowsShowWhatEachFileSaysNewestOnTop) {
    ListsWindow fx;
    // The files are written out of order, 002, 010, 001, 007, so the order 010, 007, 002, 001
    // below comes from sorting by list number.
    fx.list("ZELVO/f1234002.dbf", header("25", "003"), threeEmployees());
    fx.list("ZELVO/f1234010.dbf", header("31", "12"), employees(12));
    fx.list("ZELVO/f1234001.dbf", header("9", "x"), employees(1));
    fx.list("ZELVO/f1234007.dbf", header("40", "5"), {});  // 7 records: only name and number
    fx.folder.write("ZELVO/readme.txt", "not a list");
    fx.open(0, [&](TForm10& w) {
        EXPECT_EQ(w.windowTitle(), u("Открыть файл З/П"));
        for (const char* b : {"Button1", "Button3", "Button4", "Button5", "Button6"})
            EXPECT_TRUE(fx.button(w, b)->isVisible()) << b;
        // Button2 belongs to the archive mode.
        EXPECT_FALSE(fx.button(w, "Button2")->isVisible());
        EXPECT_TRUE(w.ListView1->isColumnHidden(colPath));
        EXPECT_EQ(w.ListView1->columnCount(), 9);  // the documented eight, then "Проверка"
        EXPECT_EQ(w.ListView1->headerItem()->text(colEmployeeCount), u("Число сотрудников"));

        EXPECT_EQ(fx.column(w, colFileName),
                  QStringList({"f1234010.dbf", "f1234007.dbf", "f1234002.dbf", "f1234001.dbf"}));
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"010", "007", "002", "001"}));
        EXPECT_EQ(fx.column(w, colOrderNumber), QStringList({"31", "", "25", "9"}));
        EXPECT_EQ(fx.column(w, colOrderDate), QStringList({"05.03.2024", "", "05.03.2024", "05.03.2024"}));
        EXPECT_EQ(fx.column(w, colEmployeeCount), QStringList({"12", "", "3", "1"}));
        // 7800 is 100 * (1 + 2 + ... + 12). The file without employees shows an empty cell, not 0.
        EXPECT_EQ(fx.column(w, colTotal), QStringList({"7800", "", "12345680401.83", "100"}));
        // In row order the codes are "12", none, "003" and "x", which give "07", empty, "03" and
        // empty.
        EXPECT_EQ(fx.column(w, colKind), QStringList({"07", "", "03", ""}));
        EXPECT_EQ(fx.column(w, colPath).first(), fx.folder.path("ZELVO/f1234010.dbf"));
        // An invalid QVariant means that the row has no check box. In the archive mode the same
        // cell holds Unchecked.
        EXPECT_EQ(w.ListView1->topLevelItem(0)->data(colFileName, Qt::CheckStateRole), QVariant());
    });
    // Neither the text file nor the list without employees counts as damaged, so nothing is
    // reported.
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(ListsWindowLists, AFileOfSevenRecordsOrAnIncompleteRowIsNeitherOpenedNorCopied) {
    ListsWindow fx;
    // With rows in the payroll, an attempt that got through would change the surnames checked at
    // the end.
    fx.addTwoPayrollRows();
    fx.list("ZELVO/f1234007.dbf", header(), {});
    fx.list("ZELVO/f1234008.dbf", header("17", "x"), threeEmployees());  // no kind of credit shown
    const QByteArray ini = fx.folder.read("zelvo.ini");
    fx.open(0, [&](TForm10& w) {
        for (const char* name : {"f1234007.dbf", "f1234008.dbf"}) {
            fx.select(w, u(name));
            // Button3 and N1 open, Button6 and N4 copy. The four are tried on both files, and each
            // has to do nothing, without a message.
            w.Button3->click();
            w.Button6->click();
            fx.action(w, "N1")->trigger();
            fx.action(w, "N4")->trigger();
        }
        // Opening a list closes the window, so a visible window shows that no attempt succeeded.
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Прежний"), u("Старый")}));
    EXPECT_EQ(fx.folder.read("zelvo.ini"), ini);
}

TEST(ListsWindowLists, HeaderClicksShareOneDirectionAndClosingResetsIt) {
    ListsWindow fx;
    fx.list("ZELVO/f1234003.dbf", 1, "B7");  // by upper case: after "a2", not before it
    fx.list("ZELVO/f1234001.dbf", 1, "a2");
    fx.list("ZELVO/f1234002.dbf", 1, "A1");
    fx.open(0, [&](TForm10& w) {
        // The columns share this value: -1 is descending, 1 ascending. A click turns it first and
        // then sorts, so it runs 1, -1, 1, -1, 1 through the five clicks below, whichever column
        // is clicked.
        EXPECT_EQ(w.SortDirection, -1);
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"003", "002", "001"}));
        fx.clickHeader(w, colListNumber);
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"001", "002", "003"}));
        fx.clickHeader(w, colOrderNumber);  // -1: descending, upper-cased
        EXPECT_EQ(fx.column(w, colOrderNumber), QStringList({"B7", "a2", "A1"}));
        fx.clickHeader(w, colTotal);  // turns the direction, keeps the order
        EXPECT_EQ(w.SortDirection, 1);
        EXPECT_EQ(fx.column(w, colOrderNumber), QStringList({"B7", "a2", "A1"}));
        // The click on the total already turned the direction to 1, so this one turns it to -1 and
        // the numbers descend, though the previous click on this column made them ascend.
        fx.clickHeader(w, colListNumber);
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"003", "002", "001"}));
        fx.clickHeader(w, colOrderNumber);
        EXPECT_EQ(fx.column(w, colOrderNumber), QStringList({"A1", "a2", "B7"}));
        w.Button4->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.SortDirection, 1);
    });
    fx.open(0, [&](TForm10& w) {
        // The last click left the rows ascending by order number. The new opening ignores that and
        // starts again with the highest list number on top.
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"003", "002", "001"}));
    });
}

TEST(ListsWindowLists, DeleteAsksAndRemovesTheFileAndItsRow) {
    ListsWindow fx;
    fx.list("ZELVO/f1234001.dbf");
    fx.list("ZELVO/f1234002.dbf");
    fx.open(0, [&](TForm10& w) {
        w.Button5->click();  // nothing selected: nothing asked
        EXPECT_TRUE(fx.prompter().records().isEmpty());
        fx.select(w, "f1234001.dbf");
        // After No the file stays and the row stays selected, so the menu item can ask about it
        // again.
        fx.prompter().answer(No);
        w.Button5->click();
        EXPECT_TRUE(fx.folder.exists("ZELVO/f1234001.dbf"));
        fx.prompter().answer(Yes);
        fx.action(w, "N2")->trigger();
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234002.dbf"}));
    });
    EXPECT_FALSE(fx.folder.exists("ZELVO/f1234001.dbf"));
    EXPECT_TRUE(fx.folder.exists("ZELVO/f1234002.dbf"));
    // The button, clicked with no row selected, asked nothing, so the two records are the No and
    // the Yes.
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[1].text, u("Действительно хотите удалить файл списка?"));
    EXPECT_EQ(fx.prompter().records()[1].caption, u("Подтвердите удаление"));
    EXPECT_EQ(fx.prompter().records()[1].icon, MsgIcon::Question);
    EXPECT_EQ(fx.prompter().records()[1].buttons, Yes | No);
}

TEST(ListsWindowLists, SendToTheArchiveNeverReplacesAndKeepsTheNewestOnTop) {
    ListsWindow fx;
    fx.list("ZELVO/f1234001.dbf");
    fx.list("ZELVO/f1234002.dbf");
    fx.list("ZELVO/f1234003.dbf");
    fx.open(0, [&](TForm10& w) {
        // Sent earlier under the same name and not yet swept into its year folder.
        fx.folder.write("ARCHIV/f1234002.dbf", "archived namesake");
        fx.select(w, "f1234001.dbf");
        fx.prompter().answer(Yes);
        w.Button1->click();
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234003.dbf", "f1234002.dbf"}));
        fx.select(w, "f1234002.dbf");
        fx.prompter().answer(Yes);
        fx.action(w, "N3")->trigger();
        // The namesake blocks the move: the row stays in the window and the file in ZELVO.
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234003.dbf", "f1234002.dbf"}));
    });
    EXPECT_FALSE(fx.folder.exists("ZELVO/f1234001.dbf"));
    EXPECT_TRUE(fx.folder.exists("ARCHIV/f1234001.dbf"));
    EXPECT_TRUE(fx.folder.exists("ZELVO/f1234002.dbf"));
    EXPECT_EQ(fx.folder.read("ARCHIV/f1234002.dbf"), "archived namesake");
    // Two confirmations and nothing else: the blocked move brings no message of its own.
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Действительно хотите отправить файл списка в архив?"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Подтвердите отправку"));
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Question);
}

TEST(ListsWindowLists, DamagedAndStrayFilesGetTheirMessageAndRowAndTheRestIsListed) {
    ListsWindow fx;
    fx.list("ZELVO/f1234001.dbf");
    const QByteArray good = fx.folder.read("ZELVO/f1234001.dbf");
    fx.list("ZELVO/f1234009.dbf");
    // The cut leaves about three of the ten records, so the file is shorter than its header
    // claims.
    fx.folder.write("ZELVO/f1234002.dbf", good.left(258 + 3 * 211));  // header says 10 records
    QByteArray lying = good;
    // Bytes 4 to 7 of a dBase header hold the record count, lowest byte first. These make it
    // 0x7FFFFFFF, or 2147483647 records, in a file that has ten.
    lying[4] = lying[5] = lying[6] = '\xff';
    lying[7] = '\x7f';
    fx.folder.write("ZELVO/f1234003.dbf", lying);
    fx.folder.write("ZELVO/f1234004.dbf", QByteArray());
    fx.folder.write("ZELVO/abc.dbf", good);
    fx.addTwoPayrollRows();
    // The damaged files are reported while the window fills, before the script runs, so their
    // answers are queued here.
    for (int damaged = 0; damaged < 3; ++damaged) fx.prompter().answer(Ok);  // told while listing
    const bool open = fx.open(0, [&](TForm10& w) {
        // Damaged files keep a row and their place by number, because the number comes from the
        // name. The name without a number sorts last.
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234009.dbf", "f1234004.dbf", "f1234003.dbf",
                                                          "f1234002.dbf", "f1234001.dbf", "abc.dbf"}));
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"009", "004", "003", "002", "001", "abc"}));
        EXPECT_EQ(fx.column(w, colEmployeeCount), QStringList({"3", "", "", "", "3", "3"}));
        EXPECT_EQ(fx.column(w, colKind), QStringList({"01", "", "", "", "01", "01"}));
        fx.select(w, "abc.dbf");  // a name without a list number: not opened, and told why
        fx.prompter().answer(Ok);
        w.Button3->click();
        // A damaged file has an incomplete row, so this click does nothing; the count of four
        // messages below confirms it.
        fx.select(w, "f1234002.dbf");
        w.Button3->click();
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(fx.prompter().records().size(), 4);
    EXPECT_EQ(
        fx.prompter().records()[3].text,
        u("Список из файла abc.dbf нельзя открыть: в имени файла нет номера списка (три цифры перед "
          "точкой, как в f1234005.dbf).\rЕго можно взять за основу нового списка кнопкой «Копировать»."));
    EXPECT_EQ(fx.prompter().records()[3].caption, u("Внимание"));
    EXPECT_EQ(fx.prompter().records()[3].icon, MsgIcon::Warning);
    // Each message of a damaged file names its file.
    QStringList named;
    // The first three messages came from listing, the fourth from the attempt to open abc.dbf.
    for (const PromptRecord& r : fx.prompter().records().mid(0, 3)) {
        EXPECT_TRUE(
            r.text.endsWith(u("не удалось прочитать: он повреждён или не является списком.\r"
                              "ReadHeader: Ошибка чтения заголовка файла")))
            << r.text.toStdString();
        // The third word of the message is the file name. The names are sorted before comparing,
        // so the order of the messages does not matter.
        named << r.text.section(' ', 2, 2);
        EXPECT_EQ(r.caption, u("Зорвик"));
        EXPECT_EQ(r.icon, MsgIcon::Error);
    }
    named.sort();
    EXPECT_EQ(named, QStringList({"f1234002.dbf", "f1234003.dbf", "f1234004.dbf"}));
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Прежний"), u("Старый")}));
}

TEST(ListsWindowLists, ANameWithoutAListNumberIsCopiedUnderTheCounter) {
    ListsWindow fx;
    fx.list("ZELVO/f1234001.dbf");
    fx.folder.write("ZELVO/abc.dbf", fx.folder.read("ZELVO/f1234001.dbf"));
    // One round of the same steps: agree to lose the payroll, open the window, copy abc.dbf. It
    // runs twice, without a counter and with one.
    auto copy = [&] {
        fx.prompter().answer(Yes);
        fx.open(0, [&](TForm10& w) {
            fx.select(w, "abc.dbf");
            w.Button6->click();
        });
    };
    copy();  // no counter in the settings yet: it reads as 0
    // The question comes although this test entered no payroll rows.
    EXPECT_EQ(fx.prompter().texts(),
              QStringList{u("Будет потерян набранный список сотрудников на заработную плату. Продолжить?")});
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Ёжикова"), u("Иванов"), u("Щукин-Пересветов")}));
    EXPECT_EQ(fx.f1().Label8->text(), "0");
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("NDBF", "7");
    copy();
    // A copy is a new list, so it is shown under the counter NDBF and the missing number in the
    // source name does not matter.
    EXPECT_EQ(fx.f1().Label8->text(), "7");
}

TEST(ListsWindowLists, RowsAreSetApartByGridLines) {
    ListsWindow fx;
    fx.list("ZELVO/f1234001.dbf");
    fx.list("ZELVO/f1234002.dbf");
    fx.open(0, [&](TForm10& w) {
        QTreeWidget* lv = w.ListView1;
        EXPECT_FALSE(lv->alternatingRowColors());
        // A fixed size keeps both rows and the sampled points inside the picture.
        lv->resize(700, 200);
        // Grabbing the viewport, not the whole widget, puts the picture in the same coordinates as
        // visualItemRect. Pixels match them one to one at a screen scale of 1.
        const QImage shot = lv->viewport()->grab().toImage();
        const QRect first = lv->visualItemRect(lv->topLevelItem(0));
        const QRgb line = lv->palette().color(QPalette::Mid).rgb();
        EXPECT_EQ(shot.pixel(first.left() + 40, first.bottom()), line);  // under the row
        // The pixel before the second section is the last one of the first column, where the
        // vertical line runs.
        const int edge = lv->header()->sectionViewportPosition(1) - 1;   // right of the first cell
        EXPECT_EQ(shot.pixel(edge, first.center().y()), line);
        // The rows themselves are of one colour.
        const QRect second = lv->visualItemRect(lv->topLevelItem(1));
        // Both points have the same offset within their rows, so just the background could differ.
        EXPECT_EQ(shot.pixel(first.left() + 60, first.top() + 2),
                  shot.pixel(second.left() + 60, second.top() + 2));
    });
}

// ---- reopening and copying ----

TEST(ListsWindowReopen, AListOfThreeLoadsExactlyItsRowsNumberedByName) {
    ListsWindow fx;
    fx.addTwoPayrollRows();
    fx.list("ZELVO/f1234005.dbf");
    // Answers the question whether the payroll on screen may be lost.
    fx.prompter().answer(Yes);
    const bool open = fx.open(0, [&](TForm10& w) {
        fx.select(w, "f1234005.dbf");
        w.Button3->click();
    });
    // A successful opening closes the window.
    EXPECT_FALSE(open);
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text,
              u("Будет потерян набранный список сотрудников на заработную плату. Продолжить?"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Ёжикова"), u("Иванов"), u("Щукин-Пересветов")}));
    EXPECT_EQ(fx.payrollColumn("Имя"), QStringList({u("Алёна"), u("Иван"), u("Илья")}));
    EXPECT_EQ(fx.payrollColumn("Отчество"), QStringList({u("Петровна"), u("Иванович"), u("")}));
    EXPECT_EQ(fx.payrollColumn("Номер счёта"),
              QStringList({"40817810000000000001", "40817810000000000002", "40817810000000000003"}));
    // The numbers are given anew after sorting: Ёжикова was row 2 in the file and is 1 here.
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList({"1500.5", "0.1", "12345678901.23"}));
    // The total is worked out for the loaded rows; the 30 of the earlier payroll is gone from it.
    EXPECT_EQ(fx.f1().Label19->text(), u("12345680401,83 руб."));
    EXPECT_EQ(fx.f1().Label23->text(), "3");
    // 5 comes from the file name f1234005.dbf, without its leading zeros, and is also recorded as
    // the open list in otkrit.
    EXPECT_EQ(fx.f1().Label8->text(), "5");
    EXPECT_EQ(fx.setting("otkrit"), "5");
}

TEST(ListsWindowReopen, NoKeepsThePayrollAndADoubleClickOpensOnlyInListsMode) {
    ListsWindow fx;
    fx.addTwoPayrollRows();
    fx.list("ZELVO/f1234005.dbf");
    fx.list("ARCHIV/2010/f1234006.dbf");
    fx.prompter().answer(No);
    fx.open(0, [&](TForm10& w) {
        QTreeWidgetItem* item = fx.rowNamed(w, "f1234005.dbf");
        const QPoint at = w.ListView1->visualItemRect(item).center();
        // A plain click goes before the double click, as with a real mouse, so the row is already
        // selected.
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(w.isVisible());
    });
    ASSERT_EQ(fx.prompter().records().size(), 1);
    // The question did come up, so the double click reached the opening and the No stopped it.
    EXPECT_EQ(fx.prompter().records()[0].answer, No);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Прежний"), u("Старый")}));
    fx.open(1, [&](TForm10& w) {
        QTreeWidgetItem* item = fx.rowNamed(w, "f1234006.dbf");
        const QPoint at = w.ListView1->visualItemRect(item).center();
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);  // chosen, then double-clicked
        // Makes sure the click hit the row. Otherwise the silence after the double click could
        // just mean a miss.
        ASSERT_TRUE(item->isSelected());
        QTest::mouseDClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(w.isVisible());
    });
    // Still the one question from the lists mode: the archive asked nothing.
    EXPECT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Прежний"), u("Старый")}));

    // In the lists mode it opens the list as "Открыть" does: under the list's own number.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("NDBF", "9");
    fx.prompter().answer(Yes);
    fx.open(0, [&](TForm10& w) {
        QTreeWidgetItem* item = fx.rowNamed(w, "f1234005.dbf");
        const QPoint at = w.ListView1->visualItemRect(item).center();
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w.ListView1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Ёжикова"), u("Иванов"), u("Щукин-Пересветов")}));
    // The counter was set to 9, so 5 can come just from the name of the opened list.
    EXPECT_EQ(fx.f1().Label8->text(), "5");
    EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("otkrit", ""), "5");
}

TEST(ListsWindowReopen, TheCounterMovesOnOnlyWhenTheOpenListIsTheFormedCurrentOne) {
    // Opening moves NDBF on when otkrit, NDBF and sformirovan agree beforehand: 3, 3, 3 gives 4.
    // One differing or missing value leaves it at 3. With nothing recorded, the empty counter
    // reads as 0 and becomes 1. The first case also shows that the case of the keys does not
    // matter.
    struct Case {
        const char* ini;
        const char* ndbf;  // NDBF afterwards
    } cases[] = {
        {"[Options]\r\nOtkrit=3\r\nndbf=3\r\nSFORMIROVAN=3\r\n", "4"},
        {"[Options]\r\notkrit=3\r\nNDBF=3\r\nsformirovan=2\r\n", "3"},
        {"[Options]\r\notkrit=2\r\nNDBF=3\r\nsformirovan=3\r\n", "3"},
        {"[Options]\r\notkrit=3\r\nNDBF=3\r\n", "3"},
        {"", "1"},  // nothing recorded yet: the three agree as empty texts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // A new fixture for each case gives it its own folder, so settings and files do not carry
        // over.
        ListsWindow fx;
        fx.folder.write("zelvo.ini", c.ini);
        fx.list("ZELVO/f1234042.dbf");
        fx.prompter().answer(Yes);
        fx.open(0, [&](TForm10& w) {
            fx.select(w, "f1234042.dbf");
            fx.action(w, "N1")->trigger();
        });
        EXPECT_EQ(fx.setting("NDBF"), u(c.ndbf));
        // After the comparison otkrit takes the number of the list just opened, 42 from
        // f1234042.dbf.
        EXPECT_EQ(fx.setting("otkrit"), "42");
        EXPECT_EQ(fx.f1().Label8->text(), "42");
        EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    }
}

TEST(ListsWindowReopen, CopyShowsTheCounterAndWritesNothing) {
    ListsWindow fx;
    // The three values agree, which is the state in which opening would move the counter to 8.
    // Copying has to leave it at 7.
    fx.folder.write("zelvo.ini", "[Options]\r\notkrit=7\r\nNDBF=7\r\nsformirovan=7\r\n");
    const QString path = fx.list("ZELVO/f1234003.dbf");
    const QByteArray ini = fx.folder.read("zelvo.ini");
    const QByteArray file = fx.folder.read("ZELVO/f1234003.dbf");
    // The modification time is kept as well, because rewriting the file with the same bytes would
    // pass a comparison of contents.
    const QDateTime written = QFileInfo(path).lastModified();
    fx.addTwoPayrollRows();
    fx.prompter().answer(Yes);
    fx.prompter().answer(Yes);
    fx.open(0, [&](TForm10& w) {
        fx.select(w, "f1234003.dbf");
        w.Button6->click();
    });
    fx.open(0, [&](TForm10& w) {
        fx.select(w, "f1234003.dbf");
        fx.action(w, "N4")->trigger();  // copying twice gives the same list, not six rows
    });
    EXPECT_EQ(fx.prompter().records().size(), 2);
    // 7 is the counter, where opening this file would have shown 3.
    EXPECT_EQ(fx.f1().Label8->text(), "7");
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Ёжикова"), u("Иванов"), u("Щукин-Пересветов")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(fx.f1().Label23->text(), "3");
    EXPECT_EQ(fx.folder.read("zelvo.ini"), ini);
    EXPECT_EQ(fx.folder.read("ZELVO/f1234003.dbf"), file);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST(ListsWindowReopen, AFileThatCannotBeReadLeavesThePayrollAsItWas) {
    ListsWindow fx;
    fx.addTwoPayrollRows();
    // The three values agree again, so a failed opening that still touched the settings would show
    // as a changed file.
    fx.folder.write("zelvo.ini", "[Options]\r\notkrit=2\r\nNDBF=2\r\nsformirovan=2\r\n");
    fx.list("ZELVO/f1234005.dbf");
    fx.list("ZELVO/f1234006.dbf");
    QByteArray bytes = fx.folder.read("ZELVO/f1234006.dbf");
    const qsizetype at = bytes.indexOf("1500.5");
    ASSERT_GT(at, 0);
    // Two letters O replace the zeros. The length stays six bytes, so the records keep their
    // places and just the number cannot be read.
    bytes.replace(at, 6, "15OO.5");
    fx.folder.write("ZELVO/f1234006.dbf", bytes);
    const QByteArray ini = fx.folder.read("zelvo.ini");
    fx.open(0, [&](TForm10& w) {
        fx.select(w, "f1234005.dbf");
        QFile::remove(fx.folder.path("ZELVO/f1234005.dbf"));  // gone since the window was filled
        // Yes answers the question about losing the payroll, Ok the error after it. The clerk is
        // asked before the file is read, so a failure comes after consent and still must not cost
        // the payroll.
        fx.prompter().answer(Yes);
        fx.prompter().answer(Ok);
        w.Button3->click();
        fx.select(w, "f1234006.dbf");
        fx.prompter().answer(Yes);
        fx.prompter().answer(Ok);
        w.Button3->click();
        EXPECT_TRUE(w.isVisible());
    });
    // Question, error, question, error: the errors are records 1 and 3.
    ASSERT_EQ(fx.prompter().records().size(), 4);
    EXPECT_EQ(fx.prompter().records()[1].text,
              u("Open: Не найден файл ") + fx.folder.path("ZELVO/f1234005.dbf"));
    // Six records come before the employees, so the second of them, whose sum was changed, is
    // record 8 counted from one.
    EXPECT_EQ(fx.prompter().records()[3].text, u("В файле списка f1234006.dbf сумма в строке 8 не является "
                                                 "числом: \"15OO.5\". Список не загружен."));
    EXPECT_EQ(fx.prompter().records()[3].icon, MsgIcon::Error);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Прежний"), u("Старый")}));
    EXPECT_EQ(fx.f1().Label23->text(), "2");
    EXPECT_EQ(fx.f1().Label19->text(), u("30,00 руб."));
    EXPECT_EQ(fx.folder.read("zelvo.ini"), ini);
}

// ---- archive mode ----

TEST(ListsWindowArchive, TheSweepFilesEveryListByItsYearAndEveryYearIsListed) {
    ListsWindow fx;
    // Last written in 2010, so it belongs in ARCHIV/2010, where the next line puts an older file
    // of the same name.
    fx.list("ARCHIV/f1234005.dbf", header("new"), threeEmployees(), QDate(2010, 6, 1));
    fx.list("ARCHIV/2010/f1234005.dbf", header("old"), threeEmployees());
    fx.list("ARCHIV/f1234031.dbf", header("31"), employees(2), QDate(2031, 1, 15));
    fx.list("ARCHIV/2004/f1234004.dbf", header("4"), employees(4));
    fx.list("ARCHIV/1999/f1234099.dbf", header("99"), employees(1));
    // This is not a list at all. If the folder were read, the file would bring up a message, and
    // the test ends by checking that there was none.
    fx.folder.write("ARCHIV/20x0/f1234777.dbf", "not a year folder");
    fx.list("ARCHIV/20100/f1234778.dbf", header("five digits"), employees(1));  // nor is this one
    // Opening the lists mode is enough to sweep the archive; no script is needed.
    fx.open(0);
    EXPECT_FALSE(fx.folder.exists("ARCHIV/f1234005.dbf"));
    EXPECT_FALSE(fx.folder.exists("ARCHIV/f1234031.dbf"));
    EXPECT_TRUE(fx.folder.exists("ARCHIV/2031/f1234031.dbf"));
    // The sweep replaces a namesake in the year folder: the order number is "new", no longer
    // "old". Sending to the archive and extracting from it do not replace.
    EXPECT_EQ(readBankList(fx.folder.path("ARCHIV/2010/f1234005.dbf")).paymentOrderNumber, "new");

    fx.open(1, [&](TForm10& w) {
        EXPECT_EQ(w.windowTitle(), u("Архив"));
        EXPECT_TRUE(w.Button2->isVisible());
        // Button2 stands at the height of Button3, which is hidden in this mode.
        EXPECT_EQ(w.Button2->y(), w.Button3->y());
        for (const char* b : {"Button1", "Button3", "Button5", "Button6"})
            EXPECT_FALSE(fx.button(w, b)->isVisible()) << b;
        EXPECT_TRUE(w.Button4->isVisible());
        // The years are merged and sorted by list number alone, so 099 from 1999 stands above 031
        // from 2031. The lists 777 and 778 are absent, as their folders are not four-digit years.
        EXPECT_EQ(fx.column(w, colListNumber), QStringList({"099", "031", "005", "004"}));
        EXPECT_EQ(fx.column(w, colOrderNumber), QStringList({"99", "31", "new", "4"}));
        EXPECT_EQ(fx.column(w, colPath), QStringList({fx.folder.path("ARCHIV/1999/f1234099.dbf"),
                                                      fx.folder.path("ARCHIV/2031/f1234031.dbf"),
                                                      fx.folder.path("ARCHIV/2010/f1234005.dbf"),
                                                      fx.folder.path("ARCHIV/2004/f1234004.dbf")}));
        // Archive rows have check boxes, because extracting and deleting there work on checked
        // rows, not on the selected one.
        EXPECT_EQ(w.ListView1->topLevelItem(0)->checkState(colFileName), Qt::Unchecked);
    });
    // Back in the lists mode the window is as it was.
    fx.list("ZELVO/f1234001.dbf");
    fx.open(0, [&](TForm10& w) {
        EXPECT_TRUE(w.Button3->isVisible());
        EXPECT_FALSE(w.Button2->isVisible());
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234001.dbf"}));
    });
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(ListsWindowArchive, ExtractMovesTheCheckedFilesButNeverOverANamesake) {
    ListsWindow fx;
    fx.list("ARCHIV/2010/f1234001.dbf");
    fx.list("ARCHIV/2011/f1234002.dbf");
    fx.list("ARCHIV/2011/f1234003.dbf");
    // This file in ZELVO has the name of one of the archived lists and has to survive the
    // extraction.
    fx.folder.write("ZELVO/f1234002.dbf", "current list");
    fx.open(1, [&](TForm10& w) {
        w.Button2->click();  // nothing checked: nothing asked
        EXPECT_TRUE(fx.prompter().records().isEmpty());
        fx.rowNamed(w, "f1234001.dbf")->setCheckState(colFileName, Qt::Checked);
        fx.rowNamed(w, "f1234002.dbf")->setCheckState(colFileName, Qt::Checked);
        // One Yes covers both checked files.
        fx.prompter().answer(Yes);
        fx.action(w, "MenuItem1")->trigger();
        // f1234002.dbf keeps its row because it was not moved. The file without a namesake was, so
        // one blocked file does not stop the others.
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234003.dbf", "f1234002.dbf"}));
    });
    EXPECT_TRUE(fx.folder.exists("ZELVO/f1234001.dbf"));
    EXPECT_FALSE(fx.folder.exists("ARCHIV/2010/f1234001.dbf"));
    EXPECT_TRUE(fx.folder.exists("ARCHIV/2011/f1234002.dbf"));
    EXPECT_EQ(fx.folder.read("ZELVO/f1234002.dbf"), "current list");
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Действительно хотите извлеч из архива файл списка?"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Подтвердите восстановление"));
}

TEST(ListsWindowArchive, DeleteRemovesOnlyTheCheckedFiles) {
    ListsWindow fx;
    fx.list("ARCHIV/2010/f1234001.dbf");
    fx.list("ARCHIV/2011/f1234002.dbf");
    fx.open(1, [&](TForm10& w) {
        fx.rowNamed(w, "f1234001.dbf")->setCheckState(colFileName, Qt::Checked);
        // After No the check mark stays, so the second trigger works without checking the row
        // again.
        fx.prompter().answer(No);
        fx.action(w, "N5")->trigger();
        EXPECT_TRUE(fx.folder.exists("ARCHIV/2010/f1234001.dbf"));
        fx.prompter().answer(Yes);
        fx.action(w, "N5")->trigger();
        EXPECT_EQ(fx.column(w, colFileName), QStringList({"f1234002.dbf"}));
    });
    EXPECT_FALSE(fx.folder.exists("ARCHIV/2010/f1234001.dbf"));
    // This row was never checked, and its file stays.
    EXPECT_TRUE(fx.folder.exists("ARCHIV/2011/f1234002.dbf"));
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[1].text, u("Действительно хотите удалить файл списка?"));
    EXPECT_EQ(fx.prompter().records()[1].caption, u("Подтвердите восстановление"));
}

TEST(ListsWindowArchive, ThePopupOfEachModeHasItsOwnItems) {
    ListsWindow fx;
    fx.open(0, [&](TForm10& w) {
        QStringList texts;
        // Joining name and text in menu order checks three things at once: which items there are,
        // how they read and how they are arranged.
        for (QAction* a : w.PopupMenu1->actions()) texts << a->objectName() + "=" + a->text();
        EXPECT_EQ(texts, QStringList({u("N4=Копировать"), u("N1=Открыть"), u("N2=Удалить"),
                                      u("N3=Отправить список в архив"), u("N6=Сохранить реестр XML…")}));
        texts.clear();
        // The archive's menu exists in the lists mode too, so one opening is enough to check both.
        for (QAction* a : w.PopupMenu2->actions()) texts << a->objectName() + "=" + a->text();
        EXPECT_EQ(texts, QStringList({u("MenuItem1=Извлеч из архива"), u("N5=Удалить файл")}));
    });
}
