#include "platform/Text.h"
#include "store/Collation.h"
#include "store/TDataStore.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace zorvik;
using zorvik::test::TestFolder;

namespace {

void addEmployee(TTableView& v, const char* surname, const char* account = "40817810000000000001") {
    v.Insert();
    v.SetValue(u("Фамилия"), u(surname));
    v.SetValue(u("Имя"), u("Иван"));
    v.SetValue(u("Отчество"), u("Иванович"));
    v.SetValue(u("Номер счёта"), u(account));
    v.Post();
}

QStringList surnames(TTableView& v) {
    QStringList out;
    for (int i = 0; i < v.RecordCount(); ++i) out << v.visibleRow(i).values[1].toString();
    return out;
}

}  // namespace

TEST(DataStore, CreatesAMissingDatabaseWithBothTables) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    EXPECT_TRUE(t.exists("baza.mdb"));
    EXPECT_EQ(store.BookName().RecordCount(), 0);
    EXPECT_EQ(store.Zarplata().schema().fields,
              QStringList({u("key 1"), u("Фамилия"), u("Имя"), u("Отчество"), u("Сумма"), u("Номер счёта"),
                           u("№ п/п"), u("Примечание")}));
    EXPECT_EQ(store.Zarplata().FieldIndex(u("№ п/п")), 6);
    addEmployee(store.BookName(), "Петров");
    store.Close();
    TDataStore again(t.path("baza.mdb"));
    again.Open();
    ASSERT_EQ(again.BookName().RecordCount(), 1);
    EXPECT_EQ(again.BookName().Text(u("Фамилия")), u("Петров"));
    EXPECT_GT(again.BookName().Key(), 0);
}

TEST(DataStore, RefusesForeignOrDamagedFilesAndLeavesThemUntouched) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray truncated;
    {
        TestFolder t;
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        addEmployee(s.BookName(), "Петров");
        s.Close();
        truncated = t.read("baza.mdb").left(1500);
    }
    const Case cases[] = {
        {"text file", "Standard Jet DB\nnot sqlite"},
        {"zero length", QByteArray()},
        {"truncated sqlite", truncated},
        {"sqlite header then junk", QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x07')},
    };
    for (const Case& c : cases) {
        TestFolder t;
        t.write("baza.mdb", c.bytes);
        TDataStore store(t.path("baza.mdb"));
        EXPECT_THROW(store.Open(), DataStoreError) << c.name;
        EXPECT_FALSE(store.Connected());
        EXPECT_EQ(t.read("baza.mdb"), c.bytes) << c.name;
    }
}

TEST(DataStore, RefusesAnotherProgramsDatabase) {
    TestFolder t;
    sqlite3* db = nullptr;
    sqlite3_open(t.path("baza.mdb").toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE customers(id INTEGER, name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QByteArray before = t.read("baza.mdb");
    TDataStore store(t.path("baza.mdb"));
    try {
        store.Open();
        FAIL() << "opened a foreign database";
    } catch (const DataStoreError& e) {
        EXPECT_TRUE(e.message().contains("baza.mdb")) << e.message().toStdString();
    }
    EXPECT_EQ(t.read("baza.mdb"), before);
}

TEST(DataStore, ASecondOpenerIsToldTheDatabaseIsInUse) {
    TestFolder t;
    TDataStore first(t.path("baza.mdb"));
    first.Open();
    TDataStore second(t.path("baza.mdb"));
    try {
        second.Open();
        FAIL() << "two openers";
    } catch (const DataStoreError& e) {
        EXPECT_TRUE(e.message().contains(u("используется"))) << e.message().toStdString();
    }
    addEmployee(first.BookName(), "Петров");  // the first one still works
    first.Close();
    second.Open();
    EXPECT_EQ(second.BookName().RecordCount(), 1);
}

TEST(DataStore, SortsSurnamesInRussianOrderTiesByKey) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s : {"Яковлев", "абрамов", "Ёжиков", "Егоров", "Жуков", "Абрамов", "Ершов"})
        addEmployee(v, s);
    v.SetSort(u("Фамилия ASC"));
    EXPECT_EQ(surnames(v), QStringList({u("абрамов"), u("Абрамов"), u("Егоров"), u("Ёжиков"), u("Ершов"),
                                        u("Жуков"), u("Яковлев")}));

    // Many namesakes (the same surname in any case, "ё" as "е") come in the order they were
    // added, whatever the sort has to move around them: ties go by "key 1".
    TTableView& z = store.Zarplata();
    const char* forms[] = {"Ёлкин", "елкин", "ЕЛКИН", "ёлкин"};
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        z.Insert();
        const QString surname = i % 7 == 3 ? u("Аксёнов") : u(forms[i % 4]);
        z.SetValue(u("Фамилия"), surname);
        z.SetValue(u("Имя"), QString::number(i));
        z.Post();
        if (i % 7 != 3) expected << QString::number(i);
    }
    z.SetSort(u("Фамилия ASC"));
    QStringList names;
    for (int i = 0; i < z.RecordCount(); ++i)
        if (!z.visibleRow(i).values[1].toString().startsWith(u("Аксёнов")))
            names << z.visibleRow(i).values[2].toString();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(z.visibleRow(0).values[1].toString(), u("Аксёнов"));
}

TEST(DataStore, SortOrderOfLongAndAlikeSurnames) {
    // The sort goes sixteen code units at a time: surnames alike in their first eight, sixteen or
    // thirty-two units, ending exactly there or one unit later, with a NUL or units above U+7FFF
    // (a surrogate pair) where a shorter one ends, each twice (ties by "key 1"), in scrambled order.
    // The view's order is that of the folded texts compared whole, ties in the order added.
    const QString base = u("Соколовски");
    const QStringList forms = {base + u("йпетров"),
                               base + u("й"),
                               u("Соколовс"),
                               u("Соколов"),
                               u("соколовс") + QChar(0),
                               u("Соколовс") + QChar(0) + u("а"),
                               u("СОКОЛОВС") + QChar(0xfb01),
                               u("Соколовс") + QString::fromUcs4(U"\U0001F600"),
                               u("Соколовсаааааааа"),
                               u("Соколовсааааааааа"),
                               u("Соколовсаааааааа") + QChar(0),
                               u("Соколовсааааааааб"),
                               u("СоколовсААААААААа1"),
                               u("Соколовсёааааааа"),
                               u("Соколовсаааааааа") + u("бббббббббббббббб"),
                               u("Соколовсаааааааа") + u("бббббббббббббббб") + QChar(0),
                               u("Соколовсаааааааа") + u("ббббббббббббббба") + u("в"),
                               u("Соколовсаааааааа") + u("бббббббббббббббб") + u("вв"),
                               u("Соколовсаааааааа") + u("бббббббббббббббб") + u("в"),
                               u("Соколовсеааааааа"),
                               u("Ёлкин"),
                               QString(),
                               u("а"),
                               u("Сок")};
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    QStringList added;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < forms.size(); ++i) {
            const QString& s = forms[(i * 7 + round * 3) % forms.size()];
            v.Insert();
            v.SetValue(u("Фамилия"), s);
            v.Post();
            added << s;
        }
    v.SetSort(u("Фамилия ASC"));
    QStringList expected = added;
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return russianSortKey(a).compare(russianSortKey(b)) < 0;
    });
    ASSERT_EQ(v.RecordCount(), added.size());
    EXPECT_EQ(surnames(v), expected);
}

TEST(DataStore, SortKeepsTheCurrentRecord) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    addEmployee(v, "Яковлев");
    addEmployee(v, "Абрамов");
    EXPECT_EQ(v.Text(1), u("Абрамов"));  // the posted row is current
    v.SetSort(u("Фамилия ASC"));
    EXPECT_EQ(v.RecNo(), 1);
    EXPECT_EQ(v.Text(1), u("Абрамов"));
}

TEST(DataStore, SurnameSearchIsLiteralAndIgnoresCase) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s : {"Д'Артаньян", "Петров", "Петровский", "100%ный", "Иванов_1", "Иванов21"})
        addEmployee(v, s);
    v.SetSort(u("Фамилия ASC"));
    struct Case {
        const char* text;
        QStringList want;
    };
    const Case cases[] = {
        {"'", {u("Д'Артаньян")}}, {"д'а", {u("Д'Артаньян")}}, {"ПЕТРОВ", {u("Петров"), u("Петровский")}},
        {"%", {u("100%ный")}},    {"_", {u("Иванов_1")}},     {"' OR '1'='1", {}},
    };
    for (const Case& c : cases) {
        v.SetSurnameFilter(u(c.text));
        EXPECT_EQ(surnames(v), c.want) << c.text;
    }
    v.SetSurnameFilter(QString());
    EXPECT_EQ(v.RecordCount(), 6);
    EXPECT_FALSE(v.Filtered());
}

TEST(DataStore, SurnameSearchCountsYoAsYe) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s : {"Ёлкина", "Елкин", "Селезнёв", "Клёнов", "Ельцов"}) addEmployee(v, s);
    v.SetSort(u("Фамилия ASC"));
    struct Case {
        const char* text;
        QStringList want;
    };
    const Case cases[] = {
        {"елк", {u("Елкин"), u("Ёлкина")}},
        {"ёлк", {u("Елкин"), u("Ёлкина")}},
        {"ЁЛК", {u("Елкин"), u("Ёлкина")}},
        {"знев", {u("Селезнёв")}},
        {"клен", {u("Клёнов")}},
        {"е", {u("Елкин"), u("Ёлкина"), u("Ельцов"), u("Клёнов"), u("Селезнёв")}},
    };
    for (const Case& c : cases) {
        v.SetSurnameFilter(u(c.text));
        EXPECT_EQ(surnames(v), c.want) << c.text;
    }
}

// Typing forward and back over a search narrows and widens the earlier results; every step
// shows exactly what a search of that text from scratch shows, also after rows were added,
// changed or deleted half way.
TEST(DataStore, SearchWhileTypingMatchesAFreshSearch) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s : {"Иванов", "Иваненко", "Ивашкин", "Сиваков", "Петров", "Ливанов", "Ива"})
        addEmployee(v, s);
    v.SetSort(u("Фамилия ASC"));
    QStringList all = surnames(v);  // the whole table in order
    auto type = [&](const char* text, const char* step) {
        v.SetSurnameFilter(u(text));
        QStringList want;
        for (const QString& s : all)
            if (s.toLower().contains(u(text))) want << s;
        EXPECT_EQ(surnames(v), want) << step << " " << text;
    };
    for (const char* text : {"и", "ив", "ива", "иван", "ива", "ив", "и", "в", "ва", "ван", "иван"})
        type(text, "typing");
    // Rows changing between keystrokes: the earlier results are not used any more.
    v.ClearFilter();
    addEmployee(v, "Иваницкий");
    v.SetSort(u("Фамилия ASC"));
    all = surnames(v);
    for (const char* text : {"ив", "ива", "иван"}) type(text, "after an add");
    v.MoveTo(1);
    v.SetValue(u("Фамилия"), u("Кузнецов"));  // leaves the result
    v.Post();
    v.ClearFilter();
    v.SetSort(u("Фамилия ASC"));
    all = surnames(v);
    for (const char* text : {"ива", "ив", "иван"}) type(text, "after a change");
    v.MoveTo(1);
    v.Delete();
    v.ClearFilter();
    all = surnames(v);
    for (const char* text : {"иван", "ива", "и"}) type(text, "after a delete");
}

namespace {
// The search rule written out on its own: the surname contains the text, case folded, "ё" as "е".
QString folded(const QString& s) { return s.toLower().replace(u("ё"), u("е")); }

// Every step of typing each text and backspacing it away again shows exactly the rows of `rows`
// (the table in the view's order) that the rule keeps, with the current row kept when it stays.
void typeAndBackspace(TTableView& v, const QStringList& rows, const QStringList& texts, const char* what) {
    for (const QString& text : texts) {
        QStringList steps;
        for (qsizetype n = 1; n <= text.size(); ++n) steps << text.left(n);
        for (qsizetype n = text.size() - 1; n >= 1; --n) steps << text.left(n);
        for (const QString& step : std::as_const(steps)) {
            const bool hadRow = v.RecordCount() > 0;
            const qint64 before = hadRow ? v.Key() : -1;
            const bool stays = hadRow && folded(v.Text(u("Фамилия"))).contains(folded(step));
            v.SetSurnameFilter(step);
            QStringList want;
            for (const QString& s : rows)
                if (folded(s).contains(folded(step))) want << s;
            ASSERT_EQ(surnames(v), want) << what << ": " << qPrintable(step);
            if (stays) {
                EXPECT_EQ(v.Key(), before) << what << ": " << qPrintable(step);
                EXPECT_EQ(v.IndexOfKey(before), v.RecNo() - 1);
            } else if (!want.isEmpty()) {
                EXPECT_EQ(v.RecNo(), 1) << what << ": " << qPrintable(step);
                EXPECT_EQ(v.IndexOfKey(before), -1);
            }
        }
        v.SetSurnameFilter(QString());
    }
}
}  // namespace

// The search of the sorted directory answers from an index of the keys; it must show exactly
// what reading every surname shows, for the surnames and texts where folding could go wrong.
TEST(DataStore, IndexedSearchShowsWhatReadingEverySurnameShows) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s :
         {"Ёлкин",    "ёлкина", "ЕЛКИН",    "Елькин", "Клёнов",   "Римский-Корсаков", "Мамин-Сибиряк",
          "Де Голль", "Smith",  "SMITHSON", "smit",   "О'Нил",    "Иванов2",          "123",
          "",         "Ж",      "жж",       "Ааааа",  "Иванов_1", "100%ный",          "Ли\U0001F600",
          "Ли",       "ЁЁ",     "ее"})
        addEmployee(v, s);
    v.Insert();  // and one with no surname at all
    v.SetValue(u("Имя"), u("Безфамильный"));
    v.Post();
    const QStringList texts = {u("ёлкин"),     u("ЕЛ"),     u("Ё"),  u("е"),    u("ее"), u("ЁЁЁ"),
                               u("Римский-К"), u("-с"),     u("й-"), u("де г"), u(" "),  u("smithsonian"),
                               u("MIT"),       u("'н"),     u("2"),  u("1234"), u("ж"),  u("жжж"),
                               u("аааааа"),    u("_1"),     u("%н"), u("ли😀"),  u("😀"),  u("щука"),
                               u("ёлкинаа"),   u("ИВАНОВ2")};
    v.SetSort(u("Фамилия ASC"));
    typeAndBackspace(v, surnames(v), texts, "sorted");
    // The same texts over the table in its own order, where the search reads every row.
    v.SetSort(QString());
    typeAndBackspace(v, surnames(v), texts, "table order");
}

// More distinct characters than the index tells apart: the search still finds every row.
TEST(DataStore, SearchOverManyDistinctCharactersStillFindsEveryRow) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    v.BeginBatch();
    for (int i = 0; i < 300; ++i) {
        v.Insert();
        v.SetValue(u("Фамилия"), QString(QChar(0x4E00 + i)) + u("ов"));
        v.Post();
    }
    v.EndBatch();
    v.SetSort(u("Фамилия ASC"));
    typeAndBackspace(v, surnames(v), {QString(QChar(0x4E00 + 7)) + u("о"), u("ов")}, "many characters");
}

TEST(DataStore, SearchKeepsTheCurrentRowWhenItStaysInTheResult) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    for (const char* s : {"Абрамов", "Иванов", "Иваненко", "Петров"}) addEmployee(v, s);
    v.SetSort(u("Фамилия ASC"));
    v.MoveTo(3);  // Иванов
    v.SetSurnameFilter(u("ив"));
    EXPECT_EQ(v.Text(1), u("Иванов"));
    v.SetSurnameFilter(u("иван"));
    EXPECT_EQ(v.Text(1), u("Иванов"));
    v.SetSurnameFilter(u("ивано"));
    EXPECT_EQ(v.Text(1), u("Иванов"));
    v.SetSurnameFilter(u("ивановк"));
    EXPECT_EQ(v.RecordCount(), 0);
    v.ClearFilter();
    EXPECT_EQ(v.RecNo(), 1);  // it was gone from the last result: the cursor is on the first row
}

// Numbering shows the numbers at once and writes, when asked, only the rows whose number is
// wrong, and nothing at all when every number is right; the file and the view agree afterwards.
TEST(DataStore, NumberingWritesOnlyTheRowsThatChange) {
    TestFolder t;
    const QString path = t.path("baza.mdb");
    { TDataStore(path).Open(); }
    // Every write of a number leaves a trace in a table of the test's own.
    auto sql = [&](const char* text) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        QStringList out;
        sqlite3_exec(
            db, text,
            [](void* o, int, char** v, char**) {
                static_cast<QStringList*>(o)->push_back(QString::fromUtf8(v[0] ? v[0] : ""));
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    };
    sql("CREATE TABLE written (what TEXT);"
        "CREATE TRIGGER numbered AFTER UPDATE OF \"№ п/п\" ON \"Зарплата\" "
        "BEGIN INSERT INTO written VALUES (new.\"Фамилия\" || '=' || new.\"№ п/п\"); END;");
    TDataStore store(path);
    store.Open();
    TTableView& z = store.Zarplata();
    struct R {
        const char* surname;
        const char* number;
    };
    for (R r : {R{"Сидоров", "3"}, R{"Абрамов", "1"}, R{"ёжиков", "7"}, R{"Борисов", ""}, R{"Егоров", "3"}}) {
        z.Insert();
        z.SetValue(u("Фамилия"), u(r.surname));
        z.SetValue(u("№ п/п"), u(r.number));
        z.Post();
    }
    z.SetSort(u("Фамилия ASC"));  // Абрамов, Борисов, Егоров, ёжиков, Сидоров
    const int field = z.FieldIndex(u("№ п/п"));
    z.NumberRows(field);
    QStringList shown;
    for (int i = 0; i < z.RecordCount(); ++i) shown << z.valueAt(i, field).toString();
    EXPECT_EQ(shown, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(z.WriteNumbers(), 3);
    QStringList held;
    for (int i = 0; i < z.RecordCount(); ++i) held << z.visibleRow(i).values[field].toString();
    EXPECT_EQ(held, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(z.WriteNumbers(), 0);
    store.Close();
    QStringList written = sql("SELECT what FROM written");
    written.sort();
    EXPECT_EQ(written, QStringList({u("Борисов=2"), u("Сидоров=5"), u("ёжиков=4")}));
    EXPECT_EQ(sql("SELECT \"Фамилия\" || '=' || \"№ п/п\" FROM \"Зарплата\" ORDER BY \"№ п/п\""),
              QStringList({u("Абрамов=1"), u("Борисов=2"), u("Егоров=3"), u("ёжиков=4"), u("Сидоров=5")}));
}

// Every shown row is found at its place by its key, sorted or not, with rows added, appended
// unsorted and deleted; a key no longer shown is not found.
TEST(DataStore, EveryShownRowIsFoundByItsKey) {
    for (const char* sort : {"Фамилия ASC", ""}) {
        TestFolder t;
        TDataStore store(t.path("baza.mdb"));
        store.Open();
        TTableView& z = store.Zarplata();
        z.SetSort(u(sort));
        auto check = [&](const char* when) {
            for (int i = 0; i < z.RecordCount(); ++i)
                EXPECT_EQ(z.IndexOfKey(z.visibleRow(i).key), i) << sort << ", " << when << ", row " << i;
        };
        for (const char* surname : {"Сидоров", "Егоров", "Абрамов", "Борисов", "Егоров", "ёжиков"}) {
            z.Insert();
            z.SetValue(u("Фамилия"), u(surname));
            z.Post();
            check("appended");
            z.SetSort(u(sort));
            check("sorted");
        }
        z.MoveTo(3);
        const qint64 gone = z.Key();
        z.Delete();
        check("deleted");
        EXPECT_EQ(z.IndexOfKey(gone), -1) << sort;
        EXPECT_EQ(z.IndexOfKey(-5), -1) << sort;
    }
}

// Kept-back numbers reach the file before anything reads it: a copy made after WritePending,
// the file while the store is suspended (compaction), the file after Close. Filtered, a row
// shows its place in the whole list, and that is what goes to the file.
TEST(DataStore, KeptBackNumbersReachTheFileBeforeItIsRead) {
    TestFolder t;
    const QString path = t.path("baza.mdb");
    auto fileNumbers = [](const QString& file) {
        return zorvik::test::queryFile(
            file, u("SELECT \"Фамилия\" || '=' || ifnull(\"№ п/п\", '') FROM \"Зарплата\" ORDER BY 1"));
    };
    struct Reader {
        const char* name;
        std::function<QStringList(TDataStore&)> read;
    };
    const Reader readers[] = {
        {"a backup after WritePending",
         [&](TDataStore& s) {
             s.WritePending();
             QFile::remove(t.path("copy.mdb"));
             EXPECT_EQ(s.BackupTo(t.path("copy.mdb")), QString());
             return fileNumbers(t.path("copy.mdb"));
         }},
        {"the file while suspended",
         [&](TDataStore& s) {
             s.Suspend();
             QStringList out = fileNumbers(path);
             s.Resume();
             return out;
         }},
        {"the file after Close",
         [&](TDataStore& s) {
             s.Close();
             return fileNumbers(path);
         }},
    };
    const QStringList expected = {u("Абрамов=1"), u("Борисов=2"), u("Егоров=3"), u("Сидоров=4")};
    for (const Reader& r : readers) {
        QFile::remove(path);
        TDataStore store(path);
        store.Open();
        TTableView& z = store.Zarplata();
        const int field = z.FieldIndex(u("№ п/п"));
        z.SetSort(u("Фамилия ASC"));
        z.NumberRows(field);
        for (const char* surname : {"Сидоров", "Егоров", "Абрамов", "Борисов"}) {
            z.Insert();
            z.SetValue(u("Фамилия"), u(surname));
            z.SetValue(u("Номер счёта"), u(surname));
            z.Post();
            z.SetSort(u("Фамилия ASC"));
        }
        z.SetAccountFilter(u("Егоров"));
        ASSERT_EQ(z.RecordCount(), 1);
        EXPECT_EQ(z.Text(field), "3") << r.name;
        EXPECT_EQ(r.read(store), expected) << r.name;
    }
}

// The directory reads its names and accounts when a row is first looked at: one row at a time
// and, once many are walked through, all at once; either way each row shows its own values, also
// after rows were deleted and added since the file was opened.
TEST(DataStore, RowsReadOnDemandShowTheirOwnValues) {
    TestFolder t;
    const QString path = t.path("baza.mdb");
    {
        TDataStore store(path);
        store.Open();
        QVector<TEmployeeRec> rows;
        for (int i = 0; i < 600; ++i)
            rows.push_back({QString("S%1").arg(i, 4, 10, QChar('0')), QString("N%1").arg(i),
                            QString("P%1").arg(i), i % 7 ? QString() : QString("note%1").arg(i),
                            QString("A%1").arg(i)});
        store.InsertEmployees(rows);
    }
    TDataStore store(path);
    store.Open();
    TTableView& v = store.BookName();
    v.SetSort(u("Фамилия ASC"));
    auto expectRow = [&](int recNo) {
        v.MoveTo(recNo);
        const int i = v.Text(u("Фамилия")).mid(1).toInt();
        EXPECT_EQ(v.Text(u("Имя")), QString("N%1").arg(i)) << recNo;
        EXPECT_EQ(v.Text(u("Отчество")), QString("P%1").arg(i)) << recNo;
        EXPECT_EQ(v.Text(u("Примечание")), i % 7 ? QString() : QString("note%1").arg(i)) << recNo;
        EXPECT_EQ(v.Text(u("Номер счёта")), QString("A%1").arg(i)) << recNo;
    };
    for (int recNo : {1, 300, 17, 600}) expectRow(recNo);
    v.MoveTo(5);
    v.Delete();
    v.Insert();
    v.SetValue(u("Фамилия"), u("S0999"));
    v.SetValue(u("Имя"), u("N999"));
    v.SetValue(u("Отчество"), u("P999"));
    v.SetValue(u("Номер счёта"), u("A999"));
    v.Post();
    v.SetSort(u("Фамилия ASC"));
    for (int recNo = 1; recNo <= v.RecordCount(); ++recNo) expectRow(recNo);  // past the one-by-one reads
    EXPECT_EQ(v.RecordCount(), 600);
}

// The texts read at load sit in blocks of the view's own: every kind of stored text comes back as
// the engine's UTF-8 decodes, over more rows than one block holds, and a text taken out of the
// view stays whole after the view has read its table again. A large table is made into rows on
// several threads, a stretch each: the rows come back in order, each with its own values and
// sort key.
class TextsReadAtLoad : public ::testing::TestWithParam<int> {};

TEST_P(TextsReadAtLoad, AreTheFilesTexts) {
    const QList<QByteArray> texts = {"Иванов",
                                     "Smith",
                                     "",
                                     QByteArray("a\0b", 3),
                                     "№ 12",
                                     "Ёлкин😀",
                                     "\xEF\xBB\xBFБОМ",
                                     "\xD0",
                                     "\xC0\x80x",
                                     "\xED\xA0\x80",
                                     "Ж\xFF",
                                     QByteArray(50, 'z'),
                                     "Щ" + QByteArray(48, 'w')};
    TestFolder t;
    const QString path = t.path("baza.mdb");
    { TDataStore(path).Open(); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"Зарплата\" (\"Фамилия\",\"Номер счёта\",\"№ п/п\") VALUES (?,?,?)",
                       -1, &st, nullptr);
    const int rows = GetParam();
    auto textOf = [&](int row, int column) { return texts[(row * 3 + column) % texts.size()]; };
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < 3; ++c)
            if (i % 11 == 5 && c == 2)
                sqlite3_bind_null(st, c + 1);
            else if (i % 13 == 7 && c == 2)
                sqlite3_bind_int(st, c + 1, i);
            else
                sqlite3_bind_text(st, c + 1, textOf(i, c).constData(), int(textOf(i, c).size()),
                                  SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    TDataStore store(path);
    store.Open(TDataStore::OpenMode::ReadOnly);  // the rows as they are, not renumbered
    TTableView& z = store.Zarplata();
    ASSERT_EQ(z.RecordCount(), rows);
    const int fields[] = {z.FieldIndex(u("Фамилия")), z.FieldIndex(u("Номер счёта")),
                          z.FieldIndex(u("№ п/п"))};
    auto expected = [&](int row, int c) {
        if (row % 11 == 5 && c == 2) return QString();
        if (row % 13 == 7 && c == 2) return QString::number(row);
        return QString::fromUtf8(textOf(row, c));
    };
    for (int i = 0; i < rows; ++i) {
        ASSERT_EQ(z.valueAt(i, 0).toLongLong(), i + 1);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(z.valueAt(i, fields[c]).toString(), expected(i, c)) << i << " " << c;
    }
    z.SetSort(u("Фамилия ASC"));
    for (int i = 1; i < rows; ++i) {
        const QString a = russianSortKey(z.valueAt(i - 1, fields[0]).toString());
        const QString b = russianSortKey(z.valueAt(i, fields[0]).toString());
        ASSERT_TRUE(a < b || (a == b && z.valueAt(i - 1, 0).toLongLong() < z.valueAt(i, 0).toLongLong()))
            << i;
    }
    z.SetSort(QString());
    z.MoveTo(1);
    const QString kept = z.Text(fields[0]);
    const QVariant keptValue = z.Value(fields[1]);
    store.Close();
    std::vector<QByteArray> reuse(256, QByteArray(65536, 'x'));  // what the blocks were, written over
    EXPECT_EQ(kept, expected(0, 0));
    EXPECT_EQ(keptValue.toString(), expected(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, TextsReadAtLoad, ::testing::Values(3000, 20001));

// Browsing a database that may not be written still numbers what is printed, and writes nothing.
TEST(DataStore, ReadOnlyBrowsingNumbersTheRowsWithoutWriting) {
    TestFolder t;
    const QString path = t.path("baza.mdb");
    { TDataStore(path).Open(); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO \"Зарплата\" (\"Фамилия\",\"№ п/п\") "
                           "VALUES ('Яковлев','7'),('Абрамов','7'),('Петров',NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const QByteArray before = test::readAll(path);
    TDataStore store(path);
    store.Open(TDataStore::OpenMode::ReadOnly);
    TTableView& z = store.Zarplata();
    const int surname = z.FieldIndex(u("Фамилия")), number = z.FieldIndex(u("№ п/п"));
    z.SetSort(u("Фамилия ASC"));
    z.NumberRows(number);
    EXPECT_NO_THROW(z.WriteNumbers());
    QStringList shown;
    for (int i = 0; i < z.RecordCount(); ++i)
        shown << z.valueAt(i, surname).toString() + "=" + z.valueAt(i, number).toString();
    EXPECT_EQ(shown.join(' ').toStdString(), "Абрамов=1 Петров=2 Яковлев=3");
    store.Close();
    EXPECT_EQ(test::readAll(path), before);
}

TEST(DataStore, AccountLookUpIsExact) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& z = store.Zarplata();
    z.Insert();
    z.SetValue(u("Фамилия"), u("Петров"));
    z.SetValue(u("Номер счёта"), u("41231"));
    z.SetValue(u("Сумма"), 100.5);
    z.Post();
    z.SetAccountFilter("123");
    EXPECT_EQ(z.RecordCount(), 0);
    z.SetAccountFilter("41231");
    EXPECT_EQ(z.RecordCount(), 1);
    z.ClearFilter();
    EXPECT_EQ(z.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(z.Number(u("Сумма")), 100.5);
}

TEST(DataStore, EditDeleteAndDeleteAll) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& z = store.Zarplata();
    z.BeginBatch();
    for (int i = 0; i < 3; ++i) {
        z.Insert();
        z.SetValue(u("Фамилия"), QString::number(i));
        z.SetValue(u("Сумма"), u("1,5"));
        z.Post();
    }
    z.EndBatch();
    z.MoveTo(2);
    z.Edit();
    z.SetValue(u("№ п/п"), u("2"));
    z.Post();
    z.MoveTo(1);
    z.Delete();
    EXPECT_EQ(z.RecordCount(), 2);
    EXPECT_EQ(z.Text(u("№ п/п")), u("2"));
    EXPECT_THROW(z.SetValue(u("Имя"), QString(51, 'x')), DataStoreError);
    z.Cancel();
    store.Close();
    store.Open();
    EXPECT_EQ(store.Zarplata().RecordCount(), 2);
    EXPECT_DOUBLE_EQ(store.Zarplata().Number(u("Сумма")), 1.5);
    store.DeleteAllPayroll();
    EXPECT_EQ(store.Zarplata().RecordCount(), 0);
    store.Close();
    store.Open();
    EXPECT_EQ(store.Zarplata().RecordCount(), 0);
}

TEST(DataStore, CompactsIntoANewFileWithTheSameRows) {
    TestFolder t;
    {
        TDataStore store(t.path("baza.mdb"));
        store.Open();
        for (int i = 0; i < 50; ++i) addEmployee(store.BookName(), "Петров");
    }
    EXPECT_EQ(TDataStore::CompactFile(t.path("baza.mdb"), t.path("baza2.mdb")), QString());
    TDataStore copy(t.path("baza2.mdb"));
    copy.Open();
    EXPECT_EQ(copy.BookName().RecordCount(), 50);
    EXPECT_FALSE(TDataStore::CompactFile(t.path("baza.mdb"), t.path("nofolder/baza2.mdb")).isEmpty());
}

TEST(DataStore, ACancelledBatchLeavesNothingBehind) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    TTableView& v = store.BookName();
    addEmployee(v, "Петров");
    int resets = 0;
    QObject::connect(&v, &TTableView::reset, [&] { ++resets; });
    v.BeginBatch();
    for (int i = 0; i < 100; ++i) addEmployee(v, "Сидоров");
    EXPECT_EQ(resets, 0);  // the grids hear of a batch once
    v.CancelBatch();
    EXPECT_EQ(v.RecordCount(), 1);
    EXPECT_EQ(v.Text(u("Фамилия")), u("Петров"));
    addEmployee(v, "Иванов");  // the view works on
    store.Close();
    store.Open();
    EXPECT_EQ(store.BookName().RecordCount(), 2);
}

TEST(DataStore, ABatchOnOneViewInsideABatchOnTheOther) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    store.Zarplata().BeginBatch();
    store.BookName().BeginBatch();
    addEmployee(store.BookName(), "Петров");
    store.BookName().EndBatch();
    store.Zarplata().Insert();
    store.Zarplata().SetValue(u("Фамилия"), u("Петров"));
    store.Zarplata().Post();
    store.Zarplata().EndBatch();
    store.Close();
    store.Open();
    EXPECT_EQ(store.BookName().RecordCount(), 1);
    EXPECT_EQ(store.Zarplata().RecordCount(), 1);
}

TEST(DataStore, BulkInsertsAddEveryRowOrNone) {
    TestFolder t;
    TDataStore store(t.path("baza.mdb"));
    store.Open();
    addEmployee(store.BookName(), "Петров", "40817810000000000009");
    store.BookName().SetSort(u("Фамилия ASC"));
    store.BookName().SetSurnameFilter(u("ов"));
    store.InsertEmployees({{u("Сидоров"), u("Семён"), u("Семёнович"), QString(), u("40817810000000000002")},
                           {u("Абрамов"), u("Абрам"), u("Абрамович"), u("книжка"), u("40817810000000000001")},
                           {u("Юдина"), u("Анна"), u("Ивановна"), QString(), u("40817810000000000003")}});
    // The view reads the table again under its own sort and search.
    EXPECT_EQ(surnames(store.BookName()), QStringList({u("Абрамов"), u("Петров"), u("Сидоров")}));
    EXPECT_EQ(store.EmployeeAccounts().size(), 4);
    EXPECT_TRUE(store.EmployeeAccounts().contains(u("40817810000000000003")));

    // A value too long for its column: nothing of the batch stays.
    EXPECT_THROW(store.InsertEmployees({{u("Иванов"), u("Иван"), u("Иванович"), QString(), u("1")},
                                        {QString(51, 'x'), u("Иван"), u("Иванович"), QString(), u("2")}}),
                 DataStoreError);
    EXPECT_EQ(store.EmployeeAccounts().size(), 4);

    addEmployee(store.BookName(), "Старый");
    TTableView& z = store.Zarplata();
    z.Insert();
    z.SetValue(u("Фамилия"), u("Старый"));
    z.Post();
    TPayrollRec r;
    r.surname = u("Новый");
    r.amount = 1500.5;
    r.account = u("40817810000000000005");
    TPayrollRec tooLong;
    tooLong.surname = QString(51, 'x');
    EXPECT_THROW(store.ReplacePayroll({r, tooLong}), DataStoreError);
    EXPECT_EQ(surnames(z), QStringList({u("Старый")}));  // the old list is kept whole
    store.ReplacePayroll({r});
    store.Close();
    store.Open();
    ASSERT_EQ(store.Zarplata().RecordCount(), 1);
    EXPECT_EQ(store.Zarplata().Text(u("Фамилия")), u("Новый"));
    EXPECT_DOUBLE_EQ(store.Zarplata().Number(u("Сумма")), 1500.5);
    EXPECT_TRUE(store.Zarplata().Value(u("№ п/п")).isNull());  // as a view leaves a field it never set
    EXPECT_EQ(store.EmployeeAccounts().size(), 5);
}
