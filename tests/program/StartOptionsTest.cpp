// The command line and the choice of the data folder: beside the executable, in the user's data
// folder for an installed program, or where --folder says.
#include "platform/Paths.h"
#include "platform/Text.h"
#include "program/StartOptions.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Action = StartOptions::Action;

TEST(StartOptions, ReadsOurOptionsAndLeavesQtsOwn) {
    struct Case {
        QStringList args;
        Action action;
        QString folder;
    };
    const Case cases[] = {
        {{}, Action::Run, {}},
        {{"-platform", "offscreen"}, Action::Run, {}},
        {{"--folder", "/srv/buh"}, Action::Run, "/srv/buh"},
        {{"--folder=/srv/buh", "-style", "fusion"}, Action::Run, "/srv/buh"},
        {{u("--folder"), u("/home/бух/Зарплата")}, Action::Run, u("/home/бух/Зарплата")},
        {{"--help"}, Action::Help, {}},
        {{"-h", "--folder", "x"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        {{"--folder"}, Action::Error, {}},
        {{"--folder="}, Action::Error, {}},
        {{"--folder", ""}, Action::Error, {}},
    };
    for (const Case& c : cases) {
        const StartOptions o = parseStartOptions(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(o.action, c.action) << what;
        EXPECT_EQ(o.folder, c.folder) << what;
        EXPECT_EQ(o.error.isEmpty(), c.action != Action::Error) << what;
    }
}

TEST(StartOptions, HelpAndVersionSpeakRussian) {
    EXPECT_TRUE(startHelpText().startsWith(u("Использование: zorvik [--folder ПАПКА]")));
    EXPECT_TRUE(startHelpText().contains(u("~/.local/share/zorvik")));
    EXPECT_EQ(startVersionText(), u("Зорвик v4.5 от 17.04.2012 г.\n"));
}

TEST(DataFolder, UserDataFolderFollowsXdg) {
    EXPECT_EQ(userDataFolder("", "/home/anna"), "/home/anna/.local/share/zorvik");
    EXPECT_EQ(userDataFolder("/data/anna", "/home/anna"), "/data/anna/zorvik");
    // A relative XDG_DATA_HOME is not valid and is ignored.
    EXPECT_EQ(userDataFolder("share", "/home/anna"), "/home/anna/.local/share/zorvik");
}

TEST(DataFolder, ChoosesBesideTheProgramTheUserFolderOrTheExplicitOne) {
    test::TestFolder t;
    // A build or portable folder: the program with its help beside it.
    t.write("portable/help/index.html", "<html></html>");
    // An installed program: <prefix>/bin and <prefix>/share/zorvik.
    t.write("usr/bin/.keep", "");
    t.write("usr/share/zorvik/help/index.html", "<html></html>");
    t.write("office/.keep", "");
    const QString home = t.path("home");

    const FolderChoice portable = chooseProgramFolder({}, t.path("portable"), {}, home);
    EXPECT_TRUE(portable.error.isEmpty());
    EXPECT_EQ(portable.folder.dir, t.path("portable/"));
    EXPECT_EQ(portable.folder.help(), t.path("portable/help/"));
    EXPECT_FALSE(QFileInfo::exists(home)) << "a portable run makes nothing in the home folder";

    const FolderChoice installed = chooseProgramFolder({}, t.path("usr/bin"), {}, home);
    EXPECT_TRUE(installed.error.isEmpty());
    EXPECT_EQ(installed.folder.dir, t.path("home/.local/share/zorvik/"));
    EXPECT_TRUE(QFileInfo(installed.folder.dir).isDir()) << "made on first start";
    EXPECT_EQ(installed.folder.help(), t.path("usr/share/zorvik/help/"));
    EXPECT_EQ(installed.folder.settings(), t.path("home/.local/share/zorvik/zelvo.ini"));

    const FolderChoice xdg = chooseProgramFolder({}, t.path("usr/bin"), t.path("xdg"), home);
    EXPECT_EQ(xdg.folder.dir, t.path("xdg/zorvik/"));

    // --folder wins in both layouts; the help stays with the program.
    for (const QString& exe : {t.path("portable"), t.path("usr/bin")}) {
        const FolderChoice office = chooseProgramFolder(t.path("office"), exe, {}, home);
        EXPECT_TRUE(office.error.isEmpty());
        EXPECT_EQ(office.folder.dir, t.path("office/"));
        EXPECT_TRUE(office.folder.help().endsWith("/help/")) << office.folder.help().toStdString();
        EXPECT_NE(office.folder.help(), t.path("office/help/"));
    }
    // A relative --folder is taken from the current folder.
    const QString was = QDir::currentPath();
    QDir::setCurrent(t.path(""));
    EXPECT_EQ(chooseProgramFolder("office", t.path("portable"), {}, home).folder.dir, t.path("office/"));
    QDir::setCurrent(was);

    // A folder that is not there is never made up from a typo: the clerk is told.
    const FolderChoice missing = chooseProgramFolder(t.path("ofice"), t.path("portable"), {}, home);
    EXPECT_EQ(missing.error, u("Папка данных «%1» не найдена.").arg(t.path("ofice")));
    t.write("afile", "x");
    EXPECT_FALSE(chooseProgramFolder(t.path("afile"), t.path("portable"), {}, home).error.isEmpty());

    // No home and no XDG folder: nowhere to keep the data, said plainly.
    EXPECT_FALSE(chooseProgramFolder({}, t.path("usr/bin"), {}, {}).error.isEmpty());
}

}  // namespace
}  // namespace zorvik
