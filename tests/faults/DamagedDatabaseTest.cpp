// baza.mdb as a power cut or a stray file leaves it. A damaged database is never written: the
// clerk restores the newest backup (the damaged file kept beside under a dated name), browses it
// read-only, or ends; what is not a database file at all is refused without a hang.
#include "app/TForm1.h"
#include "maintenance/DatabaseRecovery.h"
#include "platform/Text.h"
#include "store/SqliteErrors.h"
#include "store/TDataStore.h"
#include "support/FileSnapshot.h"
#include "support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// A sound database of n employees at path.
void makeDatabase(const QString& path, int n, const char* surname = "Петров") {
    TDataStore s(path);
    s.Open();
    TTableView& v = s.BookName();
    v.BeginBatch();
    for (int i = 0; i < n; ++i) {
        v.Insert();
        v.SetValue(u("Фамилия"), u(surname) + QString::number(i));
        v.SetValue(u("Имя"), u("Иван"));
        v.SetValue(u("Отчество"), u("Иванович"));
        v.SetValue(u("Примечание"), QString(40, 'n'));
        v.SetValue(u("Номер счёта"), QString("408178100%1").arg(i, 11, 10, QChar('0')));
        v.Post();
    }
    v.EndBatch();
}

// Garbage over the page header of a table page in the middle: the file still opens, the
// engine's check fails.
void damage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / 4096;
    ASSERT_GT(pages, 4);
    ASSERT_TRUE(f.seek((pages / 2) * 4096));
    f.write(QByteArray(64, '\x5a'));
}

void dated(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

QStringList folderEntries(const TestFolder& t) {
    return QDir(t.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name);
}

}  // namespace

TEST(DamagedDatabase, TheEnginesCheckFindsTheDamage) {
    TestFolder t;
    makeDatabase(t.path("baza.mdb"), 600);
    EXPECT_EQ(TDataStore::CheckFile(t.path("baza.mdb")), "");
    damage(t.path("baza.mdb"));
    EXPECT_NE(TDataStore::CheckFile(t.path("baza.mdb")), "");
    const QByteArray before = t.read("baza.mdb");
    TDataStore s(t.path("baza.mdb"));
    try {
        s.Open();
        FAIL() << "a damaged database opened for writing";
    } catch (const DataStoreDamaged& e) {
        EXPECT_EQ(e.message(),
                  u("Файл базы данных baza.mdb повреждён: проверка нашла в нём ошибки. Программа "
                    "ничего в него не записала."));
        EXPECT_FALSE(e.detail().isEmpty());
    }
    EXPECT_EQ(t.read("baza.mdb"), before);
}

// Damage on no page of the tables' rows (here the list of free pages, which reading the tables
// never touches) is found all the same, and nothing is written first: a file of the older journal
// kind keeps even its journal kind, and no journal is left beside it.
TEST(DamagedDatabase, DamageTheTablesDoNotReachIsFoundBeforeAnythingIsWritten) {
    TestFolder t;
    makeDatabase(t.path("baza.mdb"), 600);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t.path("baza.mdb").toUtf8().constData(), &db), SQLITE_OK);
        for (const char* sql : {"PRAGMA journal_mode=DELETE", "DELETE FROM \"Список\" WHERE \"key 1\" > 100"})
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    {
        QFile f(t.path("baza.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(100);
        ASSERT_EQ(header.at(18), 1);  // a rollback journal
        const auto at = [&](int i) { return quint32(quint8(header.at(i))); };
        const quint32 trunk = at(32) << 24 | at(33) << 16 | at(34) << 8 | at(35);  // first free-list page
        ASSERT_GT(trunk, 0u);
        ASSERT_TRUE(f.seek(qint64(trunk - 1) * 4096 + 4));  // its count of free pages, far past the page
        f.write(QByteArray("\x00\xff\xff\xff", 4));
    }
    {
        TDataStore browsing(t.path("baza.mdb"));
        browsing.Open(TDataStore::OpenMode::ReadOnly);
        ASSERT_EQ(browsing.BookName().RecordCount(), 100);  // every row reads
        EXPECT_EQ(browsing.BookName().ReadProblem(), "");
    }
    ASSERT_NE(TDataStore::CheckFile(t.path("baza.mdb")), "");
    const QByteArray before = t.read("baza.mdb");
    const QStringList entries = folderEntries(t);
    TDataStore s(t.path("baza.mdb"));
    EXPECT_THROW(s.Open(), DataStoreDamaged);
    EXPECT_FALSE(s.Connected());
    EXPECT_EQ(t.read("baza.mdb"), before);
    EXPECT_EQ(folderEntries(t), entries);
}

// Yes: the newest backup is checked, the damaged file moves aside under a dated name, the backup
// takes its place and the program starts on it.
TEST(DamagedDatabase, YesRestoresTheNewestBackupAndKeepsTheDamagedFile) {
    ProgramFixture fx;
    QDir().mkpath(fx.folder.path("BACKUP"));
    makeDatabase(fx.folder.path("BACKUP/baza_d010324_t080000.mdb"), 5, "Старый");
    makeDatabase(fx.folder.path("BACKUP/baza_d040324_t170000.mdb"), 7, "Новый");
    dated(fx.folder.path("BACKUP/baza_d010324_t080000.mdb"), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    dated(fx.folder.path("BACKUP/baza_d040324_t170000.mdb"), QDateTime(QDate(2024, 3, 4), QTime(17, 0)));
    makeDatabase(fx.folder.path("baza.mdb"), 600);
    damage(fx.folder.path("baza.mdb"));
    const QByteArray damaged = fx.folder.read("baza.mdb");
    fx.prompter().answer(Yes);
    fx.prompter().answer(Ok);  // told where the base came from
    fx.start();
    ASSERT_EQ(fx.prompter().records().size(), 2) << fx.prompter().texts().join("\n").toStdString();
    const PromptRecord& q = fx.prompter().records()[0];
    EXPECT_EQ(q.caption, u("База данных повреждена"));
    EXPECT_EQ(q.buttons, Yes | No);
    EXPECT_TRUE(
        q.text.startsWith(u("Файл базы данных baza.mdb повреждён: проверка нашла в нём ошибки. "
                            "Программа ничего в него не записала.\r\rВосстановить базу из самой новой "
                            "резервной копии baza_d040324_t170000.mdb от 04.03.2024 17:00:00?\r"
                            "Повреждённый файл будет сохранён рядом под именем "
                            "baza_damaged_d050324_t090507.mdb (он не удаляется).\r\rПодробности (SQLite): ")))
        << q.text.toStdString();
    EXPECT_EQ(
        fx.prompter().records()[1].text,
        u("База данных baza.mdb восстановлена из резервной копии baza_d040324_t170000.mdb от "
          "04.03.2024 17:00:00.\rПовреждённый файл сохранён под именем baza_damaged_d050324_t090507.mdb."));
    EXPECT_EQ(fx.folder.read("baza_damaged_d050324_t090507.mdb"), damaged);
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 7);
    EXPECT_FALSE(fx.f1().store().ReadOnly());
    fx.stop();
    EXPECT_EQ(TDataStore::CheckFile(fx.folder.path("baza.mdb")), "");
}

// No, then read-only: every change is refused with a message; the file stays byte for byte.
TEST(DamagedDatabase, ReadOnlyBrowsesAndRefusesEveryChange) {
    ProgramFixture fx;
    makeDatabase(fx.folder.path("baza.mdb"), 600);
    {
        TDataStore s(fx.folder.path("baza.mdb"));
        s.Open();
        TTableView& z = s.Zarplata();
        z.Insert();
        z.SetValue(u("Фамилия"), u("Петров"));
        z.SetValue(u("Сумма"), 100.0);
        z.SetValue(u("№ п/п"), u("7"));  // renumbering would write it
        z.Post();
    }
    damage(fx.folder.path("baza.mdb"));
    const QByteArray before = fx.folder.read("baza.mdb");
    fx.prompter().answer(Yes);  // no backup: read-only is the one question
    fx.prompter().answer(Ok);
    fx.start();
    // The question, then what could not be read of the damaged table.
    ASSERT_EQ(fx.prompter().records().size(), 2) << fx.prompter().texts().join("\n").toStdString();
    EXPECT_TRUE(
        fx.prompter().records()[1].text.startsWith(u("Таблица «Список» прочитана не полностью: показаны")))
        << fx.prompter().records()[1].text.toStdString();
    EXPECT_GT(fx.f1().BookName().RecordCount(), 0);
    EXPECT_LT(fx.f1().BookName().RecordCount(), 600);
    EXPECT_EQ(fx.f1().Zarplata().RecordCount(), 1);
    const PromptRecord& q = fx.prompter().records()[0];
    EXPECT_EQ(q.buttons, Yes | No);
    EXPECT_TRUE(q.text.contains(u("Резервных копий в папке"))) << q.text.toStdString();
    EXPECT_TRUE(q.text.contains(u("«Да» — открыть только для чтения, «Нет» — завершить работу программы.")));
    EXPECT_TRUE(fx.f1().store().ReadOnly());
    EXPECT_TRUE(fx.f1().windowTitle().endsWith(u(" (только чтение: база данных повреждена)")));
    fx.prompter().clear();
    fx.f1().Edit1->setText(u("Сидоров"));
    fx.f1().Edit2->setText(u("Сидор"));
    fx.f1().Edit3->setText(u("Сидорович"));
    fx.f1().Edit4->setText("40817810000000000999");
    fx.prompter().answer(Ok);
    fx.find<QPushButton>("BitBtn7")->click();
    ASSERT_EQ(fx.prompter().records().size(), 1) << fx.prompter().texts().join("\n").toStdString();
    EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(
        u("База данных baza.mdb открыта только для чтения: изменение не сохранено.")))
        << fx.prompter().texts().join("\n").toStdString();
    // The refused change leaves the views as they were, and the next one is refused the same way.
    const int shown = fx.f1().BookName().RecordCount();
    EXPECT_FALSE(fx.f1().BookName().Editing());
    fx.prompter().clear();
    fx.prompter().answer(Yes);
    fx.prompter().answer(Ok);
    fx.f1().N5->trigger();  // "Удалить всех" on the payroll
    ASSERT_EQ(fx.prompter().records().size(), 2) << fx.prompter().texts().join("\n").toStdString();
    EXPECT_TRUE(fx.prompter().records()[1].text.startsWith(
        u("База данных baza.mdb открыта только для чтения: изменение не сохранено.")))
        << fx.prompter().records()[1].text.toStdString();
    EXPECT_EQ(fx.f1().BookName().RecordCount(), shown);
    EXPECT_EQ(fx.f1().Zarplata().RecordCount(), 1);
    fx.stop();
    EXPECT_EQ(fx.folder.read("baza.mdb"), before);
}

// No to every question ends the run; a backup that is damaged too is never put in place.
TEST(DamagedDatabase, EndingOrADamagedBackupLeavesEverythingAsItWas) {
    ProgramFixture fx;
    QDir().mkpath(fx.folder.path("BACKUP"));
    makeDatabase(fx.folder.path("BACKUP/baza_d040324_t170000.mdb"), 600);
    damage(fx.folder.path("BACKUP/baza_d040324_t170000.mdb"));
    makeDatabase(fx.folder.path("baza.mdb"), 600);
    damage(fx.folder.path("baza.mdb"));
    const QStringList entries = folderEntries(fx.folder);
    const QByteArray before = fx.folder.read("baza.mdb");
    const QByteArray backup = fx.folder.read("BACKUP/baza_d040324_t170000.mdb");

    fx.prompter().answer(Yes);  // restore: the backup is damaged too
    fx.prompter().answer(No);   // then end
    EXPECT_THROW(fx.start(), StartAbandoned);
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_TRUE(fx.prompter().records()[1].text.startsWith(
        u("Не удалось восстановить базу данных baza.mdb из резервной копии: резервная копия "
          "baza_d040324_t170000.mdb тоже повреждена")))
        << fx.prompter().records()[1].text.toStdString();
    EXPECT_EQ(folderEntries(fx.folder), entries);
    EXPECT_EQ(fx.folder.read("baza.mdb"), before);
    EXPECT_EQ(fx.folder.read("BACKUP/baza_d040324_t170000.mdb"), backup);

    fx.prompter().clear();
    fx.prompter().answer(No);  // no restore
    fx.prompter().answer(No);  // no read-only
    EXPECT_THROW(fx.start(), StartAbandoned);
    EXPECT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(folderEntries(fx.folder), entries);
    EXPECT_EQ(fx.folder.read("baza.mdb"), before);
}

// What is not a regular file is refused before the engine opens it: never a hang.
TEST(DamagedDatabase, NotARegularFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const TestFolder&)> make;
        const char* told;
    };
    const Case cases[] = {
        {"FIFO",
         [](const TestFolder& t) { ::mkfifo(QFile::encodeName(t.path("baza.mdb")).constData(), 0600); },
         "Не удаётся открыть базу данных baza.mdb: это канал (FIFO), а не обычный файл."},
        {"folder", [](const TestFolder& t) { QDir().mkpath(t.path("baza.mdb")); },
         "Не удаётся открыть базу данных baza.mdb: это папка, а не файл."},
        {"link to /dev/zero", [](const TestFolder& t) { QFile::link("/dev/zero", t.path("baza.mdb")); },
         "Не удаётся открыть базу данных baza.mdb: это устройство, а не обычный файл."},
        {"link to nothing", [](const TestFolder& t) { QFile::link(t.path("gone.mdb"), t.path("baza.mdb")); },
         "Не удаётся открыть базу данных baza.mdb: файл не найден."},
        {"text file", [](const TestFolder& t) { t.write("baza.mdb", "Standard Jet DB"); },
         "Файл baza.mdb не является базой данных программы или повреждён."},
    };
    for (const Case& c : cases) {
        ProgramFixture fx;
        c.make(fx.folder);
        const QByteArray before = snapshotOf(fx.folder.path("baza.mdb"));
        try {
            fx.start();
            ADD_FAILURE() << c.what << " opened";
        } catch (const DataStoreError& e) {
            EXPECT_EQ(e.message(), u(c.told) + u("\rФайл оставлен без изменений.")) << c.what;
        }
        EXPECT_EQ(snapshotOf(fx.folder.path("baza.mdb")), before) << c.what;
    }
}

// Every failure of the engine the clerk can see names the file and says what happened in
// Russian; the engine's code and words come last, on their own line.
TEST(DamagedDatabase, EngineErrorsAreToldInRussianWithTheFileName) {
    struct Case {
        int rc;
        const char* head;
    };
    const Case cases[] = {
        {SQLITE_CORRUPT, "Файл базы данных baza.mdb повреждён."},
        {SQLITE_NOTADB, "Файл baza.mdb не является базой данных или повреждён."},
        {SQLITE_FULL, "Не удалось записать в базу данных baza.mdb: на диске нет места."},
        {SQLITE_READONLY, "База данных baza.mdb открыта только для чтения: изменение не сохранено."},
        {SQLITE_IOERR_WRITE, "Ошибка чтения или записи файла базы данных baza.mdb (ошибка ввода-вывода)."},
        {SQLITE_CANTOPEN, "Не удаётся открыть базу данных baza.mdb."},
        {SQLITE_BUSY, "База данных baza.mdb занята другой программой."},
    };
    for (const Case& c : cases) {
        const QString text = sqliteErrorText("baza.mdb", c.rc, "engine words");
        EXPECT_EQ(text, u(c.head) + u("\rКод ошибки SQLite: %1 (engine words)").arg(c.rc)) << c.rc;
    }

    // A full disk, as the engine reports it through a table view.
    TestFolder t;
    TDataStore s(t.path("baza.mdb"));
    s.Open();
    s.LimitPages(3);
    TTableView& v = s.BookName();
    try {
        for (int i = 0; i < 1000; ++i) {
            v.Insert();
            v.SetValue(u("Фамилия"), QString(50, QChar(0x416)));
            v.Post();
        }
        FAIL() << "the page limit never hit";
    } catch (const DataStoreError& e) {
        EXPECT_TRUE(
            e.message().startsWith(u("Не удалось записать в базу данных baza.mdb: на диске нет места.\r"
                                     "Код ошибки SQLite: 13")))
            << e.message().toStdString();
    }
}
