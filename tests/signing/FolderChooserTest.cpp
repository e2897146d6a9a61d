/*
 * Drives the folder chooser through the whole program in its three purposes: 0 keeps a folder for
 * the lists, 1 finds the signing program, 2 copies a signed list for the bank. The purpose is set
 * on the settings form before the chooser is shown, a queued callback then acts as the user inside
 * the modal dialog, and queued answers meet the message boxes. Results are read from the settings
 * field, zelvo.ini, the recorded prompts and the files themselves. Answers and callbacks must be
 * queued before the action that uses them.
 */
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "signing/TForm4.h"
#include "support/ProgramFixture.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

struct Chooser : ProgramFixture {
    TForm4& f4() { return program().form4(); }
    // Shows the chooser for a purpose, picks folder and presses "ОК"; returns whether it closed.
    bool choose(int purpose, const QString& folderPath, const QString& file = {}) {
        // Both values have to be in place before exec: the purpose decides the caption, the folder
        // opened and what the button does, and the file name matters only for purpose 2.
        f2().FolderPurpose = ChooserPurpose(purpose);
        f4().FileToSave = file;
        bool closed = false;
        // exec blocks until the dialog ends, so the user's part is queued first and runs inside
        // it. Capturing the locals by reference works because they outlive that call.
        modal().then([&](QDialog& d) {
            f4().SetCurrentPath(folderPath);
            f4().Button1->click();
            // Read straight after the click: a refusal leaves the dialog visible at this point,
            // and choose then returns false.
            closed = !d.isVisible();
        });
        platform().modal->exec(f4());
        return closed;
    }
    Platform& platform() { return sp.platform(); }
};

}  // namespace

TEST(FolderChooser, CaptionsByPurpose) {
    Chooser fx;
    fx.start();
    // The index is the purpose number, so the order here has to follow the values of
    // ChooserPurpose.
    const char* captions[] = {"Укажите путь для сохранения списков", "Укажите путь к файлу sbersign.exe",
                              "Укажите путь для сохранения списка"};
    for (int purpose = 0; purpose < 3; ++purpose) {
        fx.f2().FolderPurpose = ChooserPurpose(purpose);
        fx.modal().then([](QDialog&) {});
        fx.platform().modal->exec(fx.f4());
        EXPECT_EQ(fx.modal().titles().last(), u(captions[purpose]));
    }
}

TEST(FolderChooser, SigningProgramFolderWithoutTheProgramWarnsAndStaysOpen) {
    Chooser fx;
    fx.start();
    fx.folder.write("sign/readme.txt", "x");
    fx.prompter().answer(Ok);
    EXPECT_FALSE(fx.choose(1, fx.folder.path("sign")));
    // The field takes the folder, with a trailing slash, even though the warning was given and the
    // dialog stayed open.
    EXPECT_EQ(fx.f2().LabeledEdit11->text(), fx.folder.path("sign/"));
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("В этой папке файл sbersign.exe не найден!")}));
    fx.folder.write("sign/sbersign.exe", "program");
    EXPECT_TRUE(fx.choose(1, fx.folder.path("sign")));
    // Still one record, the warning from the first try: with the program in place the second
    // choice shows no message.
    EXPECT_EQ(fx.prompter().records().size(), 1);
}

TEST(FolderChooser, TheSettingsButtonOpensItForTheSigningProgram) {
    Chooser fx;
    fx.start();
    fx.folder.write("sign/sbersign.exe", "program");
    // Button1 of the settings form opens the chooser itself, so the callback must be waiting
    // before that click. The purpose is checked inside because the button sets it, not the test.
    fx.modal().then([&](QDialog&) {
        EXPECT_EQ(fx.f2().FolderPurpose, ChooserPurpose::SigningProgram);
        fx.f4().SetCurrentPath(fx.folder.path("sign"));
        fx.f4().Button1->click();
    });
    fx.f2().Button1->click();
    EXPECT_EQ(fx.f2().LabeledEdit11->text(), fx.folder.path("sign/"));
}

TEST(FolderChooser, SaveForTheBankCopiesTheListByteForByte) {
    Chooser fx;
    fx.start();
    // The length is given as 14, twelve characters of text and two bytes that a copy made as text
    // could change or stop at: 0x1A, the DOS end-of-file mark, and 0xFF, which is not valid UTF-8.
    fx.folder.write("ZELVO/f1234001.dbf", QByteArray("signed list \x1a\xff", 14));
    fx.folder.write("bank/keep.txt", "x");
    fx.prompter().answer(Ok);
    EXPECT_TRUE(fx.choose(2, fx.folder.path("bank"), "f1234001.dbf"));
    EXPECT_EQ(fx.folder.read("bank/f1234001.dbf"), fx.folder.read("ZELVO/f1234001.dbf"));
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Файл успешно скопирован!"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Успех"));
    // A fresh store reads the file, so this proves that the folder was saved on disk and not just
    // remembered by the form.
    EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("pathsave", ""), fx.folder.path("bank/"));
}

TEST(FolderChooser, NoDisketteWritesNothing) {
    Chooser fx;
    fx.start();
    fx.folder.write("ZELVO/f1234001.dbf", "list");
    fx.folder.write("floppy/.keep", "");
    // The folder itself exists because of .keep; only this entry makes it look like a drive with
    // no disk in it. It is matched with the trailing slash the chooser adds.
    fx.sp.volumes.missing << fx.folder.path("floppy/");
    fx.prompter().answer(Ok);
    EXPECT_FALSE(fx.choose(2, fx.folder.path("floppy"), "f1234001.dbf"));
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("В дисководе нет дискеты")}));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Ошибка"));
    EXPECT_FALSE(fx.folder.exists("floppy/f1234001.dbf"));
    // A refused save must not be remembered as the last folder: the settings file is not even
    // created.
    EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
}

TEST(FolderChooser, ANamesakeAnsweredCancelKeepsTheOldFileAndTheSetting) {
    Chooser fx;
    fx.start();
    fx.folder.write("ZELVO/f1234001.dbf", "new list");
    fx.folder.write("bank/f1234001.dbf", "old list");
    fx.prompter().answer(Cancel);
    // The result is not checked here; what counts is that Cancel leaves both the old file and the
    // settings untouched.
    fx.choose(2, fx.folder.path("bank"), "f1234001.dbf");
    EXPECT_EQ(fx.prompter().texts(),
              QStringList({u("Файл списка с таким именем уже существует. Заменить?")}));
    EXPECT_EQ(fx.folder.read("bank/f1234001.dbf"), "old list");
    EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
    // Drops the records of the first round, so that the list of texts below holds only the two
    // messages of the second.
    fx.prompter().clear();
    fx.prompter().answer(Ok);  // replace
    fx.prompter().answer(Ok);  // told it is copied
    EXPECT_TRUE(fx.choose(2, fx.folder.path("bank"), "f1234001.dbf"));
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Файл списка с таким именем уже существует. Заменить?"),
                                                  u("Файл успешно скопирован!")}));
    EXPECT_EQ(fx.folder.read("bank/f1234001.dbf"), "new list");
}

TEST(FolderChooser, AFailedCopyIsReportedAsAFailure) {
    Chooser fx;
    fx.start();
    // The bank folder has a file of this name but ZELVO has none, so the question about replacing
    // comes first and the copy fails after it.
    fx.folder.write("bank/f1234009.dbf", "old list");
    fx.prompter().answer(Ok);                                            // replace
    fx.prompter().answer(Ok);                                            // told it failed
    EXPECT_FALSE(fx.choose(2, fx.folder.path("bank"), "f1234009.dbf"));  // no such list in ZELVO/
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_TRUE(fx.prompter().records()[1].text.startsWith(u("Не удалось скопировать файл f1234009.dbf")));
    EXPECT_EQ(fx.prompter().records()[1].icon, MsgIcon::Error);
    // The old file outlives a failed replacement, so it may not be deleted before the new content
    // is known to be there.
    EXPECT_EQ(fx.folder.read("bank/f1234009.dbf"), "old list");
}

TEST(FolderChooser, OpensAtTheLastFolderUsedOrTheSigningProgramsAndShowsThePath) {
    Chooser fx;
    fx.start();
    fx.folder.write("bank/.keep", "");
    fx.folder.write("sign/.keep", "");
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("pathsave", fx.folder.path("bank/"));
    // The two sources are given different folders, so a chooser that took the wrong one for a
    // purpose would open at the wrong place.
    fx.f2().LabeledEdit11->setText(fx.folder.path("sign/"));
    struct Case {
        int purpose;
        const char* opensAt;
    } cases[] = {{0, "bank/"}, {2, "bank/"}, {1, "sign/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        fx.f2().FolderPurpose = ChooserPurpose(c.purpose);
        // Button1 is not pressed, so nothing is saved and each case starts from the same two
        // folders.
        fx.modal().then([&](QDialog&) {
            EXPECT_EQ(fx.f4().ChosenPath(), fx.folder.path(c.opensAt));
            EXPECT_EQ(fx.f4().StatusBar1->currentMessage(), fx.folder.path(c.opensAt));
        });
        fx.platform().modal->exec(fx.f4());
    }
    // Purpose 0 keeps the folder chosen for the lists.
    EXPECT_TRUE(fx.choose(0, fx.folder.path("sign")));
    EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("pathsave", ""), fx.folder.path("sign/"));
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

// A settings file brought from Windows names the folder with a drive letter; under Wine that drive
// is a folder of the prefix (or "/" for Z:). The chooser opens there and keeps the Linux folder.
TEST(FolderChooser, ASigningProgramFolderStoredAsAWindowsPathOpensWhereItIs) {
    Chooser fx;
    fx.start();
    fx.folder.write("wine/system.reg", "WINE REGISTRY Version 2\n");
    fx.folder.write("wine/drive_c/Bank Sign/sbersign.exe", "MZ");
    QDir().mkpath(fx.folder.path("wine/dosdevices"));
    // The link is relative to dosdevices, as in a real Wine prefix, so c: leads to wine/drive_c.
    ASSERT_TRUE(QFile::link("../drive_c", fx.folder.path("wine/dosdevices/c:")));
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("wineprefix", fx.folder.path("wine"));
    // Canonical, because the chooser reaches the folder through the c: link and reports where it
    // really is. The sign folder does not exist yet, and canonicalFilePath gives an empty string
    // for a missing path, hence the absolute path for it.
    const QString drive = QFileInfo(fx.folder.path("wine/drive_c")).canonicalFilePath();
    const QString linuxSign = QFileInfo(fx.folder.path("sign")).absoluteFilePath();
    // No sbersign.exe here: a native file named sbersign also counts as the program, so the Z:
    // case closes without a warning.
    fx.folder.write("sign/sbersign", "native build");
    const struct {
        QString field, opensAt;
    } cases[] = {
        {"C:\\BANK SIGN\\", drive + "/Bank Sign/"},
        {"Z:" + QString(linuxSign).replace('/', '\\') + "\\", linuxSign + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        fx.f2().FolderPurpose = ChooserPurpose::SigningProgram;
        fx.f2().LabeledEdit11->setText(c.field);
        fx.modal().then([&](QDialog& d) {
            EXPECT_EQ(fx.f4().ChosenPath(), c.opensAt);
            fx.f4().Button1->click();  // the program is there: no warning
            EXPECT_FALSE(d.isVisible());
        });
        fx.platform().modal->exec(fx.f4());
        // Pressing the button replaces the Windows path in the field by the Linux folder.
        EXPECT_EQ(fx.f2().LabeledEdit11->text(), c.opensAt);
    }
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}
