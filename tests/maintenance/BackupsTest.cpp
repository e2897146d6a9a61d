/*
 * Checks how backups are named, dated, counted, listed and put in place of the working file. The
 * naming and sorting tests use fixed values alone; the listing and replacing tests work on small
 * files in a temporary folder. The time text ties the parts together, since a list entry carries
 * its time as text and sorting has to read it back.
 */
#include "maintenance/Backups.h"
#include "platform/Text.h"
#include "support/QtPrint.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The file is opened because setFileTime needs an open handle. A failed assertion leaves just this
// helper, not the calling test.
void touchAt(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

}  // namespace

// Day comes first and each part has two digits: 26 December 2026 at 9:05:07 gives d261226_t090507.
TEST(BackupNames, DayMonthYearAndTimeWithoutColons) {
    struct Case {
        QDateTime at;
        const char* name;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 26), QTime(9, 5, 7)), "baza_d261226_t090507.mdb"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)), "baza_d050324_t000000.mdb"},
        {QDateTime(QDate(2009, 1, 31), QTime(23, 59, 59)), "baza_d310109_t235959.mdb"},
    };
    for (const Case& c : cases) EXPECT_EQ(backupFileName(c.at), u(c.name));
}

TEST(BackupNames, TimeTextRoundTripsAndUnreadableTextSortsLast) {
    const QDateTime t(QDate(2026, 12, 26), QTime(9, 5, 7));
    EXPECT_EQ(backupTimeText(t), u("26.12.2026 9:05:07"));
    EXPECT_EQ(parseBackupTimeText(backupTimeText(t)), t);
    // An invalid time still gets a readable text, the zero date, and not an empty string.
    EXPECT_EQ(backupTimeText(QDateTime()), u("30.12.1899 0:00:00"));
    // Unreadable text becomes a date earlier even than that zero date, so it ends up last in
    // newest-first order.
    EXPECT_EQ(parseBackupTimeText(u("вчера")), QDateTime(QDate(1799, 1, 1), QTime(0, 0)));

    // The unreadable entry starts at the front, so the sort has to move it to pass.
    QList<BackupEntry> list = {
        {"a.mdb", "вчера"}, {"b.mdb", "01.01.2020 0:00:00"}, {"c.mdb", "02.01.2020 0:00:00"}};
    sortNewestFirst(list);
    EXPECT_EQ(list[0].name, "c.mdb");
    EXPECT_EQ(list[1].name, "b.mdb");
    EXPECT_EQ(list[2].name, "a.mdb");
}

// Whole numbers from zero up are accepted, with spaces around them allowed. Anything else throws,
// and the message must contain the text rezerv.
TEST(BackupNames, NumberKept) {
    EXPECT_EQ(backupsToKeep("10"), 10);
    EXPECT_EQ(backupsToKeep(" 3 "), 3);
    EXPECT_EQ(backupsToKeep("0"), 0);
    for (const char* bad : {"", "abc", "5 копий", "2.5", "-1"}) {
        try {
            backupsToKeep(u(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("rezerv")) << e.what();
        }
    }
}

TEST(BackupList, MdbFilesOfTheFolderNewestFirst) {
    TestFolder dir;
    // Times are set explicitly from a fixed base, as files written within one moment could not be
    // told apart by age.
    const QDateTime base(QDate(2024, 1, 10), QTime(12, 0, 0));
    dir.write("old.mdb", "x");
    dir.write("new.mdb", "x");
    dir.write("middle.MDB", "x");
    dir.write(".hidden.mdb", "x");
    dir.write("notes.txt", "x");
    // A folder with a matching name must stay out of the list, like the text file; the hidden file
    // and the upper-case extension must be in it.
    QDir().mkdir(dir.path("folder.mdb"));
    touchAt(dir.path("old.mdb"), base.addDays(-3));
    touchAt(dir.path("middle.MDB"), base.addDays(-2));
    touchAt(dir.path(".hidden.mdb"), base.addDays(-1));
    touchAt(dir.path("new.mdb"), base);

    const QList<BackupEntry> list = listBackups(dir.dir());
    QStringList names;
    for (const BackupEntry& e : list) names << e.name;
    EXPECT_EQ(names, (QStringList{"new.mdb", ".hidden.mdb", "middle.MDB", "old.mdb"}));
    EXPECT_EQ(list[0].timeText, u("10.01.2024 12:00:00"));
}

TEST(ReplaceFile, OneRenameOverTheOldFile) {
    TestFolder dir;
    dir.write("baza2.mdb", "new");
    dir.write("baza.mdb", "old");
    // Flushed before the rename, so the new contents are on disk by the time they take over the
    // old name.
    EXPECT_EQ(syncFileToDisk(dir.path("baza2.mdb")), QString());
    EXPECT_EQ(replaceFile(dir.path("baza2.mdb"), dir.path("baza.mdb")), QString());
    EXPECT_EQ(dir.read("baza.mdb"), "new");
    // The source name is gone, which shows a move and not a copy.
    EXPECT_FALSE(dir.exists("baza2.mdb"));

    // A failed replace leaves both files as they were.
    EXPECT_NE(replaceFile(dir.path("missing.mdb"), dir.path("baza.mdb")), QString());
    EXPECT_EQ(dir.read("baza.mdb"), "new");
}
