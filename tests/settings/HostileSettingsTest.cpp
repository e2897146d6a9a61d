// zelvo.ini as real offices have it: grown large, written by a text editor, or not a file at all.
// A file read soundly keeps every key through a write; one that cannot be read is told once,
// reads as defaults and stays on disk exactly as it was.
#include "platform/Platform.h"
#include "settings/TSettingsStore.h"
#include "support/FileSnapshot.h"
#include "support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zorvik;
using zorvik::test::snapshotOf;
using zorvik::test::TestFolder;

namespace {

QString s8(const char* s) { return QString::fromUtf8(s); }

// A plain blocking open for reading would wait here for ever, as nothing opens the other end for
// writing.
void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

void makeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // The path has to fit the fixed array in sockaddr_un; strictly less leaves room for the
    // closing zero, which the zeroed structure already holds.
    ASSERT_LT(size_t(p.size()), sizeof a.sun_path);
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::close(fd);  // the socket file stays
}

// One way for the settings file to be unusable: make() builds it as zelvo.ini in an empty test
// folder, and told must match, word for word, the reason inside the warning.
struct Unsound {
    const char* what;
    std::function<void(const TestFolder&)> make;
    const char* told;  // the reason the clerk reads
};

// Links are judged by what they lead to: the one to /dev/zero is reported as a device, and only
// the one whose target does not exist is reported as a link.
const Unsound kUnsound[] = {
    {"a FIFO", [](const TestFolder& t) { makeFifo(t.path("zelvo.ini")); },
     "это канал (FIFO), а не обычный файл"},
    {"a link to /dev/zero", [](const TestFolder& t) { QFile::link("/dev/zero", t.path("zelvo.ini")); },
     "это устройство, а не обычный файл"},
    {"a folder", [](const TestFolder& t) { QDir().mkpath(t.path("zelvo.ini/inside")); },
     "это папка, а не файл"},
    {"a socket", [](const TestFolder& t) { makeSocket(t.path("zelvo.ini")); },
     "это сокет, а не обычный файл"},
    {"a link to nothing", [](const TestFolder& t) { QFile::link(t.path("gone.ini"), t.path("zelvo.ini")); },
     "это ссылка на файл, которого нет"},
    {"larger than the ceiling",
     [](const TestFolder& t) {
         // The file starts with good settings, so its size alone is the reason to refuse it, and a
         // reader that took just the beginning would give itself away by returning 5.
         t.write("zelvo.ini", "[Options]\r\notkrit=5\r\n");
         QFile f(t.path("zelvo.ini"));
         ASSERT_TRUE(f.resize(TSettingsStore::kMaxBytes + 1));  // sparse: nothing is really written
     },
     "файл больше 64 МБ"},
    {"binary with zero bytes",
     [](const TestFolder& t) {
         // The length is given because a QByteArray made from a plain C string would end at the
         // first zero. The 24 bytes are 21 of text, two zeros and 0x01.
         t.write("zelvo.ini", QByteArray("[Options]\r\notkrit=5\r\n\0\0\x01\x02", 24));
     },
     "в файле есть нулевые байты, это не текст"},
    {"UTF-8 mark with broken bytes",
     [](const TestFolder& t) { t.write("zelvo.ini", "\xEF\xBB\xBF[Options]\r\nbank=\xD0\r\n"); },
     "текст файла испорчен (неверные байты в кодировке файла)"},
    {"UTF-16 mark with half a character",
     [](const TestFolder& t) { t.write("zelvo.ini", QByteArray("\xFF\xFE[\0O\0p\0", 9)); },
     "текст файла испорчен (неверные байты в кодировке файла)"},
};

// GoogleTest puts the instantiation's prefix before this name, so these cases run as
// Files/UnsoundSettings, apart from the plain UnsoundSettings tests below.
class UnsoundSettings : public ::testing::TestWithParam<Unsound> {};

}  // namespace

TEST_P(UnsoundSettings, ToldOnceReadAsDefaultsNeverWritten) {
    TestFolder t;
    GetParam().make(t);
    const QString path = t.path("zelvo.ini");
    // Taken before the store exists, so that whatever the store does to the path shows in the
    // comparison at the end.
    const QByteArray before = snapshotOf(path);
    ScriptedPrompter prompter;
    TSettingsStore::BeginRun(&prompter);
    TSettingsStore s(path);
    // Where the file does hold otkrit=5, getting 1 back shows that nothing was salvaged from its
    // readable part.
    EXPECT_EQ(s.option("otkrit", "1"), "1");
    EXPECT_EQ(s.optionInt("rezerv", 10), 10);
    s.setOption("otkrit", "7");
    s.WriteStrings("RXDBGrid1", {{"col0", "40"}});
    // The 7 set above is not kept in memory either: after a refusal, reads go on giving the
    // caller's default.
    EXPECT_EQ(s.option("otkrit", "1"), "1");
    EXPECT_TRUE(s.Refused());
    TSettingsStore::EndRun();

    // Two reads and two writes came before the first repeated read, yet one warning in all is
    // allowed.
    ASSERT_EQ(prompter.records().size(), 1) << prompter.texts().join("\n").toStdString();
    const PromptRecord& r = prompter.records()[0];
    EXPECT_EQ(r.caption, s8("Внимание"));
    EXPECT_EQ(r.icon, MsgIcon::Warning);
    EXPECT_EQ(r.text, s8("Файл настроек %1 не прочитан: %2.\r"
                         "Программа работает с настройками по умолчанию и до конца работы ничего не "
                         "запишет в этот файл. Исправьте или уберите его и запустите программу снова.")
                          .arg(path, s8(GetParam().told)));
    EXPECT_EQ(snapshotOf(path), before);
    // A lock file left beside the settings would also be a trace in the clerk's folder.
    EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

// GoogleTest allows only letters, digits and underscores in these names, so "a link to /dev/zero"
// becomes "a_link_to__dev_zero". The descriptions must still differ after that, since the names
// have to be unique.
INSTANTIATE_TEST_SUITE_P(Files, UnsoundSettings, ::testing::ValuesIn(kUnsound), [](const auto& info) {
    std::string n;
    for (const char* c = info.param.what; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

TEST(UnsoundSettings, UnreadableFileIsLeftAlone) {
    // Permission bits do not stop root, so the file below would be read and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TestFolder t;
    // Mode 0200, set next, lets the owner write but not read. A store that looked only at whether
    // it may write could replace settings it never saw.
    t.write("zelvo.ini", "[Options]\r\notkrit=5\r\n");
    ::chmod(QFile::encodeName(t.path("zelvo.ini")).constData(), 0200);
    ScriptedPrompter prompter;
    TSettingsStore::BeginRun(&prompter);
    TSettingsStore s(t.path("zelvo.ini"));
    EXPECT_EQ(s.option("otkrit", "1"), "1");
    s.setOption("otkrit", "9");
    TSettingsStore::EndRun();
    ::chmod(QFile::encodeName(t.path("zelvo.ini")).constData(), 0600);
    EXPECT_EQ(t.read("zelvo.ini"), "[Options]\r\notkrit=5\r\n");
    ASSERT_EQ(prompter.records().size(), 1);
    EXPECT_TRUE(prompter.records()[0].text.contains(s8("нет прав на доступ к файлу")));
}

// What the program or a text editor could have written is read whole and kept whole.
TEST(SoundSettings, LargeAndEditorFilesReadInFullAndKeptThroughAWrite) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QString huge(5 * 1000 * 1000, QChar(0x416));  // 5 M Cyrillic characters: 10 MB of UTF-8
    // The byte order mark tells the reader which UTF-16 it has. The explicit QByteArray matters:
    // encode() gives a lazy object that refers to enc, which is gone once the lambda returns.
    auto utf16 = [](QStringEncoder::Encoding e, const QString& text) {
        QStringEncoder enc(e, QStringEncoder::Flag::WriteBom);
        return QByteArray(enc.encode(text));
    };
    const QString text = s8("[Options]\r\nbank=Сбербанк России\r\nOSB= 8606 \r\nglbuh=") + huge + "\r\n";
    const Case cases[] = {
        {"UTF-8, one value of 5 M characters", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE (Notepad's Unicode)", utf16(QStringEncoder::Utf16LE, text)},
        {"UTF-16 BE", utf16(QStringEncoder::Utf16BE, text)},
    };
    for (const Case& c : cases) {
        TestFolder t;
        t.write("zelvo.ini", c.bytes);
        ScriptedPrompter prompter;
        TSettingsStore::BeginRun(&prompter);
        TSettingsStore s(t.path("zelvo.ini"));
        EXPECT_EQ(s.option("bank", ""), s8("Сбербанк России")) << c.what;
        EXPECT_EQ(s.option("OSB", ""), "8606") << c.what;  // spaces around a value are not part of it
        EXPECT_EQ(s.option("glbuh", "").size(), huge.size()) << c.what;
        // otkrit is not in the file, so this write has to add a key; the reads after it show
        // whether the old values came through, the huge one compared in full.
        s.setOption("otkrit", "3");
        EXPECT_EQ(s.option("otkrit", ""), "3") << c.what;
        EXPECT_EQ(s.option("glbuh", ""), huge) << c.what;
        EXPECT_EQ(s.option("bank", ""), s8("Сбербанк России")) << c.what;
        EXPECT_FALSE(s.Refused()) << c.what;
        TSettingsStore::EndRun();
        EXPECT_TRUE(prompter.records().isEmpty()) << c.what;
    }
}

// Two copies of the program writing their own keys at once: each read-modify-write holds the lock,
// so neither loses the other's keys.
TEST(SoundSettings, TwoWritersAtOnceLoseNoKey) {
    TestFolder t;
    const QString child = QString::fromLocal8Bit(qgetenv("ZORVIK_BINARY_DIR")) + "/bin/fault_child";
    QProcess a, b;
    // Both children are started before either is waited for, so that their writes can overlap.
    a.start(child, {"settings", t.dir(), "a"});
    b.start(child, {"settings", t.dir(), "b"});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    ASSERT_EQ(a.exitCode(), 0);
    ASSERT_EQ(b.exitCode(), 0);
    TSettingsStore s(t.path("zelvo.ini"));
    // Each writer should leave 100 keys, a0 to a99 and b0 to b99, each holding its own number. A
    // lost key reads as the empty default, which equals no number, and so is counted.
    int missing = 0;
    for (const char* p : {"a", "b"})
        for (int i = 0; i < 100; ++i)
            if (s.ReadString("Both", QString("%1%2").arg(p).arg(i), "") != QString::number(i)) ++missing;
    EXPECT_EQ(missing, 0);
}

// The whole program on an unsound settings file: told once at start, works on the defaults,
// and closing it (which writes the grid widths) leaves the file as it was.
TEST(UnsoundSettings, TheProgramRunsOnDefaultsAndClosesWithoutWriting) {
    zorvik::test::ProgramFixture fx;
    // 30 bytes: 21 of text, the zero, seven of "garbage" and the literal's own closing zero.
    fx.folder.write("zelvo.ini", QByteArray("[Options]\r\notkrit=5\r\n\0garbage", 30));
    const QByteArray before = fx.folder.read("zelvo.ini");
    // Queued before the start, because the warning comes up while the program is starting.
    fx.prompter().answer(Ok);
    fx.start();
    // The label shows the default 1, not the 5 that stands in the file.
    EXPECT_EQ(fx.f1().Label8->text(), "1");
    fx.stop();
    // Compared only after stop(), since closing is when the grid widths would be written.
    EXPECT_EQ(fx.folder.read("zelvo.ini"), before);
    ASSERT_EQ(fx.prompter().records().size(), 1) << fx.prompter().texts().join("\n").toStdString();
    EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(s8("Файл настроек ")));
}
