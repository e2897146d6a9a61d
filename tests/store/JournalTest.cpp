// baza.mdb keeps its latest commits in a write-ahead journal beside it (baza.mdb-wal). What was
// committed is in the files a killed program leaves; a copy of the file alone (a backup) and a
// compacted file hold every row; connections that write nothing leave the folder as they found it.
#include "platform/Text.h"
#include "store/TDataStore.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace zorvik;
using zorvik::test::TestFolder;

namespace {

void addEmployees(TTableView& v, int n, const char* surname = "Петров") {
    for (int i = 0; i < n; ++i) {
        v.Insert();
        v.SetValue(u("Фамилия"), u(surname) + QString::number(i));
        v.SetValue(u("Номер счёта"), QString("408178100%1").arg(i, 11, 10, QChar('0')));
        v.Post();
    }
}

QStringList entries(const TestFolder& t) {
    return QDir(t.dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The files a program killed now would leave: the database and its journal, as they are on disk.
void leftByAKill(const TestFolder& from, const TestFolder& to) {
    for (const char* f : {"baza.mdb", "baza.mdb-wal"})
        if (from.exists(f)) to.write(f, from.read(f));
}

int employeesIn(const QString& path) {
    TDataStore s(path);
    s.Open();
    return s.BookName().RecordCount();
}

// Byte 18 of the file's header: 1 for a rollback journal, 2 for a write-ahead one.
int journalKind(const TestFolder& t) { return t.read("baza.mdb").at(18); }

}  // namespace

TEST(Journal, WhatWasCommittedSurvivesAKillAndABatchInProgressDoesNot) {
    TestFolder t, killed;
    TDataStore s(t.path("baza.mdb"));
    s.Open();
    addEmployees(s.BookName(), 3);
    s.BookName().BeginBatch();
    addEmployees(s.BookName(), 2, "Сидоров");
    leftByAKill(t, killed);
    s.BookName().EndBatch();
    EXPECT_TRUE(killed.exists("baza.mdb-wal"));
    EXPECT_EQ(employeesIn(killed.path("baza.mdb")), 3);
    EXPECT_EQ(entries(killed), QStringList{"baza.mdb"});  // the journal went into the file
    EXPECT_EQ(employeesIn(killed.path("baza.mdb")), 3);
}

// A database written with a rollback journal (an earlier version) opens with its rows and goes on
// with the write-ahead journal.
TEST(Journal, ADatabaseWithARollbackJournalOpensAndMovesToTheWriteAheadOne) {
    TestFolder t;
    {
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        addEmployees(s.BookName(), 3);
    }
    sqlite3* db = nullptr;
    sqlite3_open(t.path("baza.mdb").toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(journalKind(t), 1);
    {
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        EXPECT_EQ(s.BookName().RecordCount(), 3);
        addEmployees(s.BookName(), 1, "Сидоров");
    }
    EXPECT_EQ(journalKind(t), 2);
    EXPECT_EQ(entries(t), QStringList{"baza.mdb"});
    EXPECT_EQ(employeesIn(t.path("baza.mdb")), 4);
}

// A backup is taken while the store is open, the latest rows still in the journal.
TEST(Journal, ABackupHoldsEveryCommittedRowAndReplacesNothing) {
    TestFolder t;
    TDataStore s(t.path("baza.mdb"));
    s.Open();
    addEmployees(s.BookName(), 5);
    ASSERT_TRUE(t.exists("baza.mdb-wal"));
    EXPECT_EQ(s.BackupTo(t.path("copy.mdb")), QString());
    EXPECT_EQ(s.BackupTo(t.path("copy.mdb")), u("файл уже существует"));
    EXPECT_EQ(entries(t), QStringList({"baza.mdb", "baza.mdb-wal", "copy.mdb"}));  // no temporary left
    EXPECT_EQ(TDataStore::CheckFile(t.path("copy.mdb")), QString());
    EXPECT_EQ(employeesIn(t.path("copy.mdb")), 5);
    addEmployees(s.BookName(), 1, "Сидоров");  // the store works on
    s.Close();
    EXPECT_EQ(employeesIn(t.path("baza.mdb")), 6);
    EXPECT_THROW(s.BackupTo(t.path("closed.mdb")), DataStoreError);
}

TEST(Journal, CompactionTakesTheRowsOfAJournalLeftBeside) {
    TestFolder t, killed;
    TDataStore s(t.path("baza.mdb"));
    s.Open();
    addEmployees(s.BookName(), 4);
    leftByAKill(t, killed);
    ASSERT_TRUE(killed.exists("baza.mdb-wal"));
    EXPECT_EQ(TDataStore::CompactFile(killed.path("baza.mdb"), killed.path("compact.mdb")), QString());
    EXPECT_EQ(entries(killed), QStringList({"baza.mdb", "compact.mdb"}));
    EXPECT_EQ(employeesIn(killed.path("compact.mdb")), 4);
}

// The quick check, read-only browsing and a damaged file refused: each sees the journal a killed
// run left, and afterwards every file is as it was, with none added beside them.
TEST(Journal, ConnectionsThatWriteNothingLeaveEveryFileAsItWas) {
    struct Case {
        const char* what;
        bool killed;  // a journal left beside the file
        bool damaged;
        std::function<void(const QString&)> run;
    };
    auto check = [](const QString& path) { EXPECT_EQ(TDataStore::CheckFile(path), QString()); };
    auto browse = [](const QString& path) {
        TDataStore s(path);
        s.Open(TDataStore::OpenMode::ReadOnly);
        EXPECT_EQ(s.BookName().RecordCount(), 601);
    };
    auto refuse = [](const QString& path) {
        TDataStore s(path);
        EXPECT_THROW(s.Open(), DataStoreDamaged);
    };
    const Case cases[] = {
        {"check, closed file", false, false, check},   {"check, journal beside", true, false, check},
        {"browse, closed file", false, false, browse}, {"browse, journal beside", true, false, browse},
        {"damaged, closed file", false, true, refuse}, {"damaged, journal beside", true, true, refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder t, left;
        {
            TDataStore s(t.path("baza.mdb"));
            s.Open();
            addEmployees(s.BookName(), 600);
        }
        TDataStore s(t.path("baza.mdb"));
        s.Open();
        addEmployees(s.BookName(), 1, "Сидоров");
        leftByAKill(t, left);
        s.Close();
        if (c.killed) {
            ASSERT_TRUE(left.exists("baza.mdb-wal"));
        } else {
            QFile::remove(left.path("baza.mdb-wal"));
            left.write("baza.mdb", t.read("baza.mdb"));
        }
        if (c.damaged) {
            // Garbage over a table page in the middle, one the journal does not hold.
            QFile f(left.path("baza.mdb"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek((f.size() / 4096 / 2) * 4096));
            f.write(QByteArray(64, '\x5a'));
        }
        const QStringList before = entries(left);
        QList<QByteArray> bytes;
        for (const QString& f : before) bytes << left.read(f);
        c.run(left.path("baza.mdb"));
        EXPECT_EQ(entries(left), before);
        for (int i = 0; i < before.size() && i < bytes.size(); ++i)
            EXPECT_EQ(left.read(before[i]), bytes[i]) << before[i].toStdString();
    }
}
