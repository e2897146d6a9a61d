/*
 * Checks when the code page repair runs, what it writes and in which order, and what the user sees
 * afterwards. The first two tests call repairCodePages directly on an in-memory registry:
 * seedPages sets the starting values, LoggingRegistry records the writes, and expectedWrites
 * spells out the sequence they must match. A scripted prompter supplies the answer to the restart
 * message and keeps a record of it. The last test goes through a whole program start, to pin the
 * moment of the repair within it.
 */
#include "maintenance/CodePageRepair.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

const QString kPages = "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage";
const QString kSubst = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
const QString kRestart =
    QString::fromUtf8("Для корректного отображения шрифтов необходимо перезагрузить ваш ПК");

// Remembers the order of the writes.
class LoggingRegistry : public MemoryRegistry {
public:
    // Logs before handing the write on, so an attempt is on record whatever the base class makes
    // of it.
    bool writeString(Hive hive, const QString& key, const QString& name, const QString& value) override {
        log << key + "\\" + name + "=" + value;
        return MemoryRegistry::writeString(hive, key, name, value);
    }
    // The "#" sets a number apart from a string: 204 written as text would log "=204" and fail to
    // match "=#204".
    bool writeDword(Hive hive, const QString& key, const QString& name, quint32 value) override {
        log << key + "\\" + name + "=#" + QString::number(value);
        return MemoryRegistry::writeDword(hive, key, name, value);
    }
    QStringList log;
};

// Code pages 1250, 1252..1255 with these values; nullptr leaves a value out.
void seedPages(Registry& reg, const char* const values[5]) {
    // 1251 has no slot because its own file, c_1251.nls, is also the repaired value, so it could
    // not tell the two states apart.
    const int pages[5] = {1250, 1252, 1253, 1254, 1255};
    for (int i = 0; i < 5; ++i)
        if (values[i]) reg.writeString(Hive::LocalMachine, kPages, QString::number(pages[i]), u(values[i]));
}

// The full repair in order: six code pages, one number for the font mapper, then 17 font
// substitutions, 24 entries in all. The lists are compared as a whole, so a changed order fails
// just like a missing write.
QStringList expectedWrites() {
    QStringList w;
    for (int p : {1250, 1251, 1252, 1253, 1254, 1255})
        w << kPages + "\\" + QString::number(p) + "=c_1251.nls";
    w << "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontMapper\\ARIAL=#204";
    const char* subst[][2] = {
        {"Arial,0", "Arial,204"},
        {"Arial Cyr,0", "Arial,204"},
        {"Comic Sans MS,0", "Comic Sans MS,204"},
        {"Courier,0", "Courier New,204"},
        {"Courier,204", "Courier New,204"},
        {"Courier New Cyr,0", "Courier New,204"},
        {"Fixedsys,0", "Fixedsys,204"},
        {"Helv,0", "MS Sans Serif,204"},
        {"MS Sans Serif,0", "MS Sans Serif,204"},
        {"MS Serif,0", "MS Serif,204"},
        {"Small Fonts,0", "Small Fonts,204"},
        {"System,0", "Arial,204"},
        {"Tahoma,0", "Tahoma,204"},
        {"Times New Roman,0", "Times New Roman,204"},
        {"Times New Roman Cyr,0", "Times New Roman Cyr,204"},
        {"Tms Rm,0", "MS Serif,204"},
        {"Verdana,0", "MS Verdana,204"},
    };
    for (auto& s : subst) w << kSubst + "\\" + s[0] + "=" + s[1];
    return w;
}

}  // namespace

TEST(CodePageRepair, RunsOnlyWhenAnEntryIsAtItsDefault) {
    struct Case {
        const char* what;
        const char* values[5];
        bool repairs;
    };
    // Values stand in the order 1250, 1252, 1253, 1254, 1255. One page naming its own file is
    // enough to repair: in the second case 1253 still holds c_1253.nls. The comparison is exact,
    // so C_1253.NLS does not count. With 1250 missing the buffer is still empty, which equals no
    // default.
    const Case cases[] = {
        {"all repaired", {"c_1251.nls", "c_1251.nls", "c_1251.nls", "c_1251.nls", "c_1251.nls"}, false},
        {"only 1253 at its default",
         {"c_1251.nls", "c_1251.nls", "c_1253.nls", "c_1251.nls", "c_1251.nls"},
         true},
        {"1255 at its default", {"c_1251.nls", "c_1251.nls", "c_1251.nls", "c_1251.nls", "c_1255.nls"}, true},
        {"differs only in case",
         {"c_1251.nls", "c_1251.nls", "C_1253.NLS", "c_1251.nls", "c_1251.nls"},
         false},
        {"nothing to read", {nullptr, nullptr, nullptr, nullptr, nullptr}, false},
        // A failed read keeps the previous text: 1252 missing compares 1250's value with "c_1252.nls".
        {"failed read keeps the buffer",
         {"c_1252.nls", nullptr, "c_1251.nls", "c_1251.nls", "c_1251.nls"},
         true},
        {"failed first read keeps it empty",
         {nullptr, "c_1251.nls", "c_1251.nls", "c_1251.nls", "c_1251.nls"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggingRegistry reg;
        seedPages(reg, c.values);
        // Seeding goes through the same logging overrides; without this the log would start with
        // the test's own writes.
        reg.log.clear();
        StrictPrompter prompter;
        // An answer is queued just for the cases that should ask; the quiet ones must get by
        // without one.
        if (c.repairs) prompter.answer(Ok);
        EXPECT_EQ(repairCodePages(reg, prompter), c.repairs);
        if (c.repairs) {
            EXPECT_EQ(reg.log, expectedWrites());
            // An ASSERT, because the next line indexes the first record.
            ASSERT_EQ(prompter.records().size(), 1);
            const PromptRecord& r = prompter.records()[0];
            EXPECT_EQ(r.text, kRestart);
            EXPECT_EQ(r.caption, u("Предупреждение"));
            EXPECT_EQ(r.icon, MsgIcon::Warning);
            EXPECT_EQ(r.buttons, Ok);
        } else {
            EXPECT_TRUE(reg.log.isEmpty());
            EXPECT_TRUE(prompter.records().isEmpty());
        }
    }
}

TEST(CodePageRepair, WrittenValuesAndFailedWrites) {
    MemoryRegistry reg;
    const char* const values[5] = {"c_1250.nls", "c_1252.nls", "c_1253.nls", "c_1254.nls", "c_1255.nls"};
    seedPages(reg, values);
    StrictPrompter prompter;
    prompter.answer(Ok);
    ASSERT_TRUE(repairCodePages(reg, prompter));
    EXPECT_EQ(reg.value(Hive::LocalMachine, kPages, "1253").toString(), "c_1251.nls");
    EXPECT_EQ(
        reg.value(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontMapper", "ARIAL"),
        QVariant::fromValue<quint32>(204));
    EXPECT_EQ(reg.value(Hive::LocalMachine, kSubst, "Verdana,0").toString(), "MS Verdana,204");
    // After the repair nothing is at its default: the next start stays quiet.
    prompter.clear();
    EXPECT_FALSE(repairCodePages(reg, prompter));
    EXPECT_TRUE(prompter.records().isEmpty());

    // Without the rights to write, the message still goes out, at every start.
    MemoryRegistry locked;
    seedPages(locked, values);
    // Set after seeding, since a read-only registry would turn the seed values away too.
    locked.setReadOnly(true);
    // Nothing written by the first round sticks, so the second finds the same defaults and asks
    // again. A new prompter per round keeps the records apart.
    for (int start = 0; start < 2; ++start) {
        StrictPrompter p;
        p.answer(Ok);
        EXPECT_TRUE(repairCodePages(locked, p));
        EXPECT_EQ(p.texts(), QStringList{kRestart});
    }
    EXPECT_EQ(locked.value(Hive::LocalMachine, kPages, "1253").toString(), "c_1253.nls");
}

TEST(CodePageRepair, RunsWhileTheMainWindowIsCreated) {
    {
        // The inner block ends this fixture before the second one is built.
        ProgramFixture fx;  // a fresh machine: nothing to read, nothing to repair
        fx.start();
        EXPECT_TRUE(fx.prompter().records().isEmpty());
        // A quiet start must not leave even an empty key behind.
        EXPECT_FALSE(fx.sp.registry.keyExists(Hive::LocalMachine, kPages));
        EXPECT_FALSE(fx.sp.registry.keyExists(Hive::LocalMachine, kSubst));
    }
    ProgramFixture fx;
    // Written before start, because the repair reads the registry while the program starts. One
    // default entry is enough to set it off.
    fx.sp.registry.writeString(Hive::LocalMachine, kPages, "1252", "c_1252.nls");
    bool foldersMade = false;
    // Runs at the moment the message is asked, so it sees which folders exist by then and not
    // merely after the start.
    fx.prompter().onAsk = [&](const PromptRecord&) {
        foldersMade = QFileInfo::exists(fx.folder.path("ARCHIV")) &&
                      QFileInfo::exists(fx.folder.path("BACKUP")) &&
                      QFileInfo::exists(fx.folder.path("ZELVO"));
    };
    fx.prompter().answer(Ok);
    fx.start(false);
    // The hook refers to foldersMade, which is destroyed before fx; it is removed so that no later
    // message can reach a dead variable.
    fx.prompter().onAsk = nullptr;
    EXPECT_EQ(fx.prompter().texts(), QStringList{kRestart});
    EXPECT_TRUE(foldersMade);  // the repair runs right after the working folders are made
    // 1251 was never seeded, so finding it shows that the repair wrote all pages and not just the
    // one at its default.
    EXPECT_EQ(fx.sp.registry.value(Hive::LocalMachine, kPages, "1251").toString(), "c_1251.nls");
}
