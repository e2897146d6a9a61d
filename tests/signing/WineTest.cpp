// The bank's Windows signing program under Wine: Windows paths through the prefix's drive links,
// Wine's registry files, and what is started (checked without Wine itself).
#include "platform/Text.h"
#include "signing/SigningProgram.h"
#include "signing/Wine.h"
#include "signing/WineRegistry.h"
#include "support/QtPrint.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// A prefix as Wine lays it out: drive_c, dosdevices/c: -> ../drive_c, z: -> /, d: -> another folder.
struct Prefix {
    // Everything a test touches lies under this one folder, the prefix as well as the folder
    // behind drive d:, so fixtures do not share files.
    TestFolder dir;
    QString root() const { return dir.path("prefix"); }
    Prefix() {
        QDir().mkpath(dir.path("prefix/drive_c/Program Files/Bank Sign"));
        QDir().mkpath(dir.path("prefix/dosdevices"));
        QDir().mkpath(dir.path("disk d/keys"));
        // QFile::link takes the target first and the link second. The relative target is kept as
        // text and resolved from dosdevices, so it leads to prefix/drive_c.
        QFile::link("../drive_c", dir.path("prefix/dosdevices/c:"));
        QFile::link("/", dir.path("prefix/dosdevices/z:"));
        QFile::link(dir.path("disk d"), dir.path("prefix/dosdevices/d:"));
        // The header line alone makes a registry with no keys. The file must exist all the same: a
        // test below removes it and expects the prefix to be reported as not found.
        dir.write("prefix/system.reg", "WINE REGISTRY Version 2\n");
    }
    QString drive(const QString& rel) const {
        // The links in the path are resolved because the converted paths are expected in resolved
        // form. Only drive_c has to exist; rel is appended as text, so it may name something
        // missing, and an empty rel gives the folder with a closing slash.
        return QFileInfo(dir.path("prefix/drive_c")).canonicalFilePath() + "/" + rel;
    }
};

// Takes the place of starting a process: it keeps the request and returns a default outcome, which
// the tests below expect to count as a run.
struct RecordingRunner : ProcessRunner {
    ProcessOutcome runAndWait(const ProcessRequest& r) override {
        last = r;
        ++runs;
        return {};
    }
    // Only the latest request is kept, so check it before the next call overwrites it.
    ProcessRequest last;
    int runs = 0;
};

}  // namespace

TEST(WinePaths, WindowsPathsThroughTheDriveLinks) {
    Prefix p;
    const WinePrefix prefix(p.root());
    const QString diskD = QFileInfo(p.dir.path("disk d")).canonicalFilePath();
    // A closing separator survives the conversion and a missing one is not added. An empty result
    // means the path cannot be reached: either its drive has no link, or it does not start with a
    // drive letter, as with a Linux path or a network share.
    const struct {
        QString windows, linux;
    } cases[] = {
        {"C:\\Program Files\\Bank Sign\\", p.drive("Program Files/Bank Sign/")},
        {"c:\\PROGRAM FILES\\bank sign\\", p.drive("Program Files/Bank Sign/")},  // names without case
        {"C:/Program Files/Bank Sign", p.drive("Program Files/Bank Sign")},
        {"C:\\Program Files\\Missing\\", p.drive("Program Files/Missing/")},  // kept as written
        {"C:\\", p.drive("")},
        {"D:\\keys\\", diskD + "/keys/"},
        {"Z:\\home\\clerk\\sign\\", "/home/clerk/sign/"},
        {"z:\\", "/"},
        {"E:\\sign\\", ""},  // no such drive
        {"/home/clerk/", ""},
        {"\\\\server\\share\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(prefix.toLinuxPath(c.windows), c.linux) << c.windows.toStdString();

    // Z: is the root even where no prefix is set up yet.
    EXPECT_EQ(WinePrefix(p.dir.path("none")).toLinuxPath("Z:\\opt\\bank\\"), "/opt/bank/");
    // Unlike Z:, drive C: has no meaning without its link, so the result is empty and not a guess.
    EXPECT_EQ(WinePrefix(p.dir.path("none")).toLinuxPath("C:\\bank\\"), "");
}

TEST(WinePaths, TheStoredFolderEitherKind) {
    Prefix p;
    const WinePrefix prefix(p.root());
    const QString base = "/home/clerk/zorvik/";
    EXPECT_EQ(linuxFolder("C:\\Program Files\\Bank Sign\\", prefix, base),
              p.drive("Program Files/Bank Sign/"));
    EXPECT_EQ(linuxFolder("Z:\\opt\\bank\\", prefix, base), "/opt/bank/");
    EXPECT_EQ(linuxFolder("/opt/bank/", prefix, base), "/opt/bank/");
    // A relative folder is joined to the base and its backslashes turned, so "sign\" becomes base
    // + "sign/".
    EXPECT_EQ(linuxFolder("sign\\", prefix, base), "/home/clerk/zorvik/sign/");
    // An unknown drive gives an empty folder; it must not be taken for a relative name and joined
    // to the base.
    EXPECT_EQ(linuxFolder("E:\\sign\\", prefix, base), "");
}

TEST(WinePaths, ThePrefixFromTheSettingTheEnvironmentOrHome) {
    // A default-constructed environment is empty, so the variables of the account running the
    // tests play no part.
    QProcessEnvironment env;
    env.insert("HOME", "/home/clerk");
    EXPECT_EQ(WinePrefix::find("", env).folder(), "/home/clerk/.wine");
    // WINEPREFIX now outranks HOME, and its closing slash is cut. The setting checked next
    // outranks both, with ~ filled in from HOME and outer spaces trimmed.
    env.insert("WINEPREFIX", "/srv/wine/");
    EXPECT_EQ(WinePrefix::find("", env).folder(), "/srv/wine");
    EXPECT_EQ(WinePrefix::find("~/bank-wine", env).folder(), "/home/clerk/bank-wine");
    EXPECT_EQ(WinePrefix::find(" /opt/prefix ", env).folder(), "/opt/prefix");
}

TEST(WineRegistryFile, ValuesAsWineWritesThem) {
    // Written by Wine 8: escapes, a non-ASCII name as \x, expandable and hex strings, continued lines.
    const QByteArray reg =
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\Machine\n"
        "\n"
        "#arch=win64\n"
        "\n"
        "[Software\\\\Infocrypt] 1700000000\n"
        "#time=1da0f0c2b3a4d5e\n"
        "\"dev_sys\"=\"wrong key\"\n"
        "\n"
        "[Software\\\\Infocrypt\\\\Sbersign50] 1700000001\n"
        "#time=1da0f0c2b3a4d5f\n"
        "@=\"default\"\n"
        "\"dev_sys\"=\"C:\\\\bank keys\\\\\\x43a\\x43b\\x44e\\x447.key\"\n"
        "\"quoted\"=\"say \\\"hi\\\"\\n\"\n"
        "\"expand\"=str(2):\"%SystemRoot%\\\\key\"\n"
        "\"multi\"=str(7):\"first\\0second\\0\"\n"
        "\"hexsz\"=hex(2):43,00,3a,00,5c,00,6b,00,65,00,79,00,2e,00,64,00,\\\n"
        "  61,00,74,00,00,00\n"
        "\"count\"=dword:00000002\n"
        "\"blob\"=hex:01,02\n"
        "\n"
        "[Software\\\\Other\\] key] 1700000002\n"
        "\"x\"=\"y\"\n";
    // The path has single backslashes and capitals where the file has doubled ones and "Software",
    // so a lookup must unescape the key and ignore case. The parent key holds a dev_sys too, which
    // must not be picked up.
    const QString key = "SOFTWARE\\Infocrypt\\Sbersign50";
    // An empty name asks for the default value, written as @. Only text counts as found: count and
    // blob exist, yet give false. In hexsz each pair of bytes is one UTF-16 unit, low byte first,
    // so 43,00 is "C", and the closing 00,00 is dropped. Of multi's strings only the first is
    // returned.
    const struct {
        const char* name;
        bool found;
        QString value;
    } cases[] = {
        {"dev_sys", true, u("C:\\bank keys\\ключ.key")},
        {"DEV_SYS", true, u("C:\\bank keys\\ключ.key")},
        {"", true, "default"},
        {"quoted", true, "say \"hi\"\n"},
        {"expand", true, "%SystemRoot%\\key"},
        {"multi", true, "first"},
        {"hexsz", true, "C:\\key.dat"},
        {"count", false, ""},
        {"blob", false, ""},
        {"missing", false, ""},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so a value left from the row before cannot hide that a
        // failed read put nothing in it.
        QString v;
        EXPECT_EQ(readWineRegistryText(reg, key, c.name, v), c.found) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    QString v;
    // The bracket after a backslash belongs to the key's name; the section ends at the next one.
    EXPECT_TRUE(readWineRegistryText(reg, "Software\\Other] key", "x", v));
    EXPECT_EQ(v, "y");
    EXPECT_TRUE(wineRegistryHasKey(reg, "software\\infocrypt"));
    // A key must match by its whole name: Sbersign is only the beginning of Sbersign50.
    EXPECT_FALSE(wineRegistryHasKey(reg, "Software\\Infocrypt\\Sbersign"));
    EXPECT_FALSE(readWineRegistryText(reg, "Software\\Infocrypt\\Sbersign", "dev_sys", v));
}

TEST(WineRegistryFile, ReadOnly) {
    Prefix p;
    const QByteArray before = p.dir.read("prefix/system.reg");
    WineRegistry reg(p.root());
    EXPECT_FALSE(reg.writeString(Hive::LocalMachine, "Software\\Infocrypt\\Sbersign50", "dev_sys", "x"));
    EXPECT_FALSE(reg.writeDword(Hive::LocalMachine, "Software\\Infocrypt\\Sbersign50", "n", 1));
    EXPECT_EQ(p.dir.read("prefix/system.reg"), before);
}

namespace {

struct WineProgram : Prefix {
    RecordingRunner runner;
    SigningSetup setup;
    WineProgram() {
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end.
        dir.write("prefix/drive_c/Program Files/Bank Sign/sbersign.exe", QByteArray("MZ\x90\0", 4));
        setup.programFolder = "C:\\Program Files\\Bank Sign\\";
        setup.workingFolder = dir.path("zorvik/");
        setup.wineCommand = "/bin/true";  // stands for Wine: it is only recorded
        setup.winePrefixSetting = root();
    }
    // Each call builds from the setup and the files as they are then, so a test makes its changes
    // first.
    SigningProgram program() { return SigningProgram(runner, setup); }
};

}  // namespace

TEST(WineSigningProgram, AWindowsProgramRunsThroughWineInTheProgramFolder) {
    WineProgram w;
    SigningProgram sp = w.program();
    EXPECT_EQ(sp.kind(), SigningProgram::Kind::Windows);
    // Spaces, a semicolon and $( ) would be split or expanded by a shell; the name has to arrive
    // as one unchanged argument.
    EXPECT_TRUE(sp.sign(u("список 1; $(x).dbf")).ran());
    EXPECT_EQ(w.runner.last.program, "/bin/true");
    // The program is given to Wine by its Linux path, while the file to sign is a Windows path
    // relative to the working folder.
    EXPECT_EQ(w.runner.last.args, QStringList({w.drive("Program Files/Bank Sign/sbersign.exe"), "/s",
                                               u("ZELVO\\список 1; $(x).dbf")}));
    EXPECT_EQ(w.runner.last.workingDir, w.dir.path("zorvik/"));
    using Env = QList<QPair<QString, QString>>;
    EXPECT_EQ(w.runner.last.environment, Env({{"WINEPREFIX", w.root()}}));
    EXPECT_TRUE(sp.removeSignatures("f1234001.dbf").ran());
    // The first argument is the program's path, checked above, so it is skipped here.
    EXPECT_EQ(w.runner.last.args.mid(1), QStringList({"/e", "ZELVO\\f1234001.dbf"}));

    // A native program beside it is the one that runs, as the stand-in always has.
    w.dir.write("prefix/drive_c/Program Files/Bank Sign/sbersign", "#!/bin/sh\n");
    QFile::setPermissions(w.drive("Program Files/Bank Sign/sbersign"), QFile::ReadOwner | QFile::ExeOwner);
    // Built anew because sp was made before the native file existed.
    SigningProgram native = w.program();
    EXPECT_EQ(native.kind(), SigningProgram::Kind::Native);
    EXPECT_TRUE(native.sign("f1234001.dbf").ran());
    EXPECT_EQ(w.runner.last.program, w.drive("Program Files/Bank Sign/sbersign"));
    // Without Wine the arguments start at the switch, and the file's path uses a forward slash.
    EXPECT_EQ(w.runner.last.args, QStringList({"/s", "ZELVO/f1234001.dbf"}));
    EXPECT_TRUE(w.runner.last.environment.isEmpty());
}

TEST(WineSigningProgram, WhatIsMissingIsToldAndNothingRuns) {
    // Each change spoils one thing in a working setup. The text is a fragment of the message, with
    // %DIR% for the test folder, whose path is known only at run time.
    const struct {
        const char* what;
        std::function<void(WineProgram&)> change;
        SigningRun::Problem problem;
        const char* says;
    } cases[] = {
        {"no Wine", [](WineProgram& w) { w.setup.wineCommand = "no-such-wine-command"; },
         SigningRun::Problem::NoWine, "установите Wine"},
        {"no Wine at a path", [](WineProgram& w) { w.setup.wineCommand = w.dir.path("wine/bin/wine"); },
         SigningRun::Problem::NoWine, "«%DIR%wine/bin/wine»"},
        {"no prefix", [](WineProgram& w) { QFile::remove(w.dir.path("prefix/system.reg")); },
         SigningRun::Problem::NoPrefix, "Не найдена папка Wine «%DIR%prefix»"},
        {"no prefix for drive C:", [](WineProgram& w) { w.setup.winePrefixSetting = w.dir.path("none"); },
         SigningRun::Problem::NoPrefix, "wineprefix="},
        {"no program", [](WineProgram& w) { QFile::remove(w.drive("Program Files/Bank Sign/sbersign.exe")); },
         SigningRun::Problem::NoProgram, "нет программы подписи sbersign.exe"},
    };
    for (const auto& c : cases) {
        WineProgram w;
        // The change comes before program(), so the signing program is built from the spoiled
        // setup.
        c.change(w);
        SigningProgram sp = w.program();
        const SigningRun run = sp.sign("f1234001.dbf");
        EXPECT_EQ(run.problem, c.problem) << c.what;
        // The problem has to be found before anything is started, not read from a failed run.
        EXPECT_EQ(w.runner.runs, 0) << c.what;
        const QString says = u(c.says).replace("%DIR%", w.dir.dir());
        EXPECT_TRUE(sp.problemText(run).contains(says))
            << c.what << ": " << sp.problemText(run).toStdString();
    }
}

TEST(WineSigningProgram, TheKeyFileFromWinesRegistry) {
    WineProgram w;
    MemoryRegistry own;  // the program's own registry is not the one a Windows program sees
    own.writeString(Hive::LocalMachine, "SOFTWARE\\Infocrypt\\Sbersign50", "dev_sys", "/elsewhere/key");
    // Wine's registry has no such key yet, and the answer stays empty instead of falling back to
    // the value in own.
    EXPECT_EQ(w.program().keyFile(own), "");
    // The key's path is converted through the drive links like a folder. The file itself need not
    // exist, as with "Bank keys", but a path on the unlinked drive E: gives an empty answer.
    const struct {
        QByteArray reg;
        QString key;
    } cases[] = {
        {"[Software\\\\Infocrypt\\\\Sbersign50] 1\n\"dev_sys\"=\"C:\\\\Bank keys\\\\secret.key\"\n",
         w.drive("Bank keys/secret.key")},
        // A 32-bit program's keys in a 64-bit prefix.
        {"[Software\\\\Wow6432Node\\\\Infocrypt\\\\Sbersign50] 1\n\"dev_sys\"=\"Z:\\\\keys\\\\a.key\"\n",
         "/keys/a.key"},
        {"[Software\\\\Infocrypt\\\\Sbersign50] 1\n\"dev_sys\"=\"E:\\\\a.key\"\n", ""},
    };
    for (const auto& c : cases) {
        // The whole registry file is replaced, so no key from the row before remains.
        w.dir.write("prefix/system.reg", "WINE REGISTRY Version 2\n\n" + c.reg);
        EXPECT_EQ(w.program().keyFile(own), c.key) << c.reg.toStdString();
    }
    // A native program keeps the program's own registry.
    w.setup.programFolder = w.dir.path("native/");
    // The name ends in .exe, but the content is a shell script and the folder is a Linux path, so
    // the key comes from own, unconverted.
    w.dir.write("native/sbersign.exe", "#!/bin/sh\n");
    EXPECT_EQ(w.program().keyFile(own), "/elsewhere/key");
}
