// The program's folders as real offices have them: stray pipes and links, files without a date,
// leftovers of an interrupted run. Nothing hangs, nothing of the clerk's is moved or removed.
#include "app/Archive.h"
#include "import/ImportFile.h"
#include "import/ImportTable.h"
#include "listfiles/BankListFile.h"
#include "lists_window/ListFiles.h"
#include "platform/Text.h"
#include "signing/ListSignatures.h"
#include "support/BankListSamples.h"
#include "support/FileSnapshot.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

void dated(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// A list of one employee under the payment order number, dated 01.02.2024, its folder made.
void oneEmployeeList(const QString& path, const QString& orderNumber) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    BankListHeader h = sampleBankListHeader();
    h.paymentOrderNumber = orderNumber;
    h.paymentOrderDate = "01.02.2024";
    writeBankList(path, h, {{"1", "40817810000000000001", u("Ли"), u("Ян"), u("Ли"), 10}});
}

// A folder of list files with strays among them: a list of 2023, a broken link, a file dated
// 1970 (a copy that lost its date), a FIFO.
void strays(const TestFolder& t, const QString& folder) {
    QDir().mkpath(t.path(folder));
    t.write(folder + "/f0001001.dbf", "list of 2023");
    dated(t.path(folder + "/f0001001.dbf"), QDateTime(QDate(2023, 12, 20), QTime(10, 0)));
    QFile::link(t.path("nowhere.dbf"), t.path(folder + "/f0001002.dbf"));
    t.write(folder + "/f0001003.dbf", "no date");
    dated(t.path(folder + "/f0001003.dbf"), QDateTime::fromSecsSinceEpoch(0));
    makeFifo(t.path(folder + "/f0001004.dbf"));
}

}  // namespace

TEST(HostileFolders, ArchivingMovesOnlyDatedListsAndLeavesStraysWhereTheyAre) {
    for (const char* where : {"ZELVO", "ARCHIV"}) {
        TestFolder t;
        const ProgramFolder folder(t.dir());
        strays(t, where);
        QStringList before;
        for (const char* n : {"f0001002.dbf", "f0001003.dbf", "f0001004.dbf"})
            before << snapshotOf(t.path(QString(where) + "/" + n));
        if (QString(where) == "ZELVO")
            archivePastYears(folder, QDate(2024, 3, 5));
        else
            sweepArchive(folder);
        EXPECT_EQ(t.read("ARCHIV/2023/f0001001.dbf"), "list of 2023") << where;
        QStringList after;
        for (const char* n : {"f0001002.dbf", "f0001003.dbf", "f0001004.dbf"})
            after << snapshotOf(t.path(QString(where) + "/" + n));
        EXPECT_EQ(after, before) << where;
        EXPECT_EQ(QDir(t.path("ARCHIV")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"2023"}))
            << where;
    }
}

// A FIFO or a folder among the list files gets its row and a message naming it; the window's
// filling never waits on it, and the other files are read.
TEST(HostileFolders, TheListsWindowNamesAStrayAndReadsTheRest) {
    TestFolder t;
    oneEmployeeList(t.path("ZELVO/f0001001.dbf"), "5");
    makeFifo(t.path("ZELVO/f0001002.dbf"));
    QStringList errors;
    const std::vector<TListFileInfo> rows =
        readListFolder(t.path("ZELVO/"), [&](const EDBFError& e) { errors << e.message(); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].orderNumber, "5");
    EXPECT_EQ(rows[1].fileName, "f0001002.dbf");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(
        errors[0],
        u("Open: Файл %1 не открыт: это канал (FIFO), а не обычный файл").arg(t.path("ZELVO/f0001002.dbf")));
}

// Only our own temporaries' names go, and only regular files with them.
TEST(HostileFolders, LeftoversAreOurTemporariesOnly) {
    struct Case {
        const char* path;
        bool ours;
    };
    const Case cases[] = {
        {"ZELVO/.~f1234001-AbC123.dbf", true},
        {"ZELVO/.~probe-x1Y2z3", true},
        {"ARCHIV/.~f1234001-AbC123.dbf", true},
        {"ARCHIV/2023/.~f1234001-AbC123.pdf", true},
        {".~baza-restore-q1w2e3.mdb", true},
        {"zelvo.ini.Ab12Cd", true},
        {"BACKUP/baza_d010324_t080000.mdb.Ab12Cd", true},
        {"BACKUP/.~baza_d010324_t080000-Ab12Cd.part", true},
        {"ZELVO/.~notes.dbf", false},
        {"ZELVO/f1234001.dbf", false},
        {"ZELVO/.~f1234001-AbC12.dbf", false},
        {"ZELVO/~f1234001-AbC123.dbf", false},
        {"baza.mdb-journal", false},
        {"baza.mdb-wal", false},
        {"zelvo.ini.lock", false},
        {"BACKUP/baza_d010324_t080000.mdb", false},
        {"ARCHIV/old/.~f1234001-AbC123.dbf", false},
    };
    TestFolder t;
    for (const Case& c : cases) t.write(c.path, "x");
    QDir().mkpath(t.path("ZELVO"));
    makeFifo(t.path("ZELVO/.~f9999001-AbC123.dbf"));  // our name, but not a file we made
    QFile::link(t.path("baza.mdb"), t.path("ZELVO/.~f9999002-AbC123.dbf"));
    int expected = 0;
    for (const Case& c : cases) expected += c.ours;
    EXPECT_EQ(removeLeftovers(ProgramFolder(t.dir())), expected);
    for (const Case& c : cases) EXPECT_EQ(t.exists(c.path), !c.ours) << c.path;
    EXPECT_NE(snapshotOf(t.path("ZELVO/.~f9999001-AbC123.dbf")), "missing");
    EXPECT_NE(snapshotOf(t.path("ZELVO/.~f9999002-AbC123.dbf")), "missing");
}

// An import file or a list to read signatures from that is a FIFO or a device is refused with
// its name, at once.
TEST(HostileFolders, ImportAndSignatureFilesMustBeRegularFiles) {
    TestFolder t;
    makeFifo(t.path("list.s01"));
    QFile::link("/dev/zero", t.path("zero.dbf"));
    for (const char* name : {"list.s01", "zero.dbf"}) {
        const char* what = QString(name) == "list.s01" ? "это канал (FIFO), а не обычный файл"
                                                       : "это устройство, а не обычный файл";
        try {
            readImportFile(t.path(name));
            ADD_FAILURE() << name;
        } catch (const ImportError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      u("Не удалось прочитать файл «%1».\nФайл не открывается: %2.").arg(name, u(what)));
        }
        try {
            readSignatureTail(t.path(name));
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), u("Не удалось прочитать файл %1:\r%2").arg(name, u(what)));
        }
    }
}

// A list file whose name is not valid UTF-8 (a CP1251 name copied from an old machine) is listed
// with a replacement character, read, and sent to the archive, back and deleted on its real name.
TEST(HostileFolders, AListWithAnUndecodableNameIsListedAndEveryCommandReachesIt) {
    TestFolder t;
    const ProgramFolder folder(t.dir());
    oneEmployeeList(t.path("ZELVO/plain.dbf"), "9");
    const QByteArray real = QFile::encodeName(t.path("ZELVO/")) +
                            "\xcf\xf0\xe8\xec\xe5\xf0"
                            "001.dbf";
    ASSERT_EQ(::rename(QFile::encodeName(t.path("ZELVO/plain.dbf")).constData(), real.constData()), 0);
    auto present = [](const QByteArray& path) {
        struct stat st;
        return ::lstat(path.constData(), &st) == 0;
    };

    const std::vector<TListFileInfo> rows = readListFolder(
        folder.lists(), [](const EDBFError& e) { ADD_FAILURE() << e.message().toStdString(); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fileName, QString(6, QChar(0xFFFD)) + "001.dbf");
    EXPECT_EQ(rows[0].listNumber, "001");
    EXPECT_EQ(rows[0].orderNumber, "9");
    EXPECT_EQ(readListForPayroll(rows[0].path).rows.size(), 1u);

    sendToArchive(folder, rows[0].fileName);
    const QByteArray archived = QFile::encodeName(t.path("ARCHIV/")) + real.mid(real.lastIndexOf('/') + 1);
    EXPECT_TRUE(present(archived));
    EXPECT_FALSE(present(real));
    extractFromArchive(folder, {folder.archive() + rows[0].fileName});
    EXPECT_TRUE(present(real));
    EXPECT_TRUE(deleteListFile(folder, rows[0].fileName));
    EXPECT_FALSE(present(real));
}
