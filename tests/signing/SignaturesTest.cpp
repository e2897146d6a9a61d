// Signatures found in the tail of a list file, the key lifetime warnings, the command lines
// given to the signing program, and the stand-in signing program itself.
#include "listfiles/BankListFile.h"
#include "listfiles/dbf/TDBF.h"
#include "platform/Text.h"
#include "signing/ListSignatures.h"
#include "signing/SigningProgram.h"
#include "support/QtPrint.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// One tail and the two texts expected from it; an empty expectation means that no signature is
// found in that place. The pointers are not owned, so the strings behind them must outlive the
// table.
struct TailCase {
    const char* name;
    const char* tail;
    const char* id1;
    const char* first;
    const char* second;
};

// A block as the stand-in signing program writes it.
const char* kBlock1 = "\r\n7701DEMO-0001 05.03.2024 09:05:07 BICS SBERSIGN DEMO\r\n";
const char* kBlock2 = "\r\n7701DEMO-0002 06.03.2024 10:00:00 BICS SBERSIGN DEMO\r\n";

}  // namespace

TEST(Signatures, FoundInTheTailByPrefixAndBics) {
    // Named strings and not temporaries, because the cases below keep their c_str() pointers. Each
    // is built from the one before it: one, two and three blocks.
    const std::string one = kBlock1, two = one + kBlock2, three = two + "\r\n7701DEMO-0003 x BICS\r\n";
    // A signature runs from the prefix to one character before BICS, the space between them: 33
    // characters for the first block. "7701BICS" has no space there and so loses its last digit,
    // giving "770". Without BICS exactly 32 characters are taken. A third block replaces both
    // texts by the error, and the prefix is matched without regard to case but returned as
    // written.
    const TailCase cases[] = {
        {"unsigned", "\x1a", "7701", "", ""},
        {"one block", one.c_str(), "7701", "7701DEMO-0001 05.03.2024 09:05:07", ""},
        {"two blocks", two.c_str(), "7701", "7701DEMO-0001 05.03.2024 09:05:07",
         "7701DEMO-0002 06.03.2024 10:00:00"},
        {"three blocks", three.c_str(), "7701", "Ошибка! Подписано более 2 раз",
         "Ошибка! Подписано более 2 раз"},
        {"prefix in other case", "\r\nab12cd SIGN BICS", "AB12", "ab12cd SIGN", ""},
        {"no BICS: 32 characters", "..7701-0123456789-0123456789-0123456789", "7701",
         "7701-0123456789-0123456789-01234", ""},
        {"BICS right after the prefix", "7701BICS", "7701", "770", ""},
        {"a second prefix within 37 characters is the same block", "7701 A BICS 7701 B BICS", "7701",
         "7701 A", ""},
        // The next block is looked for 37 characters after the start of this one: a prefix that
        // starts at the 37th is cut, one at the 38th is found.
        {"prefix starting 36 characters on", "7701 A BICS ........................7701 B BICS", "7701",
         "7701 A", ""},
        {"prefix starting 37 characters on", "7701 A BICS .........................7701 B BICS", "7701",
         "7701 A", "7701 B"},

        {"someone else's signature", one.c_str(), "5500", "", ""},
        {"empty prefix finds nothing", one.c_str(), "", "", ""},
    };
    for (const TailCase& c : cases) {
        const ListSignatures s = findSignatures(u(c.tail), u(c.id1));
        EXPECT_EQ(s.first, u(c.first)) << c.name;
        EXPECT_EQ(s.second, u(c.second)) << c.name;
    }
}

TEST(Signatures, KeyLifetimeMessages) {
    const QString none;
    // What counts is lifetime minus age: 457 - 440 = 17 and 457 - 428 = 29 give the number in the
    // text, while 30 gives nothing. One day left has its own wording, and zero or less means
    // expired, as for 457 - 900 = -443. A negative age only adds days: 457 + 3 = 460.
    const struct {
        int lifetime, age;
        QString message;
    } cases[] = {
        {457, 440, u("Срок действия этой ЭЦП остался меньше 17 дней!")},
        {457, 428, u("Срок действия этой ЭЦП остался меньше 29 дней!")},
        {457, 427, none},  // 30 days left
        {457, 454, u("Срок действия этой ЭЦП остался меньше 3 дней!")},
        {457, 455, none},  // 2 days left
        {457, 456, u("Срок действия этой ЭЦП остался меньше 1 дня")},
        {457, 457, u("Срок действия этой ЭЦП закончился!")},
        {457, 900, u("Срок действия этой ЭЦП закончился!")},
        {457, -3, none},  // a key file dated in the future
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyLifetimeMessage(c.lifetime, c.age), c.message) << c.lifetime << " " << c.age;
}

TEST(Signatures, ListNumberFromTheName) {
    // The number is the last three characters of the name before its first dot. Cutting at the
    // last dot would turn "t12.5.dbf" into "2.5". A shorter name is returned whole.
    EXPECT_EQ(listNumberOfName("f1234001.dbf"), "001");
    EXPECT_EQ(listNumberOfName("t12.5.dbf"), "t12");
    EXPECT_EQ(listNumberOfName("7.dbf"), "7");
}

// The list's own cells may hold the identifier's digits (an account number here): only what
// follows the table is a signature.
TEST(Signatures, TheTableItselfIsNeverTakenForASignature) {
    TestFolder dir;
    BankListHeader h;
    h.paymentOrderNumber = "1";
    h.kindCode = "01";
    // The account holds 7701 after its ninth digit, 408178100-7701-0000001, and the file name
    // holds it too. A search over the raw end of the file would take either the cell or its
    // neighbours for a signature.
    const std::vector<BankListRow> rows = {{"1", "40817810077010000001", u("Иванов"), u("Иван"), {}, 770.1}};
    writeBankList(dir.path("f7701001.dbf"), h, rows);
    TDBF table;
    SignedListInfo info = readSignedList(table, dir.dir(), "f7701001.dbf", "7701");
    EXPECT_EQ(info.sum, "770.1");
    EXPECT_EQ(info.signatures.first, QString());
    EXPECT_EQ(info.signatures.second, QString());

    QFile f(dir.path("f7701001.dbf"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(kBlock1);
    f.close();
    // The same TDBF serves both calls, which works only because each read leaves it closed; the
    // last check below holds it to that.
    info = readSignedList(table, dir.dir(), "f7701001.dbf", "7701");
    EXPECT_EQ(info.signatures.first, "7701DEMO-0001 05.03.2024 09:05:07");
    EXPECT_FALSE(table.Active());
}

TEST(Signatures, TheTailIsTheLast500BytesExactly) {
    // The identifier starting exactly 500 bytes before the end is read; one byte further, it is
    // cut and the block is not found.
    for (const int fromEnd : {500, 501, 400}) {
        SCOPED_TRACE(fromEnd);
        TestFolder dir;
        BankListHeader h;
        writeBankList(dir.path("f1001.dbf"), h, {{"1", "1", "A", "B", "C", 1}});
        const QByteArray block = "7701DEMO-0001 05.03.2024 09:05:07 BICS";
        QFile f(dir.path("f1001.dbf"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(600, ' '));  // after the table: the tail never reaches into it
        f.write(block);
        // The padding puts the start of the block fromEnd bytes before the end. The block is 38
        // bytes long, so 500 needs 462 spaces. With 501 the first 7 falls outside the tail and
        // "701DEMO" no longer matches the prefix.
        f.write(QByteArray(fromEnd - block.size(), ' '));
        f.close();
        TDBF table;
        EXPECT_EQ(readSignedList(table, dir.dir(), "f1001.dbf", "7701").signatures.first,
                  fromEnd <= 500 ? QString("7701DEMO-0001 05.03.2024 09:05:07") : QString());
    }
}

TEST(Signatures, OnlyTheLast500BytesAreRead) {
    TestFolder dir;
    BankListHeader h;
    writeBankList(dir.path("f1001.dbf"), h, {{"1", "1", "A", "B", "C", 1}});
    QFile f(dir.path("f1001.dbf"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(kBlock1);
    // These spaces fill the tail completely, so a signature that is certainly in the file must
    // still not be reported.
    f.write(QByteArray(500, ' '));  // pushes the block out of the tail
    f.close();
    TDBF table;
    EXPECT_EQ(readSignedList(table, dir.dir(), "f1001.dbf", "7701").signatures.first, QString());
}

namespace {

// Starts no process: it keeps the last request for the test to look at and returns an outcome that
// counts as run, or as failed to start when started is false. A second call overwrites the first
// request.
struct RecordingRunner : ProcessRunner {
    ProcessOutcome runAndWait(const ProcessRequest& r) override {
        program = r.program;
        args = r.args;
        workdir = r.workingDir;
        environment = r.environment;
        ProcessOutcome out;
        if (!started) out.status = ProcessOutcome::Status::FailedToStart;
        return out;
    }
    QString program, workdir;
    QStringList args;
    QList<QPair<QString, QString>> environment;
    bool started = true;
    int runs = 0;
};

// The folder goes in just as the settings would hold it, with or without a trailing slash, since
// the tests below depend on that difference.
SigningSetup setupFor(const QString& folder, const QString& workdir) {
    SigningSetup s;
    s.programFolder = folder;
    s.workingFolder = workdir;
    return s;
}

}  // namespace

TEST(SigningProgramRun, ProgramAndArgumentsGoSeparately) {
    TestFolder dir;
    dir.write("bank sign/sbersign.exe", "#!/bin/sh\n");  // no Windows program: run as it is
    RecordingRunner r;
    SigningProgram sp(r, setupFor(dir.path("bank sign/"), "/home/clerk/zorvik/"));
    // The quotes, the semicolon and the spaces must arrive inside one argument. Nothing is quoted
    // or escaped, because the arguments travel as a list and no shell reads them.
    EXPECT_TRUE(sp.sign("a b'\"; rm -rf x.dbf").ran());
    EXPECT_EQ(r.program, dir.path("bank sign/sbersign.exe"));
    EXPECT_EQ(r.args, QStringList({"/s", "ZELVO/a b'\"; rm -rf x.dbf"}));
    EXPECT_EQ(r.workdir, "/home/clerk/zorvik/");
    // A program run directly gets no extra environment variables.
    EXPECT_TRUE(r.environment.isEmpty());
    r.started = false;
    // The same SigningProgram reports the failure as a problem of its own kind, and the request
    // below shows that removal differs from signing only in the switch, /e in place of /s.
    EXPECT_EQ(sp.removeSignatures("f1234001.dbf").problem, SigningRun::Problem::NotStarted);
    EXPECT_EQ(r.args, QStringList({"/e", "ZELVO/f1234001.dbf"}));
}

TEST(SigningProgramRun, ARelativeFolderIsTakenFromTheProgramFolderNotTheSearchPath) {
    RecordingRunner r;
    // The program name is joined straight onto the folder text, so "0" without a slash gives
    // "0sbersign.exe". An empty folder still gives a full path: a bare name would be looked up in
    // PATH. A backslash at the end counts as a slash.
    EXPECT_EQ(SigningProgram(r, setupFor("0", "/home/clerk/zorvik/")).program(),
              "/home/clerk/zorvik/0sbersign.exe");
    EXPECT_EQ(SigningProgram(r, setupFor("", "/home/clerk/zorvik/")).program(),
              "/home/clerk/zorvik/sbersign.exe");
    EXPECT_EQ(SigningProgram(r, setupFor("sign/", "/home/clerk/zorvik/")).program(),
              "/home/clerk/zorvik/sign/sbersign.exe");
    EXPECT_EQ(SigningProgram(r, setupFor("sign\\", "/home/clerk/zorvik/")).program(),
              "/home/clerk/zorvik/sign/sbersign.exe");
}

namespace {

QString standIn() {
    // The build folder from the environment wins; without it the program is expected beside the
    // test executable.
    const QByteArray dir = qgetenv("ZORVIK_BINARY_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + "/sbersign"
                         : QString::fromLocal8Bit(dir) + "/bin/sbersign";
}

int runStandIn(const QStringList& args, const QString& workdir, const QString& orgId = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An identifier inherited from the caller's shell would change the signatures, so the child
    // sees the variable only when the test passes one.
    env.remove("SBERSIGN_ORG_ID");
    if (!orgId.isEmpty()) env.insert("SBERSIGN_ORG_ID", orgId);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workdir);
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    p.start(standIn(), args);
    // False both when the ten seconds run out and when the program cannot start; -1 keeps either
    // apart from a normal exit with 0.
    if (!p.waitForFinished(10000)) return -1;
    return p.exitCode();
}

}  // namespace

// The stand-in signing program: one block per run behind the table, all of them gone with /e.
TEST(StandInSigningProgram, SignsRemovesAndRefusesWhatIsNotAList) {
    TestFolder dir;
    QDir().mkpath(dir.path("ZELVO"));
    writeBankList(dir.path("ZELVO/f1001.dbf"), BankListHeader{}, {{"1", "1", "A", "B", "C", 1}});
    // The bytes before signing are the yardstick: signatures may only be added behind them, and
    // removal must bring back exactly these.
    const QByteArray table = dir.read("ZELVO/f1001.dbf");
    EXPECT_EQ(runStandIn({"/s", "ZELVO/f1001.dbf"}, dir.dir(), "5500ORG"), 0);
    // The file as a Windows command line names it.
    EXPECT_EQ(runStandIn({"/s", "ZELVO\\f1001.dbf"}, dir.dir(), "5500ORG"), 0);
    const QByteArray signed_ = dir.read("ZELVO/f1001.dbf");
    ASSERT_TRUE(signed_.startsWith(table));
    // Only what follows the table is searched. Latin-1 turns each byte into one character, so
    // positions in the text are positions in the file. The block numbers show that the second run
    // counted the first block.
    const ListSignatures s = findSignatures(QString::fromLatin1(signed_.mid(table.size())), "5500");
    EXPECT_TRUE(s.first.startsWith("5500ORG-0001 ")) << s.first.toStdString();
    EXPECT_TRUE(s.second.startsWith("5500ORG-0002 ")) << s.second.toStdString();
    EXPECT_EQ(runStandIn({"/e", "ZELVO/f1001.dbf"}, dir.dir()), 0);
    EXPECT_EQ(dir.read("ZELVO/f1001.dbf"), table);

    EXPECT_NE(runStandIn({"/s", "ZELVO/missing.dbf"}, dir.dir()), 0);
    // A refused run must not create the file it was asked to sign; the checks below also want a
    // non-table and an unknown switch to leave the file as it was.
    EXPECT_FALSE(dir.exists("ZELVO/missing.dbf"));
    dir.write("ZELVO/notes.dbf", "hello");
    EXPECT_NE(runStandIn({"/s", "ZELVO/notes.dbf"}, dir.dir()), 0);
    EXPECT_EQ(dir.read("ZELVO/notes.dbf"), "hello");
    EXPECT_NE(runStandIn({"/x", "ZELVO/f1001.dbf"}, dir.dir()), 0);
    EXPECT_EQ(dir.read("ZELVO/f1001.dbf"), table);
}
