/*
 * Starts the whole program in a prepared folder and checks the state it reaches: files and folders
 * created, lists renumbered, old list files archived, layout, captions and error handling. A test
 * puts files, clock and queued answers in place before start(), because the start itself reads and
 * acts on them. Database rows are prepared through a TDataStore that is closed before the program
 * opens the same baza.mdb, and the file is looked at again only after stop(). Columns are counted
 * from 1 in the width checks, as column 0 is the hidden key.
 */
#include "app/Calendar.h"
#include "app/Handlers.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The ASSERT macros need a function that returns void, and they leave only this helper: after a
// failure the calling test goes on. Writing to the file later would replace the time set here, so
// call it after the content is complete.
void setMtime(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// Reads columns 1 to n and leaves out column 0, the hidden key.
QList<int> widths(TRxDBGrid* g, int n) {
    QList<int> out;
    for (int i = 1; i <= n; ++i) out << g->ColumnWidth(i);
    return out;
}

// Turns the documented widths into those the grid uses with the current font. The list starts at
// index 0 and the columns at 1, so documented[0] belongs to column 1.
QList<int> defaults(TRxDBGrid* g, const QList<int>& documented) {
    QList<int> out;
    for (int i = 0; i < documented.size(); ++i) out << g->defaultColumnWidth(i + 1, documented[i]);
    return out;
}

}  // namespace

TEST(Startup, FirstStartInAnEmptyFolder) {
    ProgramFixture fx;
    fx.start();
    // The folder was empty, so the start itself must have made the three folders and the database.
    for (const char* f : {"ZELVO", "ARCHIV", "BACKUP", "baza.mdb"}) EXPECT_TRUE(fx.folder.exists(u(f))) << f;
    EXPECT_EQ(fx.find<QLabel>("Label8")->text(), "1");
    EXPECT_EQ(fx.find<QLabel>("Label15")->text(), "0");
    EXPECT_EQ(fx.find<QLabel>("Label23")->text(), "0");
    EXPECT_EQ(fx.find<QLabel>("Label19")->text(), u("0,00 руб."));
    // The documented defaults, fitted to the font in use.
    EXPECT_EQ(widths(fx.f1().RxDBGrid2, 5), defaults(fx.f1().RxDBGrid2, {100, 100, 100, 100, 130}));
    EXPECT_EQ(widths(fx.f1().RxDBGrid3, 6), defaults(fx.f1().RxDBGrid3, {100, 100, 100, 50, 130, 50}));
    EXPECT_EQ(fx.f1().windowTitle(), u("Зорвик v4.5 от 17.04.2012 г. - 0"));
    EXPECT_EQ(fx.f1().PageControl1->count(), 2);
    EXPECT_EQ(fx.f1().PageControl1->tabText(0), u("Список сотрудников"));
    // No answer is queued and no message may appear: creating everything anew is a normal start,
    // not something to report.
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_TRUE(fx.f1().RxDBGrid3->isColumnHidden(0));
    // Column 7 holds the note. It stays in the model but is hidden in the payroll grid, as the key
    // in column 0 is.
    EXPECT_TRUE(fx.f1().RxDBGrid3->isColumnHidden(7));
}

TEST(Startup, RecordsTheProgramFolderInTheRegistry) {
    ProgramFixture fx;
    fx.start();
    // The value must equal the folder the program was started in, so it has to be compared with
    // the path of this fixture and not with a fixed text.
    EXPECT_EQ(fx.sp.registry.value(Hive::CurrentUser, "MORVEKS\\folder", "path").toString(), fx.folder.dir());
}

TEST(Startup, ShowsTheListNumberAndTitleFromTheSettings) {
    ProgramFixture fx;
    // Written before the start, since the label and the title are expected to be right without the
    // settings window being opened.
    fx.folder.write("zelvo.ini", u("[Options]\r\norganizaciya=ООО «Ромашка»\r\notkrit=17\r\n").toUtf8());
    fx.start();
    EXPECT_EQ(fx.find<QLabel>("Label8")->text(), "17");
    EXPECT_EQ(fx.f1().windowTitle(), u("Зорвик v4.5 от 17.04.2012 г. - ООО «Ромашка»"));
}

// The amounts are chosen to tell the ways of rounding apart. Each one is rounded before adding:
// with halves to even 0.125 gives 0.12, so the total is 0.38, while rounding halves up would give
// 0.13 + 0.13 + 0.14 = 0.40.
TEST(Startup, RenumbersBySurnameAndTotalsHalfToEven) {
    ProgramFixture fx;
    {
        // The inner block closes this store before the program starts; the database cannot be in
        // use twice.
        TDataStore s(fx.folder.path("baza.mdb"));
        s.Open();
        struct R {
            const char* surname;
            double amount;
            const char* number;
        };
        // Rows go in out of alphabetical order and with wrong numbers: 9, none and 1. A start that
        // left the list alone could not end up with 1, 2, 3.
        for (R r : {R{"Сидоров", 0.125, "9"}, R{"Абрамов", 0.125, ""}, R{"Борисов", 0.135, "1"}}) {
            TTableView& z = s.Zarplata();
            z.Insert();
            z.SetValue(u("Фамилия"), u(r.surname));
            z.SetValue(u("Сумма"), r.amount);
            z.SetValue(u("№ п/п"), u(r.number));
            z.Post();
        }
    }
    fx.start();
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Абрамов"), u("Борисов"), u("Сидоров")}));
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(fx.find<QLabel>("Label23")->text(), "3");
    EXPECT_EQ(fx.find<QLabel>("Label19")->text(), u("0,38 руб."));  // 0.12 + 0.12 + 0.14
    // Column 4 is the amount, so the footer of the grid and the label above must agree on the same
    // rounded total.
    EXPECT_EQ(fx.f1().RxDBGrid3->footerText(4), u("0,38"));
    // Renumbering walks through the rows, yet the list must be left standing on its first one.
    EXPECT_EQ(fx.f1().Zarplata().RecNo(), 1);
    fx.stop();
    TDataStore again(fx.folder.path("baza.mdb"));
    again.Open();
    // Sorted by surname, row 3 is the employee entered with number 9. Reading 3 there shows that
    // the new number was stored and not merely displayed.
    again.Zarplata().SetSort(u("Фамилия ASC"));
    again.Zarplata().MoveTo(3);
    EXPECT_EQ(again.Zarplata().Text(u("№ п/п")), "3");  // the numbers reached the database
}

// A start on a list that is numbered already writes nothing: the file stays byte for byte.
TEST(Startup, AHealthyDatabaseIsNotWrittenByAStart) {
    ProgramFixture fx;
    {
        TDataStore s(fx.folder.path("baza.mdb"));
        s.Open();
        struct R {
            const char* surname;
            const char* number;
        };
        // The numbers already match the alphabet, with Ё after А and before С. By character code Ё
        // comes before А, so a plain comparison of codes would reorder the list, renumber it and
        // change the file.
        for (R r : {R{"Сидоров", "3"}, R{"Абрамов", "1"}, R{"Ёлкин", "2"}}) {
            TTableView& z = s.Zarplata();
            z.Insert();
            z.SetValue(u("Фамилия"), u(r.surname));
            z.SetValue(u("Сумма"), 10.5);
            z.SetValue(u("№ п/п"), u(r.number));
            z.Post();
            TTableView& b = s.BookName();
            b.Insert();
            b.SetValue(u("Фамилия"), u(r.surname));
            b.Post();
        }
    }
    // Uses EXPECT and not ASSERT because the lambda returns a value, and ASSERT needs a void
    // function.
    auto hash = [&] {
        QFile f(fx.folder.path("baza.mdb"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = hash();
    fx.start();
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({"1", "2", "3"}));
    // The program is stopped before the second hash, so anything written while closing would show
    // up as well.
    fx.stop();
    EXPECT_EQ(hash(), before);
}

// A list file goes to ARCHIV under the year of its modification time when that year is before the
// current one. With the clock in 2024, the file of December 2023 moves to ARCHIV/2023, and those
// of 2024 and 2025 stay.
TEST(Startup, ArchivesListFilesOfPastYears) {
    ProgramFixture fx;
    fx.clock().set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    fx.folder.write("ZELVO/f1234001.dbf", "new december list");
    // A file of the same name already lies in the archive. The newly archived list must replace
    // it, which the check of the content below tells apart.
    fx.folder.write("ARCHIV/2023/f1234001.dbf", "old namesake");
    fx.folder.write("ZELVO/f1234002.dbf", "this year");
    fx.folder.write("ZELVO/f1234003.dbf", "next year");
    fx.folder.write("ZELVO/notes.txt", "not a list");
    // The times are set after all the writes, because writing a file gives it the present time.
    setMtime(fx.folder.path("ZELVO/f1234001.dbf"), QDateTime(QDate(2023, 12, 28), QTime(12, 0)));
    setMtime(fx.folder.path("ZELVO/f1234002.dbf"), QDateTime(QDate(2024, 1, 10), QTime(12, 0)));
    setMtime(fx.folder.path("ZELVO/f1234003.dbf"), QDateTime(QDate(2025, 1, 10), QTime(12, 0)));
    // The oldest file of all, but not a list: age alone must not move it.
    setMtime(fx.folder.path("ZELVO/notes.txt"), QDateTime(QDate(2020, 1, 10), QTime(12, 0)));
    fx.start();
    EXPECT_FALSE(fx.folder.exists("ZELVO/f1234001.dbf"));
    EXPECT_EQ(fx.folder.read("ARCHIV/2023/f1234001.dbf"), "new december list");
    EXPECT_TRUE(fx.folder.exists("ZELVO/f1234002.dbf"));
    EXPECT_TRUE(fx.folder.exists("ZELVO/f1234003.dbf"));
    EXPECT_TRUE(fx.folder.exists("ZELVO/notes.txt"));
}

TEST(Startup, DatePanelText) {
    struct Case {
        QDate d;
        const char* text;
    };
    // The day has no leading zero, and the month stands in the genitive, as a Russian date is
    // read.
    const Case cases[] = {
        {QDate(2024, 3, 5), "5 марта 2024, Вторник"},
        {QDate(2026, 12, 27), "27 декабря 2026, Воскресенье"},
        {QDate(2025, 1, 1), "1 января 2025, Среда"},
        {QDate(2027, 10, 9), "9 октября 2027, Суббота"},
    };
    for (const Case& c : cases) EXPECT_EQ(datePanelText(c.d), u(c.text));
    ProgramFixture fx;
    // The clock is set before the start, so the panel can be compared with a known day and not
    // with the date of the test run.
    fx.clock().set(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    fx.start();
    EXPECT_EQ(fx.find<QLabel>("Panel1")->text(), u("5 марта 2024, Вторник"));
}

TEST(Startup, ColumnWidthsSurviveARestart) {
    ProgramFixture fx;
    fx.start();
    // Each grid gets a different width in a different column, so widths mixed up between grids or
    // columns would be noticed.
    fx.f1().RxDBGrid1->SetColumnWidth(1, 71);
    fx.f1().RxDBGrid2->SetColumnWidth(5, 72);
    fx.f1().RxDBGrid3->SetColumnWidth(6, 73);
    fx.restart();
    EXPECT_EQ(fx.f1().RxDBGrid1->ColumnWidth(1), 71);
    EXPECT_EQ(fx.f1().RxDBGrid2->ColumnWidth(5), 72);
    EXPECT_EQ(fx.f1().RxDBGrid3->ColumnWidth(6), 73);
    TSettingsStore ini(fx.folder.path("zelvo.ini"));
    // The keys count from 0 and the grid columns from 1: column 6 is stored as col5, and column 1
    // as col0. The names are spelled here in another letter case on purpose, as looking them up
    // must not depend on it.
    EXPECT_EQ(ini.ReadInteger("RXDBGrid3", "col5", 0), 73);
    EXPECT_EQ(ini.ReadInteger("rxdbgrid1", "COL0", 0), 71);
}

TEST(Startup, ADraggedColumnGoesBack) {
    ProgramFixture fx;
    fx.start();
    for (TRxDBGrid* g : {fx.f1().RxDBGrid1, fx.f1().RxDBGrid2, fx.f1().RxDBGrid3}) {
        QHeaderView* h = g->horizontalHeader();
        // The order is checked right after the move, without handling events in between, so the
        // grid has to put the section back within the move itself.
        h->moveSection(1, 4);
        for (int i = 0; i < h->count(); ++i)
            EXPECT_EQ(h->logicalIndex(i), i) << g->objectName().toStdString();
    }
}

TEST(Startup, LayoutFollowsTheWindowSize) {
    ProgramFixture fx;
    fx.start();
    TForm1& f = fx.f1();
    f.showNormal();
    f.resize(1200, 800);
    // The page control gets its size directly, and ApplyLayout() is then called by hand, so the
    // positions below follow from 1181 by 700 and not from what the window would give it.
    f.PageControl1->resize(1181, 700);  // an odd width: Half = 590.5 - 30 = 560.5 -> 560 (halves to even)
    f.ApplyLayout();
    const int W = 1181, H = 700, Half = 560;
    const int group = H - 125;  // the height of GroupBox1
    // Every rule of the layout, one row each: control, property, value.
    enum Prop { Left, Top, Width, Height };
    struct Rule {
        const char* control;
        Prop prop;
        int value;
    };
    // Worked out for this size: H - 125 = 575, so the buttons at group - 20 stand at 555.
    // GroupBox1 starts at 1181 - 440 = 741, and Half + 210 is 770.
    const Rule rules[] = {
        {"RxDBGrid1", Height, H - 180}, {"RxDBGrid1", Width, W - 460}, {"GroupBox1", Height, group},
        {"GroupBox1", Left, W - 440},   {"BitBtn1", Top, H - 125},     {"BitBtn2", Top, H - 125},
        {"BitBtn3", Top, H - 75},       {"BitBtn3", Left, W - 255},    {"Label14", Top, H - 75},
        {"Label15", Top, H - 75},       {"BitBtn8", Left, W - 230},    {"BitBtn7", Left, W - 230},
        {"BitBtn6", Left, W - 430},     {"BitBtn8", Top, group - 20},  {"BitBtn7", Top, group - 20},
        {"BitBtn6", Top, group - 20},   {"RxDBGrid2", Width, Half},    {"RxDBGrid2", Height, H - 180},
        {"RxDBGrid3", Height, H - 180}, {"RxClock1", Left, W - 100},   {"Panel1", Left, W - 400},
        {"Label22", Left, W - 200},     {"Label23", Left, W - 60},     {"Label18", Left, Half + 50},
        {"Label21", Left, Half + 50},   {"Label19", Left, Half + 210}, {"Label8", Left, Half + 210},
        {"BitBtn13", Left, W - 87},     {"BitBtn12", Left, W - 313},   {"BitBtn11", Left, W - 403},
        {"BitBtn10", Left, W - 493},    {"BitBtn9", Left, W - 687},    {"BitBtn15", Left, W - 800},
        {"BitBtn9", Top, H - 75},       {"BitBtn15", Top, H - 75},     {"BitBtn4", Top, H - 75},
        {"BitBtn10", Top, H - 75},      {"BitBtn11", Top, H - 75},     {"BitBtn12", Top, H - 75},
        {"BitBtn13", Top, H - 75},      {"Edit10", Top, H - 110},      {"Label24", Top, H - 132},
        {"Label21", Top, H - 128},      {"Label22", Top, H - 128},     {"Label23", Top, H - 128},
        {"Label8", Top, H - 128},       {"Label18", Top, H - 103},     {"Label19", Top, H - 103},
    };
    for (const Rule& r : rules) {
        const QWidget* w = fx.find<QWidget>(r.control);
        ASSERT_NE(w, nullptr);
        // x() and y() count from the parent of the control, so each row of the table holds a
        // position within that parent and not within the window.
        const int actual = r.prop == Left    ? w->x()
                           : r.prop == Top   ? w->y()
                           : r.prop == Width ? w->width()
                                             : w->height();
        EXPECT_EQ(actual, r.value) << r.control << " property " << int(r.prop);
    }
    // The title over each grid follows its left edge.
    EXPECT_EQ(f.Label17->x(), f.RxDBGrid2->x());
    EXPECT_EQ(f.Label4->x(), f.RxDBGrid3->x());
    // The buttons between the grids stand at Half + 3 or, when wider than the gap, just clear of
    // the left grid; the right grid then starts after them and keeps its right edge.
    EXPECT_EQ(f.RxDBGrid3->geometry().right(), Half + 50 + Half - 1);
    // With the left grid at x = 0 both terms agree: its right edge is 559, and 559 + 4 = 563 =
    // Half + 3. Once the grid starts further right, the second term decides.
    for (QWidget* b : {static_cast<QWidget*>(f.BitBtn14), static_cast<QWidget*>(f.Button13)})
        EXPECT_EQ(b->x(), std::max(Half + 3, f.RxDBGrid2->geometry().right() + 4));
}

TEST(Startup, TheMainWindowsCaptionsAndTitles) {
    ProgramFixture fx;
    fx.folder.write("zelvo.ini", u("[Options]\r\norganizaciya=ООО «Ромашка»\r\n").toUtf8());
    fx.start();
    TForm1& f = fx.f1();
    EXPECT_EQ(f.windowTitle(), u("Зорвик v4.5 от 17.04.2012 г. - ООО «Ромашка»"));
    EXPECT_EQ(f.PageControl1->tabText(0), u("Список сотрудников"));
    EXPECT_EQ(f.PageControl1->tabText(1), u("Список на зачисление"));
    // The text as shown: a shortcut's "&" left out, line breaks and runs of blanks as one blank.
    auto shown = [](QString text) { return text.remove(QRegularExpression("&(?=[^&])")).simplified(); };
    struct Caption {
        const char* control;
        const char* text;
    };
    // The texts are as shown() gives them. A line break inside a caption therefore appears as one
    // blank, as in the caption of Button13.
    const Caption captions[] = {
        {"GroupBox1", "Сотрудник"},
        {"BitBtn1", "Удалить сотрудника"},
        {"BitBtn2", "Изменить"},
        {"BitBtn3", "Импорт сотрудников"},
        {"BitBtn6", "Сохранить изменения"},
        {"BitBtn7", "Добавить сотрудника"},
        {"BitBtn8", "Отменить изменения"},
        {"Label14", "Сотрудников -"},
        {"Label17", "Выбор сотрудника"},
        {"Label4", "Список сотрудников на заработную плату"},
        {"Label24", "Поиск сотрудника"},
        {"BitBtn14", "-->"},
        {"Button13", "Доба- вить всех"},
        {"Button8", "Удалить"},
        {"Label21", "Номер списка:"},
        {"Label22", "Cотрудников:"},  // with a Latin "C", as on the form
        {"Label18", "Итого:"},
        {"BitBtn4", "Импорт"},
        {"BitBtn15", "Подписать"},
        {"BitBtn9", "Открыть файл З/П"},
        {"BitBtn10", "Печать"},
        {"BitBtn11", "Новый"},
        {"BitBtn12", "Сформировать список"},
        {"BitBtn13", "Выход"},
    };
    for (const Caption& c : captions) {
        QWidget* w = fx.find<QWidget>(c.control);
        ASSERT_NE(w, nullptr);
        QString text;
        // Buttons, labels and group boxes share no common way to ask for their caption. A control
        // of another kind leaves the text empty and fails the comparison.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        EXPECT_EQ(shown(text), u(c.text)) << c.control;
    }
    EXPECT_EQ(f.Button13->toolTip(), u("Добавить всех сотрудников"));
    // isVisibleTo() asks whether the control would show if the main window did, so the answer does
    // not depend on the state of the window itself.
    EXPECT_FALSE(f.Button8->isVisibleTo(&f));
    EXPECT_FALSE(f.BitBtn6->isVisibleTo(&f));
    EXPECT_FALSE(f.BitBtn8->isVisibleTo(&f));

    const Caption items[] = {
        {"N13", "Сжатие базы данных"},
        {"N14", "Архив"},
        {"N8", "Настройки"},
        {"N15", "Справка"},
        {"N10", "Проверить наличие обновления"},
        {"N12", "О программе"},
        {"N7", "Выход"},
        {"N2", "Изменить сумму"},
        {"N1", "Удалить"},
        {"N5", "Удалить всех"},
        {"N3", "Изменить"},
        {"N4", "Удалить сотрудника"},
        {"N6", "Добавить в список на ЗП"},
    };
    for (const Caption& c : items) {
        // Menu items are QAction objects and not widgets, so they are looked up by name on the
        // form and not with the widget search used above.
        QAction* a = f.findChild<QAction*>(c.control);
        ASSERT_NE(a, nullptr) << c.control;
        EXPECT_EQ(shown(a->text()), u(c.text)) << c.control;
    }
    EXPECT_EQ(shown(f.N9->title()), u("Помощь"));
    // Compares the order as well as the content. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(f.N9->actions(), (QList<QAction*>{f.N15, f.N10, f.N12}));

    // The column titles of the grids, key column hidden.
    auto titles = [](TRxDBGrid* g) {
        QStringList out;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) out << g->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    const QStringList employees = {u("Фамилия"), u("Имя"), u("Отчество"), u("Примечание"), u("Номер счёта")};
    EXPECT_EQ(titles(f.RxDBGrid1), employees);
    EXPECT_EQ(titles(f.RxDBGrid2), employees);
    EXPECT_EQ(titles(f.RxDBGrid3),
              QStringList({u("Фамилия"), u("Имя"), u("Отчество"), u("Сумма"), u("Номер счёта"), u("№ п/п")}));
    // Read from the model directly, because titles() skips hidden columns and this one is hidden.
    EXPECT_EQ(f.RxDBGrid3->model()->headerData(7, Qt::Horizontal).toString(), u("Примечание"));
    EXPECT_EQ(f.ListView1->headerItem()->text(0), u("Имя файла"));
    EXPECT_EQ(f.ListView1->headerItem()->text(1), u("Дата и время"));
}

TEST(Startup, TheThreeGridsHaveGreenBoldUnderlinedTitles) {
    ProgramFixture fx;
    fx.start();
    for (TRxDBGrid* g : {fx.f1().RxDBGrid1, fx.f1().RxDBGrid2, fx.f1().RxDBGrid3}) {
        SCOPED_TRACE(g->objectName().toStdString());
        // Starts at 1, as the key column is not shown.
        for (int c = 1; c < g->model()->columnCount(); ++c) {
            const QFont font = g->model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>();
            EXPECT_TRUE(font.bold()) << c;
            EXPECT_TRUE(font.underline()) << c;
            EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                      QColor(0, 128, 0))
                << c;
        }
        // As drawn, on the yellow of the header: the underline is a run of green pixels.
        QHeaderView* h = g->horizontalHeader();
        // A fixed width gives the picture the same size whatever the window is, so there is room
        // for titles to be drawn.
        h->resize(600, h->sizeHint().height());
        const QImage shot = h->grab().toImage();
        int green = 0;
        // Counts only pixels of exactly this green. Smoothed edges of letters have mixed colours
        // and do not count, while a solid underline easily passes the limit of 20.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) green += shot.pixelColor(x, y) == QColor(0, 128, 0);
        EXPECT_GT(green, 20);
    }
}

TEST(Startup, ThePayrollGridsMenuHasOneSeparatorBetweenTheDeletes) {
    ProgramFixture fx;
    fx.start();
    const QList<QAction*> items = fx.f1().PopupMenu1->actions();
    // Ends the test if the count is wrong, because the lines below index the list up to 3.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), u("Изменить сумму"));
    EXPECT_EQ(items[1]->text(), u("Удалить"));
    EXPECT_EQ(items[2]->objectName(), "N11");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[2]->text(), QString());  // a separator with a caption shows as an item of its own
    EXPECT_EQ(items[3]->text(), u("Удалить всех"));
}

TEST(Startup, AnUnusableDatabaseStopsTheStartAndIsLeftAlone) {
    ProgramFixture fx;
    fx.folder.write("baza.mdb", "Standard Jet DB - not ours");
    // The error has to come out of the start itself. The content is compared afterwards because
    // the file may belong to something else and must not be replaced by a new database.
    EXPECT_THROW(fx.start(), DataStoreError);
    EXPECT_EQ(fx.folder.read("baza.mdb"), "Standard Jet DB - not ours");
}

TEST(Startup, ACommandThatFailsShowsAnErrorBoxAndTheProgramGoesOn) {
    StrictPrompter p;
    p.answer(Ok);
    bool after = false;
    // runGuarded() has to catch the exception and show its text in the box. If it let the
    // exception through, the test would end here and never reach the line that sets the flag.
    runGuarded(p, [] { throw DataStoreError(u("Ошибка записи в базу данных")); });
    after = true;
    ASSERT_EQ(p.records().size(), 1);
    EXPECT_EQ(p.records()[0].text, u("Ошибка записи в базу данных"));
    EXPECT_EQ(p.records()[0].caption, u("Зорвик"));
    EXPECT_EQ(p.records()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(after);
}

TEST(Startup, ExitButtonsCloseTheMainWindow) {
    for (const char* which : {"BitBtn13", "N7"}) {
        ProgramFixture fx;
        fx.start();
        ASSERT_TRUE(fx.f1().isVisible());
        // N7 is a menu action and is triggered, while BitBtn13 is a button and is clicked; both
        // must close the same window.
        if (QString(which) == "N7")
            fx.f1().N7->trigger();
        else
            fx.find<QPushButton>("BitBtn13")->click();
        EXPECT_FALSE(fx.f1().isVisible()) << which;
    }
}

TEST(Startup, ASecondCopyOnTheSameFolderIsToldItIsInUse) {
    ProgramFixture first;
    first.start();
    first.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    // A separate platform object on the same folder plays the second copy, while the first program
    // is still running with the database open.
    StrictPlatform second(ProgramFolder(first.folder.dir()));
    try {
        Program p(second.platform());
        // Reached only if the second program could be built. FAIL() returns from the test and
        // throws nothing, so the catch below cannot hide it.
        FAIL() << "two programs on one folder";
    } catch (const DataStoreError& e) {
        EXPECT_TRUE(e.message().contains(u("используется"))) << e.message().toStdString();
    }
    // Writes once more after the refusal, to show that the failed attempt did not disturb the copy
    // that was there first.
    first.addEmployee(u("Сидоров"), u("Сидор"), u("Сидорович"), "40817810000000000002");
    // Needed before the third program is built, which would otherwise be refused like the second.
    first.stop();
    StrictPlatform third(ProgramFolder(first.folder.dir()));
    Program p(third.platform());
    EXPECT_EQ(p.form1().BookName().RecordCount(), 2);  // no write of the first copy was lost
}

TEST(Startup, ADamagedSettingsFileStillStarts) {
    ProgramFixture fx;
    QByteArray junk;
    // 131 is odd, so the remainders run through all 256 byte values before they repeat. Zero comes
    // first, at i = 0, and it is the zero bytes that the message names.
    for (int i = 0; i < 3000; ++i) junk.append(char((i * 131) % 256));
    // After the junk come lines that look like settings but hold bad values: a key without "=",
    // one without a value, a negative width and a width of 200000 digits.
    fx.folder.write("zelvo.ini", junk +
                                     "\r\n[Options]\r\notkrit\r\nNDBF=\r\n[RXDBGrid3]\r\ncol0=-40\r\ncol1=" +
                                     QByteArray(200000, '7') + "\r\n");
    // One answer for one message: a second complaint about the same file would break the count
    // checked below.
    fx.prompter().answer(Ok);
    fx.start();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_TRUE(fx.prompter().records()[0].text.contains(u("не прочитан: в файле есть нулевые байты")))
        << fx.prompter().records()[0].text.toStdString();
    EXPECT_EQ(fx.find<QLabel>("Label8")->text(), "1");
    // The stored col0 is -40 and belongs to column 1, which must still get a usable width.
    EXPECT_GE(fx.f1().RxDBGrid3->ColumnWidth(1), 5);
    // Column 2 belongs to col1 with its endless number, and it has to come out at the ordinary
    // default.
    EXPECT_EQ(fx.f1().RxDBGrid3->ColumnWidth(2), fx.f1().RxDBGrid3->defaultColumnWidth(2, 100));
}
