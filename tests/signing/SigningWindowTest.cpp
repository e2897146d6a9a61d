// "Подпись списков" with the stand-in signing program: signing once and twice, refusals, removing
// signatures, a program that does not start, the key lifetime warnings, saving for the bank,
// archiving, sorting and the input language.
#include "listfiles/BankListFile.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "signing/TForm11.h"
#include "signing/TForm4.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zorvik;
using namespace zorvik::test;

// Readable failures.

namespace {

// The stand-in signing program built beside the tests.
QString standInProgram() {
    // Has to name an existing file, because the fixture below copies it as sbersign.exe; the
    // environment variable is for builds where it is not beside the tests.
    const QByteArray dir = qgetenv("ZORVIK_BINARY_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + "/sbersign"
                         : QString::fromLocal8Bit(dir) + "/bin/sbersign";
}

// The date and time come from the moment of signing, so only their shape is matched. The number
// after the dash tells the first block from the second.
const QRegularExpression kSignature1(R"(^7701DEMO-0001 \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)");
const QRegularExpression kSignature2(R"(^7701DEMO-0002 \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)");

// The program started with a working signing program and the helpers that play the clerk. Lists
// lie in ZELVO under the test folder; inWindow opens the signing window and runs the clerk's steps
// inside it, and the other helpers act on that window. Message boxes take their answers from a
// queue, so an answer has to be queued before the step that raises the question.
struct Signing : ProgramFixture {
    // The folder of sbersign.exe, with a space in its name.
    QString programFolder() const { return folder.path("bank sign/"); }

    Signing() {
        // The forms used further down exist only once the program has started.
        start();
        const QString exe = programFolder() + "sbersign.exe";
        QDir().mkpath(programFolder());
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor. A failed copy therefore shows up here first and then in the tests that
        // sign.
        EXPECT_TRUE(QFile::copy(standInProgram(), exe)) << standInProgram().toStdString();
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
        folder.write("bank sign/sbersign.ini", "id=7701DEMO\r\n");
        // The window finds signatures by this prefix, which must be the beginning of the id in
        // sbersign.ini: 7701 matches the blocks that start with 7701DEMO. With a different prefix
        // a signed list would look unsigned.
        TSettingsStore(folder.path("zelvo.ini")).setOption("id1", "7701");
        f2().LabeledEdit11->setText(programFolder());
        f11().SignSettleMs = 0;
    }

    TForm11& f11() { return *find<TForm11>("TForm11"); }
    QTreeWidget* lv() { return f11().ListView1; }

    // One employee, so the sum of the list equals the amount: the default shows as "1500.5" in the
    // window. The name decides the list number, 001 for f1234001.dbf.
    void writeList(const QString& name, double amount = 1500.5) {
        BankListHeader h;
        h.paymentOrderNumber = "17";
        h.paymentOrderDate = "05.03.2024";
        h.kindCode = "01";
        writeBankList(folder.path("ZELVO/" + name), h,
                      {{"1", "40817810000000000001", u("Иванова"), u("Анна"), u("Петровна"), amount}});
    }
    void append(const QString& rel, const QByteArray& bytes) {
        QFile f(folder.path(rel));
        // A failed ASSERT leaves only this helper; the test that called it goes on with the file
        // unchanged.
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }

    // Opens the signing window from the main window, plays the clerk in it, and closes it.
    void inWindow(const std::function<void()>& clerk) {
        // The click below does not return until the window is closed, so the steps are queued
        // first. They run during that click, which is why the tests may capture their locals by
        // reference.
        modal().then([clerk](QDialog&) { clerk(); });
        f1().BitBtn15->click();
    }

    QTreeWidgetItem* row(const QString& name) {
        const auto found = lv()->findItems(name, Qt::MatchExactly, TForm11::ColFileName);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        // value(0) gives a null pointer when nothing was found, where indexing would fail. Rows
        // are looked up by name for each use, so no item pointer is kept across a refill of the
        // list.
        return found.value(0);
    }
    QStringList cells(const QString& name) {
        QTreeWidgetItem* r = row(name);
        QStringList c;
        // The five columns are file name, list number, sum, first and second signature, so c[3]
        // and c[4] in the tests are the signatures. A missing row gives an empty list instead of a
        // crash.
        for (int i = 0; r && i < 5; ++i) c << r->text(i);
        return c;
    }
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < lv()->topLevelItemCount(); ++i) out << lv()->topLevelItem(i)->text(c);
        return out;
    }
    // A mouse click on the row.
    void click(const QString& name) {
        QTreeWidgetItem* r = row(name);
        ASSERT_NE(r, nullptr);
        // The rectangle of a row scrolled out of sight lies outside the viewport, and the click
        // would miss it. The click goes to the viewport because that is the widget that receives
        // the mouse in an item view.
        lv()->scrollToItem(r);
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, lv()->visualItemRect(r).center());
    }
    // Selected by the keyboard: the row is selected, but not chosen.
    void select(const QString& name) {
        lv()->setFocus();
        // No mouse event takes place, so the window gets a current row but not a chosen list;
        // several tests rest on this difference from click().
        lv()->setCurrentItem(row(name));
    }
    // Answers the carrier question; told: a message follows the run (a failure, the key's age).
    void sign(int answer = Ok, bool told = false) {
        // Answers are used in the order they are queued: the carrier question comes first, the
        // message after the run second. A wrong value of told leaves an answer over or a message
        // without one.
        prompter().answer(answer);
        if (told) prompter().answer(Ok);
        f11().BitBtn1->click();
    }
    void setKeyFileAge(int days) {
        const QString key = folder.path("key/secret.key");
        if (!folder.exists("key/secret.key")) folder.write("key/secret.key", "key");
        // The window finds the key file through this value, so without a call to this helper there
        // is no key whose age could be checked.
        sp.registry.writeString(Hive::LocalMachine, "SOFTWARE\\Infocrypt\\Sbersign50", "dev_sys", key);
        QFile f(key);
        // setFileTime works only on an open file. ReadWrite keeps the content, where WriteOnly
        // would truncate it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The age is counted from the program's own clock, not the system's, so the result does
        // not depend on the day of the run.
        ASSERT_TRUE(f.setFileTime(QDateTime(clock().today().addDays(-days), QTime(12, 0)),
                                  QFileDevice::FileModificationTime));
    }
    QStringList languageCalls() { return sp.input.calls(); }
};

// Which of the two is asked depends on the signatures the list already has: the first for an
// unsigned list, the second for a list signed once.
const char* kAskCarrier1 = "Вставьте цифровой носитель с ЭЦП №1";
const char* kAskCarrier2 = "Вставьте цифровой носитель с ЭЦП №2";
const char* kTooMany = "Ошибка! Подписано более 2 раз";

}  // namespace

TEST(SigningWindow, SignOnceThenTwiceThenNoMore) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    // Compared after the cancelled attempt, which may not touch the list at all.
    const QByteArray unsigned_ = fx.folder.read("ZELVO/f1234001.dbf");
    fx.inWindow([&] {
        EXPECT_EQ(fx.f11().windowTitle(), u("Подпись списков"));
        EXPECT_EQ(fx.cells("f1234001.dbf"), QStringList({"f1234001.dbf", "001", "1500.5", "", ""}));
        fx.click("f1234001.dbf");
        EXPECT_EQ(fx.f11().windowTitle(), u("Подпись списков - f1234001.dbf"));

        // Cancel stops everything before the run: the file stays as it was and no keyboard layout
        // is loaded.
        fx.sign(Cancel);  // the clerk has no carrier at hand
        EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), unsigned_);
        EXPECT_TRUE(fx.languageCalls().isEmpty());

        fx.sign();
        QStringList c = fx.cells("f1234001.dbf");
        EXPECT_TRUE(kSignature1.match(c[3]).hasMatch()) << c[3].toStdString();
        EXPECT_EQ(c[4], QString());
        // One signing loads two layouts, 00000409 and then 00000419. The cancelled attempt before
        // it added none.
        EXPECT_EQ(fx.languageCalls(), QStringList({"00000409", "00000419"}));

        fx.sign();  // the chosen row stays chosen after the refill
        c = fx.cells("f1234001.dbf");
        EXPECT_TRUE(kSignature1.match(c[3]).hasMatch()) << c[3].toStdString();
        EXPECT_TRUE(kSignature2.match(c[4]).hasMatch()) << c[4].toStdString();

        const QByteArray twice = fx.folder.read("ZELVO/f1234001.dbf");
        // With both signature cells filled the button does nothing, so no answer is queued; a
        // question here would be counted by unscripted() below.
        fx.f11().BitBtn1->click();  // both carriers have signed: nothing is asked or run
        EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), twice);
    });
    // The first carrier is named twice, for the cancelled attempt and for the one that went
    // through, and the second carrier once.
    EXPECT_EQ(fx.prompter().texts(), QStringList({u(kAskCarrier1), u(kAskCarrier1), u(kAskCarrier2)}));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
    EXPECT_EQ(fx.prompter().unscripted(), 0);
    // Closing brings back the language the last signing found.
    EXPECT_EQ(fx.languageCalls(), QStringList({"00000409", "00000419", "00000409", "00000419", "00000419"}));
    // The table itself is untouched behind the signatures.
    const BankListInfo info = readBankList(fx.folder.path("ZELVO/f1234001.dbf"));
    // The sum and the number of employees still read correctly, so the signatures did not disturb
    // the table in front of them.
    EXPECT_EQ(info.total, "1500.5");
    EXPECT_EQ(info.employeeCount, 1);
}

TEST(SigningWindow, ClosingWithoutSigningLeavesTheLanguageAlone) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    fx.inWindow([] {});
    // Opened a second time to cover the window's own close button; the first time the clerk does
    // nothing. Neither way may load a layout when nothing was signed.
    fx.inWindow([&] { fx.f11().BitBtn3->click(); });
    EXPECT_TRUE(fx.languageCalls().isEmpty());
}

TEST(SigningWindow, ClosingBringsBackTheLayoutTheSigningFound) {
    struct Case {
        const char* before;    // the clerk's layout when signing
        const char* restored;  // what closing loads again; none for a layout it does not know
    };
    const Case cases[] = {
        {"00000409", "00000409"}, {"00000419", "00000419"}, {"00000422", "00000422"}, {"00000407", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Signing fx;
        fx.writeList("f1234001.dbf");
        // The recorder logs this call too, so the expected list below begins with the clerk's own
        // layout.
        fx.sp.input.loadAndActivate(u(c.before));
        fx.inWindow([&] {
            fx.click("f1234001.dbf");
            fx.sign();
        });
        QStringList expected = {u(c.before), "00000409", "00000419"};
        // For 00000407 closing loads nothing, so the list ends with the pair from the signing
        // itself.
        if (c.restored) expected << u(c.restored);
        EXPECT_EQ(fx.languageCalls(), expected);
    }
}

TEST(SigningWindow, SignedMoreThanTwiceIsShownAndRefusedThenSignaturesAreRemoved) {
    Signing fx;
    fx.writeList("f1234002.dbf");
    const QByteArray table = fx.folder.read("ZELVO/f1234002.dbf");
    // Written straight into the file, because the window itself refuses to sign a third time. The
    // blocks have the form the signing program gives them, so removal can find them.
    for (const char* n : {"0001", "0002", "0003"})
        fx.append("ZELVO/f1234002.dbf",
                  QByteArray("\r\n7701DEMO-") + n + " 05.03.2024 09:05:07 BICS SBERSIGN DEMO\r\n");
    const QByteArray thrice = fx.folder.read("ZELVO/f1234002.dbf");
    fx.inWindow([&] {
        // Both cells show the error and neither shows a signature, although the first two blocks
        // are well formed.
        EXPECT_EQ(fx.cells("f1234002.dbf"),
                  QStringList({"f1234002.dbf", "002", "1500.5", u(kTooMany), u(kTooMany)}));
        fx.click("f1234002.dbf");
        // The button is refused without a question. The count of two records at the end, both
        // about removal, confirms that no carrier was asked for.
        fx.f11().BitBtn1->click();
        EXPECT_EQ(fx.folder.read("ZELVO/f1234002.dbf"), thrice);

        fx.prompter().answer(No);
        // The answer No must leave all three blocks in place; only the second round, answered Yes,
        // runs the program.
        fx.f11().N4->trigger();
        EXPECT_EQ(fx.folder.read("ZELVO/f1234002.dbf"), thrice);

        fx.prompter().answer(Yes);
        fx.f11().N4->trigger();
        EXPECT_EQ(fx.cells("f1234002.dbf"), QStringList({"f1234002.dbf", "002", "1500.5", "", ""}));
    });
    // Removal restores the list byte for byte, not just to something that reads as unsigned.
    EXPECT_EQ(fx.folder.read("ZELVO/f1234002.dbf"), table);
    ASSERT_EQ(fx.prompter().records().size(), 2);
    // Index 1 is the question answered Yes; the one answered No has the same wording and comes
    // before it.
    const PromptRecord& q = fx.prompter().records()[1];
    EXPECT_EQ(q.text, u("Действительно хотите снять подписи?"));
    EXPECT_EQ(q.caption, u("Подтвердите снятие ЭЦП"));
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.buttons, Yes | No);
    // isHidden tells whether the button itself was hidden. The window is closed by now, so
    // isVisible would be false for every widget in it and prove nothing.
    EXPECT_TRUE(fx.f11().BitBtn4->isHidden());
}

TEST(SigningWindow, AProgramThatDoesNotStartIsReportedAndTheListShowsTheFile) {
    Signing fx;
    fx.writeList("f1234003.dbf");
    fx.append("ZELVO/f1234003.dbf", "\r\n7701DEMO-0001 05.03.2024 09:05:07 BICS SBERSIGN DEMO\r\n");
    // Replaces the working folder set by the fixture, so both signing and removal look for the
    // program where there is none.
    fx.f2().LabeledEdit11->setText(fx.folder.path("nowhere/"));
    fx.inWindow([&] {
        fx.click("f1234003.dbf");
        // The list already has one signature, so the question is about the second carrier, and the
        // answer after it is for the error message.
        fx.sign(Ok, true);
        EXPECT_EQ(fx.cells("f1234003.dbf"),
                  QStringList({"f1234003.dbf", "003", "1500.5", "7701DEMO-0001 05.03.2024 09:05:07", ""}));
        fx.prompter().answer(Yes);
        fx.prompter().answer(Ok);
        fx.f11().N4->trigger();
        // A failed removal must not clear the cell: the row shows what the file holds, not what
        // was asked for.
        EXPECT_EQ(fx.cells("f1234003.dbf")[3], u("7701DEMO-0001 05.03.2024 09:05:07"));
    });
    const QStringList texts = fx.prompter().texts();
    // Signing and removal give the same reason with different beginnings, so the common part is
    // built once. The messages separate their lines with \r.
    const QString why =
        u("\rВ папке «%1» нет программы подписи sbersign.exe.\r").arg(fx.folder.path("nowhere/"));
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], u(kAskCarrier2));
    EXPECT_TRUE(texts[1].startsWith(u("Ошибка!\rНе могу подписать файл") + why)) << texts[1].toStdString();
    EXPECT_EQ(texts[2], u("Действительно хотите снять подписи?"));
    EXPECT_TRUE(texts[3].startsWith(u("Ошибка!\rНе могу снять подпись") + why)) << texts[3].toStdString();
    EXPECT_EQ(fx.prompter().records()[1].icon, MsgIcon::Error);
    // The pair of layouts is loaded even though the program never started, so a failed run does
    // not leave the clerk in the first of them.
    EXPECT_EQ(fx.languageCalls().mid(0, 2), QStringList({"00000409", "00000419"}));
}

// A program that runs but does not do its work: the list tells, whatever the program says.
TEST(SigningWindow, ARunThatAddsNoSignatureOrLeavesSignaturesIsReported) {
    const QString signed1 = "\r\n7701DEMO-0001 05.03.2024 09:05:07 BICS SBERSIGN DEMO\r\n";
    // Each script acts on "$2", the list file, and "kill -SEGV $$" makes the shell end itself by a
    // signal, which has to be told apart from a non-zero exit code. The texts in says are
    // fragments, and all of them must occur in the one error message.
    const struct {
        const char* what;
        const char* script;  // the native program in the folder, given "/s" or "/e" and the file
        bool signing;
        QStringList says;
        bool changedFile;  // the script changed the file: it is put back
    } cases[] = {
        {"exits at once",
         "exit 0",
         true,
         {u("Список f1234001.dbf не подписан: программа подписи не добавила"),
          u("\rФайл списка не изменён.")},
         false},
        {"exit code and a message",
         "echo 'key not found' >&2; exit 3",
         true,
         {u("\rПрограмма подписи завершилась с ошибкой (код 3).\rЕё сообщение: key not found\r")},
         false},
        {"crashes", "kill -SEGV $$", true, {u("\rПрограмма подписи завершилась аварийно.")}, false},
        {"cuts the file and crashes",
         "printf 'x' > \"$2\"; kill -SEGV $$",
         true,
         {u("завершилась аварийно"), u("\rФайл списка возвращён в прежний вид.")},
         true},
        {"writes something without the identifier",
         "printf 'garbage' >> \"$2\"",
         true,
         {u("не подписан"), u("возвращён в прежний вид")},
         true},
        {"removal that leaves the signature",
         "exit 0",
         false,
         {u("Подписи со списка f1234001.dbf не сняты: в файле остались подписи."),
          u("\rФайл списка не изменён.")},
         false},
    };
    for (const auto& c : cases) {
        Signing fx;
        fx.writeList("f1234001.dbf");
        // Removal needs something to remove. The script then exits with 0 and leaves the
        // signature, so success has to be judged by the file and not by the exit code.
        if (!c.signing) fx.append("ZELVO/f1234001.dbf", signed1.toLatin1());
        const QByteArray before = fx.folder.read("ZELVO/f1234001.dbf");
        // Named without .exe: the native file is run although the fixture's sbersign.exe lies in
        // the same folder.
        fx.folder.write("bank sign/sbersign", QByteArray("#!/bin/sh\n") + c.script + "\n");
        QFile::setPermissions(fx.programFolder() + "sbersign",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fx.inWindow([&] {
            fx.click("f1234001.dbf");
            if (c.signing) {
                fx.sign(Ok, true);
            } else {
                fx.prompter().answer(Yes);
                // The first answer agrees to the removal, the second closes the error message;
                // that makes the two records counted below, as in the signing cases.
                fx.prompter().answer(Ok);
                fx.f11().N4->trigger();
            }
        });
        // Holds for each case, including those whose script cut the file or added garbage: a run
        // that fails leaves the list exactly as it was before.
        EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), before) << c.what;
        const QList<PromptRecord> records = fx.prompter().records();
        ASSERT_EQ(records.size(), 2) << c.what;
        EXPECT_EQ(records[1].caption, u("Ошибка")) << c.what;
        EXPECT_EQ(records[1].icon, MsgIcon::Error) << c.what;
        for (const QString& part : c.says)
            EXPECT_TRUE(records[1].text.contains(part)) << c.what << ": " << records[1].text.toStdString();
        // Checked in both directions: the message speaks of putting the file back only when the
        // script had really changed it.
        EXPECT_EQ(records[1].text.contains(u("возвращён")), c.changedFile) << c.what;
    }
}

TEST(SigningWindow, WithNoRowChosenSigningOnlyRefreshesAndChecksTheKey) {
    Signing fx;
    fx.writeList("f1234004.dbf");
    // 440 days against the default lifetime of 457 leaves 17, so a key check must show a message,
    // and the lack of one after the first click proves that no check was made.
    fx.setKeyFileAge(440);
    const QByteArray before = fx.folder.read("ZELVO/f1234004.dbf");
    fx.inWindow([&] {
        fx.f11().BitBtn1->click();  // nothing selected at all: nothing happens
        EXPECT_TRUE(fx.prompter().records().isEmpty());

        fx.select("f1234004.dbf");
        EXPECT_EQ(fx.f11().windowTitle(), u("Подпись списков"));
        // Added while the window is open, so its row can appear only if the button fills the list
        // again.
        fx.writeList("f1234005.dbf");
        fx.prompter().answer(Ok);  // the key's age
        fx.f11().BitBtn1->click();
        // The new list comes first because rows are ordered by list number downwards, 005 before
        // 004.
        EXPECT_EQ(fx.column(TForm11::ColFileName), QStringList({"f1234005.dbf", "f1234004.dbf"}));
    });
    // The selected list was not signed: without a choice by mouse the button does not run the
    // program.
    EXPECT_EQ(fx.folder.read("ZELVO/f1234004.dbf"), before);
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Срок действия этой ЭЦП остался меньше 17 дней!"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Information);
}

TEST(SigningWindow, KeyLifetimeCheckAfterSigning) {
    const QString none;
    const struct {
        int age;
        const char* dataecp;
        QString message;
    } cases[] = {
        {440, "457", u("Срок действия этой ЭЦП остался меньше 17 дней!")},
        {455, "457", none},
        {456, "457", u("Срок действия этой ЭЦП остался меньше 1 дня")},
        {457, "457", u("Срок действия этой ЭЦП закончился!")},
        {600, "457", u("Срок действия этой ЭЦП закончился!")},
        {440, "500", none},
        {440, nullptr, u("Срок действия этой ЭЦП остался меньше 17 дней!")},  // 457 when unset
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so that records, settings and signatures of one do not
        // reach the next.
        Signing fx;
        fx.writeList("f1234001.dbf");
        if (c.dataecp) TSettingsStore(fx.folder.path("zelvo.ini")).setOption("dataecp", c.dataecp);
        fx.setKeyFileAge(c.age);
        fx.inWindow([&] {
            fx.click("f1234001.dbf");
            // A second answer is queued only when a message is expected; the key is checked after
            // the signing, which is why its text follows the carrier question.
            fx.sign(Ok, !c.message.isEmpty());
        });
        QStringList expected = {u(kAskCarrier1)};
        if (!c.message.isEmpty()) expected << c.message;
        EXPECT_EQ(fx.prompter().texts(), expected)
            << c.age << " days, dataecp " << (c.dataecp ? c.dataecp : "-");
    }
}

TEST(SigningWindow, NoKeyFileNoWarning) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    fx.inWindow([&] {
        fx.select("f1234001.dbf");
        // The registry has no dev_sys at all for this click. Before the next one it names a file
        // that does not exist, and neither case may show a message or fail.
        fx.f11().BitBtn1->click();
        fx.sp.registry.writeString(Hive::LocalMachine, "SOFTWARE\\Infocrypt\\Sbersign50", "dev_sys",
                                   fx.folder.path("key/missing.key"));
        fx.f11().BitBtn1->click();
    });
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(SigningWindow, SavingASignedListForTheBankCopiesItByteForByte) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    QDir().mkpath(fx.folder.path("bank"));
    fx.inWindow([&] {
        fx.click("f1234001.dbf");
        fx.sign();
        // Queued from inside the running signing window, because the chooser opens on top of it.
        // The answer below is for the message that the file was copied.
        fx.modal().then([&](QDialog&) {
            EXPECT_EQ(fx.f2().FolderPurpose, ChooserPurpose::SaveForBank);
            fx.program().form4().SetCurrentPath(fx.folder.path("bank"));
            fx.program().form4().Button1->click();
        });
        fx.prompter().answer(Ok);
        fx.f11().BitBtn2->click();
    });
    EXPECT_EQ(fx.modal().titles().last(), u("Укажите путь для сохранения списка"));
    EXPECT_EQ(fx.prompter().texts(), QStringList({u(kAskCarrier1), u("Файл успешно скопирован!")}));
    const QByteArray signed_ = fx.folder.read("ZELVO/f1234001.dbf");
    EXPECT_TRUE(signed_.contains("BICS"));
    // Compared with the file read after signing, so the copy must include the signature behind the
    // table.
    EXPECT_EQ(fx.folder.read("bank/f1234001.dbf"), signed_);
}

TEST(SigningWindow, SavingNeedsAChosenListWithASum) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    BankListHeader h;
    // Without employee rows the list has no sum, and its sum cell stays empty; that is what stops
    // the save even after a click.
    writeBankList(fx.folder.path("ZELVO/f1234009.dbf"), h, {});  // 7 records: no list in it
    fx.inWindow([&] {
        fx.select("f1234001.dbf");
        // The menu item is tried on a selected row and the button on a chosen row without a sum.
        // Both lead to the same chooser, and neither may open it.
        fx.f11().N2->trigger();  // selected, not chosen
        fx.click("f1234009.dbf");
        fx.f11().BitBtn2->click();
    });
    EXPECT_EQ(fx.modal().shown(), 1);  // only the signing window itself
}

TEST(SigningWindow, ANameWithSpacesQuotesAndShellCharactersSigns) {
    Signing fx;
    // If a shell ever saw this name, $(touch x) would create a file x and the quotes would break
    // the argument apart. The name still ends in 001 so that it looks like a list.
    const QString name = u("список 'а' \"б\"; $(touch x) 001.dbf");
    fx.writeList(name);
    fx.inWindow([&] {
        fx.click(name);
        fx.sign();
        EXPECT_TRUE(kSignature1.match(fx.cells(name)[3]).hasMatch()) << fx.cells(name)[3].toStdString();
    });
    EXPECT_FALSE(fx.folder.exists("x"));
    // The list is the only file left in ZELVO, so signing leaves no working copy beside it.
    EXPECT_EQ(QDir(fx.folder.path("ZELVO")).entryList(QDir::Files), QStringList({name}));
}

TEST(SigningWindow, AnUnreadableFileIsReportedAndTheRestIsListed) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    // Not a table, so reading its header fails. The row still appears with the number taken from
    // the name, and the other lists are not held up.
    fx.folder.write("ZELVO/f1234002.dbf", "not a table at all");
    BankListHeader h;
    writeBankList(fx.folder.path("ZELVO/f1234003.dbf"), h, {});  // 7 records
    // This list is signed but has no employees, and then the signature is not shown either: its
    // row has only the name and number.
    fx.append("ZELVO/f1234003.dbf", "\r\n7701DEMO-0001 x BICS\r\n");
    // Queued before the window opens, since the list is filled, and the message shown, before the
    // clerk's steps begin.
    fx.prompter().answer(Ok);
    fx.inWindow([&] {
        EXPECT_EQ(fx.cells("f1234001.dbf"), QStringList({"f1234001.dbf", "001", "1500.5", "", ""}));
        EXPECT_EQ(fx.cells("f1234002.dbf"), QStringList({"f1234002.dbf", "002", "", "", ""}));
        EXPECT_EQ(fx.cells("f1234003.dbf"), QStringList({"f1234003.dbf", "003", "", "", ""}));
    });
    EXPECT_EQ(fx.prompter().texts(),
              QStringList({u("Файл списка f1234002.dbf не удалось прочитать: он повреждён или не является "
                             "списком.\rReadHeader: Ошибка чтения заголовка файла")}));
}

TEST(SigningWindow, SortingByListNumberAndSum) {
    Signing fx;
    fx.writeList("f1234002.dbf", 200);
    fx.writeList("f1234010.dbf", 30);
    fx.writeList("f1234001.dbf", 1500);
    fx.writeList("notes.dbf", 7);
    // Emits the header's signal directly, so the column does not have to be hit with the mouse at
    // its place on the screen.
    auto headerClick = [&](int c) { emit fx.lv()->header()->sectionClicked(c); };
    fx.inWindow([&] {
        // Descending by list number when shown; a name without a number goes with the highest.
        EXPECT_EQ(fx.column(TForm11::ColListNumber), QStringList({"tes", "010", "002", "001"}));
        // Every header click turns the direction, whether or not it sorts. This one sorts upwards,
        // the click on the file name uses up the downward turn, and so the next click on the
        // number sorts upwards again.
        headerClick(TForm11::ColListNumber);
        EXPECT_EQ(fx.column(TForm11::ColListNumber), QStringList({"001", "002", "010", "tes"}));
        headerClick(TForm11::ColFileName);  // no sort, but the direction turns
        EXPECT_EQ(fx.column(TForm11::ColListNumber), QStringList({"001", "002", "010", "tes"}));
        headerClick(TForm11::ColListNumber);
        EXPECT_EQ(fx.column(TForm11::ColListNumber), QStringList({"001", "002", "010", "tes"}));
        // Now it is the turn of the downward direction, and text is compared character by
        // character: "7" is above "30", "30" above "200" and "200" above "1500". A comparison by
        // number would give 1500 first.
        headerClick(TForm11::ColSum);  // as text
        EXPECT_EQ(fx.column(TForm11::ColSum), QStringList({"7", "30", "200", "1500"}));
    });
    // Had the direction been kept, the list would depend on the number of header clicks in the
    // last session; opening the window always sorts downwards.
    fx.inWindow([&] {  // the direction starts afresh
        EXPECT_EQ(fx.column(TForm11::ColListNumber), QStringList({"tes", "010", "002", "001"}));
    });
}

TEST(SigningWindow, SendingToTheArchive) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    fx.writeList("f1234002.dbf");
    // A file of the same name is already in the archive, which sets up the refusal tested last.
    fx.folder.write("ARCHIV/f1234002.dbf", "older namesake");
    fx.inWindow([&] {
        fx.select("f1234001.dbf");
        fx.f11().N3->trigger();  // not chosen: nothing asked, nothing moved
        EXPECT_TRUE(fx.prompter().records().isEmpty());

        fx.click("f1234001.dbf");
        // Consent is queued because a chosen list brings up the question. After the move the row
        // is gone and the caption falls back to the plain title, so no list counts as chosen.
        fx.prompter().answer(Yes);
        fx.f11().N3->trigger();
        EXPECT_EQ(fx.column(TForm11::ColFileName), QStringList({"f1234002.dbf"}));
        EXPECT_EQ(fx.f11().windowTitle(), u("Подпись списков"));

        fx.click("f1234002.dbf");
        fx.prompter().answer(Yes);
        fx.f11().N3->trigger();  // a namesake in the archive: the list stays
        EXPECT_EQ(fx.column(TForm11::ColFileName), QStringList({"f1234002.dbf"}));
    });
    EXPECT_TRUE(fx.folder.exists("ARCHIV/f1234001.dbf"));
    EXPECT_FALSE(fx.folder.exists("ZELVO/f1234001.dbf"));
    // The archived namesake is not overwritten, even though the clerk agreed to send the list.
    EXPECT_EQ(fx.folder.read("ARCHIV/f1234002.dbf"), "older namesake");
    // Two questions and nothing else: the archiving that was refused brings up no further message.
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Действительно хотите отправить файл списка в архив?"));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Подтвердите отправку"));
}

TEST(SigningWindow, TheCaptionFollowsTheKeyboardOnceARowIsChosen) {
    Signing fx;
    fx.writeList("f1234001.dbf");
    fx.writeList("f1234002.dbf");
    fx.inWindow([&] {
        fx.click("f1234002.dbf");
        // 002 stands above 001 in the initial order, so Down moves to 001. After the first click
        // the keyboard changes the choice as well, unlike a row selected by keyboard before any
        // click.
        QTest::keyClick(fx.lv(), Qt::Key_Down);
        EXPECT_EQ(fx.f11().windowTitle(), u("Подпись списков - f1234001.dbf"));
        // Signing must take the list named in the caption, not the one that was clicked; the two
        // cells below tell them apart.
        fx.sign();
        EXPECT_FALSE(fx.cells("f1234001.dbf")[3].isEmpty());
        EXPECT_TRUE(fx.cells("f1234002.dbf")[3].isEmpty());
    });
}

TEST(SigningWindow, TheMainWindowButtonShowsTheSigningWindow) {
    Signing fx;
    fx.inWindow([&] { EXPECT_TRUE(fx.f11().isVisible()); });
    EXPECT_EQ(fx.modal().titles(), QStringList({u("Подпись списков")}));
    // The window opened only with a callback waiting for it, so no other dialog came up.
    EXPECT_EQ(fx.modal().unscripted(), 0);
}

// The whole way through Wine itself: a Windows build of the stand-in installed in a Wine prefix's
// C: drive signs a formed list and takes the signature off again, and the key file comes from
// Wine's registry. scripts/wine-test.sh makes the prefix, writes dev_sys with Wine's own reg and
// builds sbersign.exe with MinGW-w64; elsewhere this is skipped.
TEST(SigningThroughWine, SignsShowsRemovesAndFindsTheKeyInWinesRegistry) {
    const QString exe = qEnvironmentVariable("ZORVIK_WINE_SBERSIGN");
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    // Turns a skip into a failure, for a run that is meant to have Wine: without it a broken setup
    // would pass unnoticed.
    const bool required = qEnvironmentVariableIsSet("ZORVIK_WINE_REQUIRED");
    if (exe.isEmpty() || prefix.isEmpty() || QStandardPaths::findExecutable("wine").isEmpty()) {
        if (required) FAIL() << "Wine, WINEPREFIX or ZORVIK_WINE_SBERSIGN is missing";
        GTEST_SKIP()
            << "needs Wine, a prefix and a MinGW-w64 build of sbersign.exe: run scripts/wine-test.sh";
    }
    Signing fx;
    // Installed as the bank's program would be, and named the way a settings file from Windows does.
    const QString bank = prefix + "/drive_c/Program Files/Bank Sign/";
    QDir().mkpath(bank);
    // The prefix lasts longer than one run, and QFile::copy refuses to overwrite, so an older copy
    // has to go first.
    QFile::remove(bank + "sbersign.exe");
    ASSERT_TRUE(QFile::copy(exe, bank + "sbersign.exe"));
    {
        QFile ini(bank + "sbersign.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("id=7701DEMO\r\n");
    }
    fx.f2().LabeledEdit11->setText("C:\\Program Files\\Bank Sign\\");
    // The prefix from the setting; the environment's is not needed then.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("wineprefix", prefix);
    // With the variable gone the prefix can come only from the setting, which is what is being
    // tested. It is put back at the end for whatever runs after this test in the same process.
    qunsetenv("WINEPREFIX");
    // The key file that dev_sys names ("C:\bank keys\secret.key"), issued 440 days ago; the
    // program's own registry names another one, which a Windows program does not see.
    const QString key = prefix + "/drive_c/bank keys/secret.key";
    QDir().mkpath(prefix + "/drive_c/bank keys");
    {
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("key");
        f.flush();  // a later flush would date the file today
        ASSERT_TRUE(f.setFileTime(QDateTime(fx.clock().today().addDays(-440), QTime(12, 0)),
                                  QFileDevice::FileModificationTime));
    }
    // This key is dated today and would give no warning, 457 - 0 being far from the end. The
    // message about 17 days can therefore come only from the key named in Wine's registry.
    fx.setKeyFileAge(0);

    fx.writeList("f1234001.dbf");
    const QByteArray table = fx.folder.read("ZELVO/f1234001.dbf");
    // Written by Wine's reg, as the bank's installer would.
    QFile reg(prefix + "/system.reg");
    ASSERT_TRUE(reg.open(QIODevice::ReadOnly));
    // Wine's registry file doubles each backslash and the C++ literal doubles it again, hence
    // four. Checked first so that a prefix made without dev_sys fails here and not later as a
    // missing warning.
    ASSERT_TRUE(reg.readAll().contains("\"dev_sys\"=\"C:\\\\bank keys\\\\secret.key\""));
    fx.inWindow([&] {
        fx.click("f1234001.dbf");
        fx.sign(Ok, true);  // the key was issued 440 days ago: its age is told
        const QString first = fx.cells("f1234001.dbf")[3];
        EXPECT_TRUE(kSignature1.match(first).hasMatch()) << first.toStdString();
        fx.prompter().answer(Yes);
        fx.f11().N4->trigger();
        // The signature is taken off by the Windows program as well, through the same C: path, and
        // the row is filled again from the file.
        EXPECT_EQ(fx.cells("f1234001.dbf"), QStringList({"f1234001.dbf", "001", "1500.5", "", ""}));

        // A damaged program: Wine cannot run it, and the clerk is told the list is not signed.
        QFile::remove(bank + "sbersign.exe");
        QFile broken(bank + "sbersign.exe");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The file begins with MZ, as Windows programs do, so it is still handed to Wine and fails
        // there, instead of being taken for a native program.
        broken.write("MZ damaged");
        broken.close();
        // With the two from sign() this makes three answers for three messages: the carrier, the
        // failure and the key's age. All are Ok, so the order of queueing does not matter.
        fx.prompter().answer(Ok);  // the failure is told, then the key's age
        fx.sign(Ok, true);
        EXPECT_EQ(fx.cells("f1234001.dbf")[3], QString());
    });
    qputenv("WINEPREFIX", prefix.toLocal8Bit());
    // After a signing, a removal and a failed signing the list is back to its first bytes.
    EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), table);
    const QStringList texts = fx.prompter().texts();
    // Three messages come before the damaged run, for the carrier, the key's age and the removal,
    // and three belong to it.
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.mid(0, 4),
              QStringList({u(kAskCarrier1), u("Срок действия этой ЭЦП остался меньше 17 дней!"),
                           u("Действительно хотите снять подписи?"), u(kAskCarrier1)}));
    EXPECT_TRUE(texts[4].startsWith(u("Список f1234001.dbf не подписан"))) << texts[4].toStdString();
    // The code itself is Wine's and is not fixed here; only the wording up to the number is
    // compared.
    EXPECT_TRUE(texts[4].contains(u("завершилась с ошибкой (код "))) << texts[4].toStdString();
    EXPECT_TRUE(texts[4].endsWith(u("Файл списка не изменён."))) << texts[4].toStdString();
    // The key is checked after a failed signing too, so its message comes last.
    EXPECT_EQ(texts[5], u("Срок действия этой ЭЦП остался меньше 17 дней!"));
}
