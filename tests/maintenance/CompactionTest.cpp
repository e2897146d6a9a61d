/*
 * Runs the database compaction command of the main form on real files in the fixture's folder and
 * checks the files, the messages and the reopened tables. The path under test is: copy baza.mdb
 * into BACKUP, prune old copies to the "rezerv" setting, write a compacted baza2.mdb, show the
 * result, put the new file in place and reopen the store. The tests break in at different points
 * of that path: a bad setting, a name already taken, a blocked scratch file. The last one drives
 * the hidden backup buttons, which do the backup and pruning steps on their own.
 */
#include "maintenance/Backups.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

const QString kDone = QString::fromUtf8("БД сжата успешно");
const QString kFailed = QString::fromUtf8("Ошибка сжатия");

// The fixture's clock stands at 05.03.2024 09:05:07.
const QString kNewBackup = "baza_d050324_t090507.mdb";

class Compaction : public ::testing::Test {
protected:
    // The test framework builds a new object for each test, so every test starts the program anew
    // in its own fixture.
    void SetUp() override { fx.start(); }

    QString backupPath(const QString& name) const { return fx.folder.path("BACKUP/" + name); }

    // count old backups with distinct last-write times, "old_00" the oldest.
    QStringList makeOldBackups(int count) {
        QStringList names;
        // Real time and not the fixture's clock, because these are file times. With count 3 the
        // files are 4, 3 and 2 days old, so the newest still lies well in the past.
        const QDateTime base = QDateTime::currentDateTime().addDays(-count - 1);
        for (int i = 0; i < count; ++i) {
            const QString name = QString("old_%1.mdb").arg(i, 2, 10, QChar('0'));
            QFile f(backupPath(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old backup");
            f.flush();  // a later flush would stamp the file with the current time
            EXPECT_TRUE(f.setFileTime(base.addDays(i), QFileDevice::FileModificationTime));
            names << name;
        }
        return names;
    }

    QStringList backups() const {
        QStringList names = QDir(fx.folder.path("BACKUP")).entryList({"*.mdb"}, QDir::Files);
        // Expected lists are sorted the same way, so the comparison does not hang on the order the
        // folder is read in.
        names.sort();
        return names;
    }

    // Goes through a settings store of its own that ends with the statement; the program gets the
    // value by way of zelvo.ini.
    void setOption(const char* key, const QString& value) {
        TSettingsStore(fx.folder.path("zelvo.ini")).setOption(QString::fromUtf8(key), value);
    }

    // Compaction always ends with one message, done or failed: each test checks which.
    void compact() {
        // The answer has to be queued first: trigger() returns only after the command has run,
        // message included.
        fx.prompter().answer(Ok);
        fx.f1().N13->trigger();
    }

    // baza.mdb as it stands with what its journal holds folded in (closing does that).
    QByteArray databaseFile() {
        // Suspend closes the store, which folds the journal into the file; Resume opens it again
        // so that the test can go on using the tables.
        fx.f1().store().Suspend();
        const QByteArray bytes = fx.folder.read("baza.mdb");
        fx.f1().store().Resume();
        return bytes;
    }

    // Leaves free pages in the file, so that compaction has something to reclaim.
    void growAndShrink() {
        // 150 rows with five fields of 50 Cyrillic letters, two bytes each, come to about 75,000
        // bytes of text before the rows are deleted.
        TTableView& z = fx.f1().Zarplata();
        z.BeginBatch();
        for (int i = 0; i < 150; ++i) {
            z.Insert();
            for (const char* field : {"Фамилия", "Имя", "Отчество", "Номер счёта", "Примечание"})
                z.SetValue(u(field), QString(50, QChar(0x416)));
            z.Post();
        }
        z.EndBatch();
        fx.f1().store().DeleteAllPayroll();
    }

    ProgramFixture fx;
};

// The new backup counts towards the limit. With "3" and five old files there are six after the
// backup; old_00 to old_02 go, and old_03, old_04 and the new one stay. With "12" and four old
// files there are five, below the limit, so nothing is removed.
TEST_F(Compaction, PruningKeepsTheNewestBackups) {
    struct Case {
        const char* rezerv;
        int old;
        int keptOld;
        bool newKept;
    };
    const Case cases[] = {
        {nullptr, 10, 9, true},  // no setting: ten are kept, the new one and the nine newest
        {"10", 10, 9, true},    {"3", 5, 2, true},
        {"12", 4, 4, true},     {"0", 10, 0, false},  // none are kept, not even the new one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rezerv ? c.rezerv : "default");
        // Clears what the case before left behind, so the counts start from zero.
        for (const QString& f : backups()) QFile::remove(backupPath(f));
        // For the default case the whole settings file goes, so that no value can be read from it.
        if (c.rezerv)
            setOption("rezerv", QString::fromUtf8(c.rezerv));
        else
            QFile::remove(fx.folder.path("zelvo.ini"));
        // Taken before compact() and before the clock moves on, so it is the name the command
        // itself will form.
        const QString newBackup = backupFileName(fx.clock().now());
        const QStringList old = makeOldBackups(c.old);
        fx.prompter().clear();
        compact();

        // Drops the oldest from the front: 5 old with 2 kept gives mid(3), which is old_03 and
        // old_04. With 10 and 0, mid(10) is an empty list.
        QStringList expected = old.mid(c.old - c.keptOld);
        if (c.newKept) expected << newBackup;
        expected.sort();
        EXPECT_EQ(backups(), expected);
        EXPECT_EQ(fx.prompter().texts(), QStringList{kDone});
        // One second later the backup name changes, from t090507 to t090508 after the first case.
        fx.clock().advance(1);
        fx.prompter().clear();
    }
}

TEST_F(Compaction, NonNumericRezervStopsWithAClearMessage) {
    setOption("rezerv", u("десять"));
    const QStringList old = makeOldBackups(12);
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    // Read with the store open, unlike databaseFile(). Closing the store may fold the journal in
    // and alter the file, so equal bytes later speak against a close as well as a replacement.
    const QByteArray before = fx.folder.read("baza.mdb");
    compact();

    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.icon, MsgIcon::Error);
    EXPECT_TRUE(r.text.contains(u("«десять» не является целым числом"))) << r.text.toStdString();
    // The new backup is made, nothing is pruned, and the database is not touched.
    QStringList expected = old;
    expected << kNewBackup;
    expected.sort();
    EXPECT_EQ(backups(), expected);
    EXPECT_EQ(fx.folder.read("baza.mdb"), before);
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Петров")});
}

// The clock is not moved between the two runs, so both backups want the same name. The first copy
// must stay as it was, and the second compaction must still finish with the usual message.
TEST_F(Compaction, SecondBackupInTheSameSecondFailsSilently) {
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    compact();
    const QByteArray firstCopy = fx.folder.read("BACKUP/" + kNewBackup);
    // If the first copy were missing or empty, the comparison further down could pass on two empty
    // reads.
    ASSERT_FALSE(firstCopy.isEmpty());
    fx.addEmployee(u("Иванов"), u("Иван"), u("Иванович"), "40817810000000000002");
    compact();

    EXPECT_EQ(fx.prompter().texts(), (QStringList{kDone, kDone}));
    EXPECT_EQ(backups(), QStringList{kNewBackup});
    EXPECT_EQ(fx.folder.read("BACKUP/" + kNewBackup), firstCopy);
    EXPECT_EQ(fx.employeeColumn("Фамилия"), (QStringList{u("Иванов"), u("Петров")}));
}

TEST_F(Compaction, LeftoverScratchFileIsRemovedFirst) {
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    // Plain text and no database, so the run can succeed only if the old content is out of the
    // way.
    fx.folder.write("baza2.mdb", "left over from an interrupted compaction");
    compact();
    EXPECT_EQ(fx.prompter().texts(), QStringList{kDone});
    EXPECT_FALSE(fx.folder.exists("baza2.mdb"));
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Петров")});
}

TEST_F(Compaction, SuccessIsShownBeforeTheFileIsReplaced) {
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    growAndShrink();
    // The store is closed while the message is up, so its file then has the journal folded in; the
    // reference copy must be taken in the same state to compare equal.
    const QByteArray original = databaseFile();
    QByteArray atMessage, scratchAtMessage;
    bool closedAtMessage = false;
    // Called from inside compact() while the message is being asked, the one moment when the old
    // file and the compacted copy lie side by side.
    fx.prompter().onAsk = [&](const PromptRecord& r) {
        if (r.text != kDone) return;
        atMessage = fx.folder.read("baza.mdb");
        scratchAtMessage = fx.folder.read("baza2.mdb");
        closedAtMessage = !fx.f1().store().Connected() && !fx.f1().store().DataSourcesEnabled() &&
                          fx.f1().RxDBGrid1->model()->rowCount() == 0;
    };
    compact();
    // The hook captures local variables by reference, and fx outlives them.
    fx.prompter().onAsk = nullptr;

    EXPECT_EQ(atMessage, original);  // still the old file while the message is up
    EXPECT_TRUE(closedAtMessage);
    ASSERT_FALSE(scratchAtMessage.isEmpty());
    // Smaller thanks to the pages growAndShrink freed; without them there might be nothing to
    // reclaim.
    EXPECT_LT(scratchAtMessage.size(), original.size());
    // The scratch file becomes the database byte for byte.
    EXPECT_EQ(fx.folder.read("baza.mdb"), scratchAtMessage);
    EXPECT_FALSE(fx.folder.exists("baza2.mdb"));
}

TEST_F(Compaction, TablesReopenWithTheSameRowsSortedAndWidthsKept) {
    // Added out of alphabetical order, so the sorted result cannot come from the order of entry.
    // The account ends in the first letter of the surname, which ties each number to its row.
    for (const char* s : {"Яковлев", "Абрамов", "Петров"})
        fx.addEmployee(u(s), u("Имя"), u("Отчество"), u("4081781000000000") + u(s).left(1));
    fx.addPayroll(u("Сидоров"), u("Сидор"), u("Сидорович"), 1500.5, "40817810000000000009");
    fx.addPayroll(u("Абрамов"), u("Имя"), u("Отчество"), 100, "40817810000000000008");
    fx.f1().RxDBGrid1->setColumnWidth(1, 77);
    // In the order of the surnames: Абрамов has 100 and Сидоров 1500.5, though they were added the
    // other way round.
    const QStringList payrollAmounts = QStringList{"100", "1500.5"};
    compact();

    EXPECT_EQ(fx.prompter().texts(), QStringList{kDone});
    EXPECT_TRUE(fx.f1().store().Connected());
    EXPECT_TRUE(fx.f1().store().DataSourcesEnabled());
    EXPECT_EQ(fx.employeeColumn("Фамилия"), (QStringList{u("Абрамов"), u("Петров"), u("Яковлев")}));
    EXPECT_EQ(fx.payrollColumn("Фамилия"), (QStringList{u("Абрамов"), u("Сидоров")}));
    EXPECT_EQ(fx.payrollColumn("Сумма"), payrollAmounts);
    EXPECT_EQ(fx.f1().RxDBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(fx.f1().RxDBGrid3->model()->rowCount(), 2);
    // Grid column 1 is stored as "col0": the saved index is one lower here.
    EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).ReadInteger("RXDBGrid1", "col0", 0), 77);
    EXPECT_EQ(fx.f1().RxDBGrid1->columnWidth(1), 77);

    // The reopened store keeps working and what it writes survives a restart.
    fx.addEmployee(u("Борисов"), u("Борис"), u("Борисович"), "40817810000000000005");
    fx.restart();
    EXPECT_EQ(fx.employeeColumn("Фамилия"),
              (QStringList{u("Абрамов"), u("Борисов"), u("Петров"), u("Яковлев")}));

    // Fields not yet read when the tables close come from the compacted file afterwards.
    fx.clock().advance(1);
    compact();
    // Follows the surnames Абрамов, Борисов, Петров, Яковлев, so the number added after the first
    // compaction comes second.
    EXPECT_EQ(fx.employeeColumn("Номер счёта"),
              (QStringList{u("4081781000000000А"), "40817810000000000005", u("4081781000000000П"),
                           u("4081781000000000Я")}));
    EXPECT_EQ(fx.employeeColumn("Отчество"),
              (QStringList{u("Отчество"), u("Борисович"), u("Отчество"), u("Отчество")}));
}

TEST_F(Compaction, FailureLeavesTheDatabaseUntouched) {
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    growAndShrink();
    // A folder in the scratch file's place: the engine cannot write the compacted copy.
    ASSERT_TRUE(QDir().mkdir(fx.folder.path("baza2.mdb")));
    // Taken with the journal folded in, because a failed run may close the store too; otherwise
    // that alone could change the bytes and look like damage.
    const QByteArray before = databaseFile();
    compact();

    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, kFailed);
    EXPECT_EQ(fx.folder.read("baza.mdb"), before);
    // The clean-up of a leftover scratch file must not take the folder away.
    EXPECT_TRUE(QFileInfo(fx.folder.path("baza2.mdb")).isDir());
    EXPECT_TRUE(fx.f1().store().Connected());
    EXPECT_TRUE(fx.f1().store().DataSourcesEnabled());
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Петров")});
    // The backup comes before the compaction, so it is there even though the compaction failed.
    EXPECT_EQ(backups(), QStringList{kNewBackup});
}

// Works the buttons while the list stays hidden, in one running sequence: every step builds on the
// files and rows the one before it left.
TEST_F(Compaction, HiddenBackupControls) {
    const QStringList old = makeOldBackups(3);
    setOption("rezerv", "3");
    QTreeWidget* list = fx.f1().ListView1;
    EXPECT_FALSE(list->isVisible());

    // Button2: the list from the folder, newest first, with the last-write times.
    fx.find<QPushButton>("Button2")->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), old[2]);
    EXPECT_EQ(list->topLevelItem(2)->text(0), old[0]);
    EXPECT_EQ(list->topLevelItem(0)->text(1),
              QFileInfo(backupPath(old[2])).lastModified().toString("dd.MM.yyyy H:mm:ss"));

    // A click on a column header sorts newest first again; an unreadable time goes last.
    list->topLevelItem(0)->setText(1, u("неизвестно"));
    // Emits the header's signal directly, since a hidden list cannot be clicked.
    list->header()->sectionClicked(0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), old[1]);
    EXPECT_EQ(list->topLevelItem(2)->text(0), old[2]);

    // n18: a backup, then the list and the pruning down to three.
    fx.find<QPushButton>("n18")->click();
    // The new backup makes four files against a limit of three, so old_00 goes. old_02 stays
    // despite its spoiled row: the list has been filled from the folder again.
    QStringList kept{old[1], old[2], kNewBackup};
    kept.sort();
    EXPECT_EQ(backups(), kept);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), kNewBackup);

    // Button3 alone prunes to the setting.
    setOption("rezerv", "1");
    fx.find<QPushButton>("Button3")->click();
    EXPECT_EQ(backups(), QStringList{kNewBackup});
    // Unlike the compaction command, the three buttons report nothing.
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

}  // namespace
