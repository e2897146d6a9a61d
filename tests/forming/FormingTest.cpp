// Forming a list: "Сформировать список" from the payroll to the list file in ZELVO/, the
// questions on the way, the refusals and failures that leave everything as it was.
#include "FormingFixture.h"
#include "listfiles/BankListFile.h"
#include "platform/CodePage.h"
#include "settings/TSettingsStore.h"
#include "support/DbfFixtures.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace zorvik;
using namespace zorvik::test;

namespace {

using Cells = std::array<const char*, 7>;

// The list of the three entries below, cell by cell, as the bank reads it.
const Cells kExpected[] = {
    {"Северо-Западный банк ПАО", "", "", "", "", "", ""},
    {"К платежному поручению №", "17", "от", "05.03.2024", "", "", ""},
    {"Зачисление", "01", "810", "", "", "", ""},
    {"Наименование,ОГРН,№ банк.счета", "ООО \"Ёлочка №1\"", "1027700132195", "40702810900000001234", "", "",
     ""},
    {"По договору:", "12/ЗП-3", "от", "01.02.2023", "", "", ""},
    {"№ п/п", "Номер счета", "Фамилия", "Имя", "Отчество", "Сумма", "Примечание"},
    {"1", "40817810000000000001", "Антонова", "Iна", "Сергеевна", "1234.5", ""},
    {"2", "40817810000000000002", "Ёжикова", "Алёна", "Петровна", "1500", ""},
    {"3", "40817810000000000003", "Щукин-Пересветов", "Ян", "", "100", ""},
    {"", "ИТОГО:", "", "", "", "2834.5", ""},
};

// Given in reverse of list order, so a correct file also shows that addPayroll sorted and numbered
// the entries. 99.999 comes out as 100 in kExpected, and the total is 1234.5 + 1500 + 100 =
// 2834.5. Two entries test letters: "І" in the first name must become a Latin "I" in the file, and
// "Ё" must keep its own code. The empty patronymic must give a blank cell.
std::vector<PayrollEntry> threeEntries() {
    return {
        {u("Щукин-Пересветов"), u("Ян"), QString(), 99.999, "40817810000000000003"},
        {u("Ёжикова"), u("Алёна"), u("Петровна"), 1500, "40817810000000000002"},
        {u("Антонова"), u("Іна"), u("Сергеевна"), 1234.5, "40817810000000000001"},
    };
}

// Accounts are a 12-digit prefix plus i padded to 8 digits, 20 in all: i = 1 gives
// 40817810000000000001. Adding 1000 to i keeps the surnames equally long, so sorting them as text
// follows i. Numbering restarts at 1 on each call, so a second call repeats the surnames and
// accounts of the first.
std::vector<PayrollEntry> entries(int n) {
    std::vector<PayrollEntry> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({u("Петров") + QString::number(1000 + i), u("Пётр"), u("Петрович"), i * 10.5,
                       QString("408178100000%1").arg(i, 8, 10, QChar('0'))});
    return out;
}

// Each test gets its own started program with the organization filled in and no payroll; a test
// adds the entries it needs. No zelvo.ini exists at that point, which some tests rely on when they
// check that a refused forming writes no settings.
class Forming : public ::testing::Test {
protected:
    FormingFixture fx;
    void SetUp() override {
        fx.start();
        fx.fillOrganization();
    }
    // Every column of "Зарплата" and the database file itself.
    QList<QStringList> payroll() {
        // Read by column so that two snapshots, before and after a forming, compare with one ==.
        // The number and note columns are included, so renumbering would show as well as changed
        // data.
        QList<QStringList> cols;
        for (const char* f : {"Фамилия", "Имя", "Отчество", "Сумма", "Номер счёта", "№ п/п", "Примечание"})
            cols << fx.payrollColumn(f);
        return cols;
    }
    // The raw bytes rather than single options, so a rewrite that touches another key or only the
    // layout of the file also fails the comparison.
    QByteArray settingsFile() const { return fx.folder.read("zelvo.ini"); }
};

// Clicks the button directly: form() scripts a payment order window, and here none may open. A
// count of 0 in modal().shown() covers both that window and the printed list.
TEST_F(Forming, AnEmptyPayrollDoesNothingAndShowsNothing) {
    fx.f1().BitBtn12->click();
    EXPECT_EQ(fx.modal().shown(), 0);
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_TRUE(fx.listsFolder().isEmpty());
    EXPECT_EQ(fx.setting("sformirovan"), "(missing)");
}

TEST_F(Forming, CancellingThePaymentOrderWindowLeavesNoFileAndNoSetting) {
    fx.addPayroll(threeEntries());
    struct Case {
        const char* how;
        std::function<void(TForm9&)> cancel;
    } cases[] = {
        {"Отмена", [](TForm9& w) { w.Button2->click(); }},
        {"Escape", [](TForm9& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"window closed", [](TForm9&) {}},  // the runner closes it as a user closing the window
    };
    // The rounds share one program, so each also starts from whatever the previous cancel left
    // behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Preset to the opposite answer, so finding Cancelled afterwards proves that this round
        // wrote it.
        fx.f1().Confirmed = OrderAnswer::Confirmed;
        fx.modal().then([&](QDialog& d) { c.cancel(static_cast<TForm9&>(d)); });
        // shown() counts from the start of the program, so the round is measured as a difference:
        // one more window is the payment order window, two would mean a printed list had followed.
        const int shown = fx.modal().shown();
        fx.f1().BitBtn12->click();
        EXPECT_EQ(fx.modal().shown(), shown + 1);  // no printed list
        EXPECT_EQ(fx.f1().Confirmed, OrderAnswer::Cancelled);
        EXPECT_TRUE(fx.listsFolder().isEmpty());
        EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
        EXPECT_TRUE(fx.prompter().records().isEmpty());
    }
}

TEST_F(Forming, TheFileHoldsEveryCellInTheDosCodePage) {
    fx.addPayroll(threeEntries());
    // Both snapshots must be taken after addPayroll, which itself changes the table, and before
    // forming.
    const QList<QStringList> before = payroll();
    const QByteArray database = fx.folder.read("baza.mdb");
    fx.form();

    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));
    const QByteArray f = fx.folder.read("ZELVO/f1234001.dbf");
    // Seven records surround the employees: the six rows from the bank's name to the column
    // headings, and the total row at the end.
    const int records = 7 + 3;
    // The header takes 32 bytes, 7 field descriptors of 32 and a terminator: 32 + 224 + 1 = 257. A
    // record is a deletion flag and 7 cells of 30 bytes: 211. With the end mark, ten records make
    // 257 + 2110 + 1 = 2368 bytes. This is an ASSERT because the checks below index into the data.
    ASSERT_EQ(f.size(), 257 + records * 211 + 1);
    EXPECT_EQ(f[0], 3);
    // A DBF header stores the year as an offset from 1900: 0x7c is 124, hence 2024, followed by
    // month and day.
    EXPECT_EQ(QByteArray(f.constData() + 1, 3), QByteArray("\x7c\x03\x05", 3));  // the clock's 05.03.2024
    // The counts are little-endian. The uchar casts matter where char is signed: the low byte of
    // 211 would otherwise read as -45 and spoil the sum.
    EXPECT_EQ(uchar(f[4]) | uchar(f[5]) << 8 | uchar(f[6]) << 16 | uchar(f[7]) << 24, records);
    EXPECT_EQ(uchar(f[8]) | uchar(f[9]) << 8, 257);
    EXPECT_EQ(uchar(f[10]) | uchar(f[11]) << 8, 211);
    EXPECT_EQ(uchar(f[29]), 0x65);
    for (int i = 0; i < 7; ++i) {
        // A descriptor holds the name in 11 zero-padded bytes, the type at 11, the length at 16
        // and the decimals at 17. The fields are named A to G.
        const QByteArray d = f.mid(32 + 32 * i, 32);
        EXPECT_EQ(d.left(11), QByteArray(1, char('A' + i)) + QByteArray(10, '\0')) << i;
        EXPECT_EQ(d[11], 'C');
        EXPECT_EQ(uchar(d[16]), 30);
        EXPECT_EQ(d[17], 0);
    }
    // Offset 256 is the last of the 257 header bytes, so the terminator sits directly before the
    // first record.
    EXPECT_EQ(f[256], '\x0D');
    EXPECT_EQ(f.back(), '\x1A');
    for (int row = 1; row <= records; ++row) {
        // Rows count from 1 as in the messages, hence row - 1: row 7, the first employee, starts
        // at 257 + 6 * 211 = 1523.
        const QByteArray rec = f.mid(257 + (row - 1) * 211, 211);
        EXPECT_EQ(rec[0], ' ') << "row " << row;
        // Cells start after the flag byte, at 1, 31, 61 and so on, and are padded with blanks to
        // 30 bytes. leftJustified does not cut, so an expected value longer than its cell would
        // fail here.
        for (int field = 1; field <= 7; ++field)
            EXPECT_EQ(rec.mid(1 + (field - 1) * 30, 30),
                      toCp866(u(kExpected[row - 1][field - 1])).leftJustified(30))
                << "row " << row << " field " << field;
    }
    // The OEM bytes themselves: "А", "Ё", "ё", "№" and the Latin "I" that stands for "І".
    const QByteArray row7 = f.mid(257 + 6 * 211, 211), row8 = f.mid(257 + 7 * 211, 211),
                     row4 = f.mid(257 + 3 * 211, 211);
    // These offsets do not go through toCp866, so an error shared by the program and the loop
    // above would still show. 61 is the first byte of the surname (1 + 2 * 30), 91 that of the
    // first name, and 93 the third letter of "Алёна". Bytes 31 to 60 of row 4 hold the
    // organization's name with its "№".
    EXPECT_EQ(uchar(row7[61]), 0x80);
    EXPECT_EQ(row7[91], 'I');
    EXPECT_EQ(uchar(row8[61]), 0xF0);
    EXPECT_EQ(uchar(row8[93]), 0xF1);
    EXPECT_TRUE(row4.mid(31, 30).contains('\xFC'));

    EXPECT_EQ(payroll(), before);  // forming never changes "Зарплата"
    EXPECT_EQ(fx.folder.read("baza.mdb"), database);
    EXPECT_EQ(fx.setting("sformirovan"), "1");
}

TEST_F(Forming, AnIndependentReaderSeesTheSameList) {
    if (!QFileInfo::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    fx.addPayroll(threeEntries());
    fx.form();
    const std::vector<QStringList> records = recordsByDbfread(fx.listPath());
    // An ASSERT, since the loop uses r to index kExpected and extra records would run past its
    // end.
    ASSERT_EQ(records.size(), std::size(kExpected));
    for (size_t r = 0; r < records.size(); ++r)
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(records[r].value(f), u(kExpected[r][f])) << "row " << r + 1 << " field " << f + 1;
}

TEST_F(Forming, NEntriesGiveSevenPlusNRecords) {
    // The payroll grows from round to round, so only the difference is added: 1, 1 and then 38
    // entries, for lists of 1, 2 and 40. The repeated surnames and accounts this brings must each
    // keep their own record.
    int previous = 0;
    for (int n : {1, 2, 40}) {
        SCOPED_TRACE(n);
        fx.addPayroll(entries(n - previous));
        previous = n;
        if (n > 1) fx.prompter().answer(Ok);  // from the second round on, the list of that number is replaced
        fx.form("5", 2);
        const BankListInfo info = readBankList(fx.listPath());
        EXPECT_EQ(info.recordCount, 7 + n);
        EXPECT_EQ(info.employeeCount, n);
        EXPECT_EQ(info.kindCode, "02");
        EXPECT_EQ(info.paymentOrderNumber, "5");
        // 258 is the 257-byte header plus the end mark. For n = 1 the file has 258 + 8 * 211 =
        // 1946 bytes.
        EXPECT_EQ(QFileInfo(fx.listPath()).size(), 258 + (7 + n) * 211);
        EXPECT_EQ(fx.printed->rows.size(), n);
    }
}

// The name is the filial letter, the branch as typed and the list number padded to three digits: 5
// gives 005, while branch 12 stays two digits. Numbers outside 1 to 999, here 0 and 1000, fall
// back to 001.
TEST_F(Forming, TheFileNameComesFromTheFilialLetterTheBranchAndTheListNumber) {
    fx.addPayroll(threeEntries());
    struct Case {
        const char* filial;
        const char* branch;
        const char* listNumber;
        const char* file;
    } cases[] = {
        {"f", "1234", "5", "f1234005.dbf"},    {"t", "1234", "42", "t1234042.dbf"},
        {"f", "12", "999", "f12999.dbf"},      {"f", "1234", "0", "f1234001.dbf"},
        {"f", "1234", "1000", "f1234001.dbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The option is written after the program has started, so the test also needs forming to
        // read the letter from the settings file each time.
        TSettingsStore(fx.folder.path("zelvo.ini")).setOption("filial", c.filial);
        fx.f2().LabeledEdit3->setText(c.branch);
        fx.f1().Label8->setText(c.listNumber);
        // Cases 1234/0 and 1234/1000 both lead to f1234001.dbf, so the last round meets the file
        // of the one before. An answer is queued only when the question will come.
        if (QFileInfo::exists(fx.listPath(c.file))) fx.prompter().answer(Ok);  // a namesake is replaced
        fx.form();
        EXPECT_TRUE(QFileInfo::exists(fx.listPath(c.file)));
        EXPECT_EQ(fx.setting("sformirovan"), c.listNumber);  // the caption as it stands
    }
}

TEST_F(Forming, TheListIsPrintedAfterTheFileAndRecordedLast) {
    fx.addPayroll(threeEntries());
    // A known earlier value: still reading 7 during printing shows that forming had not yet
    // recorded list 8, whereas the file must already be there.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("sformirovan", "7");
    fx.f1().Label8->setText("8");
    bool fileWhilePrinting = false;
    QString recordedWhilePrinting;
    fx.whilePrinting = [&] {
        fileWhilePrinting = QFileInfo::exists(fx.listPath("f1234008.dbf"));
        recordedWhilePrinting = fx.setting("sformirovan");
    };
    fx.form("23", 3);
    EXPECT_TRUE(fileWhilePrinting);
    EXPECT_EQ(recordedWhilePrinting, "7");
    EXPECT_EQ(fx.setting("sformirovan"), "8");
    // An ASSERT, because printed is an optional that is dereferenced below.
    ASSERT_EQ(fx.printedCount, 1);
    EXPECT_EQ(fx.printed->orderNumber, "23");
    EXPECT_EQ(fx.printed->orderDate, "05.03.2024");
    EXPECT_EQ(fx.printed->kindCode, "03");
    EXPECT_EQ(fx.printed->kindText, u("пенсия социальная"));
    EXPECT_EQ(fx.printed->rows.size(), 3);
    // The amount 99.999 enters the total as 100; summed unrounded, the result would be 2834.499.
    EXPECT_DOUBLE_EQ(fx.printed->total, 2834.5);
}

TEST_F(Forming, AMissingListsFolderIsMadeAgain) {
    fx.addPayroll(threeEntries());
    // Removed after the program has started, so it is forming itself that has to create the
    // folder.
    QDir(fx.folder.path("ZELVO")).removeRecursively();
    fx.form();
    EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));
}

TEST_F(Forming, CancelOnTheReplaceQuestionKeepsTheOldFileByteForByte) {
    fx.addPayroll(threeEntries());
    // The length is passed because the text contains a zero byte: 12 characters and 3 bytes make
    // 15. Without it the array would end before that byte, and a file damaged after it would go
    // unnoticed.
    const QByteArray old("an old list \x00\x1a\xff", 15);
    fx.folder.write("ZELVO/f1234001.dbf", old);
    // Creates the settings file beforehand, so that the byte comparison after Cancel has real
    // contents to compare.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("sformirovan", "0");
    const QByteArray settings = settingsFile();
    fx.prompter().answer(Cancel);
    fx.formStopping();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& q = fx.prompter().records()[0];
    EXPECT_EQ(q.text, u("Файл списка с таким номером уже существует. Заменить?"));
    EXPECT_EQ(q.caption, u("Внимание"));
    EXPECT_EQ(q.icon, MsgIcon::Warning);
    EXPECT_EQ(q.buttons, Ok | Cancel);
    EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), old);
    EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));
    EXPECT_EQ(settingsFile(), settings);
    EXPECT_EQ(fx.printedCount, 0);

    // The same forming again, now with consent: the refusal must have left the payroll and the
    // program ready for it, and the number is recorded only this time.
    fx.prompter().answer(Ok);
    fx.form();
    EXPECT_EQ(readBankList(fx.listPath()).employeeCount, 3);
    EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));
    EXPECT_EQ(fx.setting("sformirovan"), "1");
    EXPECT_EQ(fx.printedCount, 1);
}

TEST_F(Forming, AValueThatDoesNotFitStopsFormingBeforeAnythingIsTouched) {
    // 19 letters, a hyphen and 9 letters make 29 characters. The first case adds two, giving 31,
    // one more than a cell holds; a character takes one byte in the DOS code page. The order
    // number of 31 digits exceeds the limit in the same way.
    const QString longSurname = u("Константинопольская-Щербакова");  // 29 + 2 below
    struct Case {
        const char* what;
        QString surname;
        QString orderNumber;
        const char* message;
    } cases[] = {
        {"surname", longSurname + u("яя"), "17",
         "Значение поля \"Фамилия\" у сотрудника Константинопольская-Щербаковаяя Ян Ли (№ п/п 2) длиннее 30 "
         "символов (в файле списка для него отведено 30 байт). Список не сформирован."},
        {"payment order number", u("Ли"), QString(31, '7'),
         "Значение поля \"Номер платёжного поручения\" длиннее 30 символов (в файле списка для него отведено "
         "30 байт). Список не сформирован."},
        // Control characters left in the database or the settings by an older file.
        {"surname with a TAB", u("Ли\tЛи"), "17",
         "В поле \"Фамилия\" у сотрудника Ли Ли Ян Ли (№ п/п 2) есть недопустимый знак (табуляция). Удалите "
         "строку из списка, исправьте сотрудника в справочнике и добавьте его снова. Список не сформирован."},
        {"surname with ESC", u("Ли\x1b"), "17",
         "В поле \"Фамилия\" у сотрудника Ли Ян Ли (№ п/п 2) есть недопустимый знак (ESC). Удалите строку из "
         "списка, исправьте сотрудника в справочнике и добавьте его снова. Список не сформирован."},
        {"payment order number with a line feed", u("Ли"), "1\n7",
         "В поле \"Номер платёжного поручения\" есть недопустимый знак (перевод строки). Исправьте значение "
         "поля. Список не сформирован."},
    };
    fx.addPayroll({{u("Антонова"), u("Анна"), u("Ивановна"), 10, "1"}});
    fx.folder.write("ZELVO/f1234001.dbf", "old");  // no replace question either: the check comes first
    // In the expected messages a TAB inside a name appears as a space and an ESC vanishes, so the
    // sign itself has to be named in brackets. For an employee's field the advice is to correct
    // the directory and add the row again; for the order number it is to correct the field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.prompter().clear();
        // Takes out the previous case's employee. Антонова sorts first and survives, so the next
        // one added is again number 2, as the messages say. The filter is cleared first so that
        // RecordCount and Last work on the whole table.
        fx.f1().Zarplata().ClearFilter();
        while (fx.f1().Zarplata().RecordCount() > 1) {
            fx.f1().Zarplata().Last();
            fx.f1().Zarplata().Delete();
        }
        fx.addPayroll({{c.surname, u("Ян"), u("Ли"), 20, "2"}});
        // Taken after the unsuitable row is in, since forming must leave even that row untouched.
        const QList<QStringList> before = payroll();
        fx.prompter().answer(Ok);
        fx.formStopping(c.orderNumber);
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_EQ(fx.prompter().records()[0].text, u(c.message));
        EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
        EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), "old");
        EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));
        EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
        EXPECT_EQ(fx.printedCount, 0);
        EXPECT_EQ(payroll(), before);
    }
}

TEST_F(Forming, ABranchNumberFromTheSettingsFileCannotLeadOutOfTheListsFolder) {
    fx.addPayroll(threeEntries());
    // With the letter f and list number 1 this gives "f../x001.dbf", a name containing a path
    // separator. It must be refused with one message, before a file or a settings entry is
    // written. Only the start of the message is compared.
    fx.f2().LabeledEdit3->setText("../x");
    fx.prompter().answer(Ok);
    fx.formStopping();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(u("Имя файла списка «f../x001.dbf»")));
    EXPECT_FALSE(fx.folder.exists("x001.dbf"));
    EXPECT_TRUE(fx.listsFolder().isEmpty());
    EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
}

// A write that fails is told with its reason; the old list, the folder and the settings stay.
// The tests run as root, whom permissions do not stop: a lists folder that is not a folder and a
// file size limit (which binds root too) stand for a read-only folder and a full disk.
TEST_F(Forming, AFailedWriteIsToldWithItsReasonAndChangesNothing) {
    fx.addPayroll(threeEntries());
    // Gives the settings file contents to compare; had either failed forming recorded its number,
    // the 7 would have become 1.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("sformirovan", "7");
    const QByteArray settings = settingsFile();

    // First failure: a plain file takes the folder's name, so no path below it can be opened and
    // the system reports ENOTDIR.
    QDir(fx.folder.path("ZELVO")).removeRecursively();
    fx.folder.write("ZELVO", "not a folder");
    fx.prompter().answer(Ok);
    fx.formStopping();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    PromptRecord r = fx.prompter().records()[0];
    // Common to both failures, as they concern the same list file. What follows it must be exactly
    // the system's text for the error, which shows that the reason was not lost or replaced on the
    // way to the message.
    const QString lead = u("Список не сформирован: не удалось записать файл ") +
                         QDir::toNativeSeparators(fx.listPath()) + u(".\rПричина: ");
    EXPECT_TRUE(r.text.startsWith(lead)) << r.text.toStdString();
    EXPECT_EQ(r.text.mid(lead.size()), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    EXPECT_EQ(r.caption, u("Ошибка"));
    EXPECT_EQ(r.icon, MsgIcon::Error);
    EXPECT_EQ(fx.folder.read("ZELVO"), "not a folder");
    EXPECT_EQ(settingsFile(), settings);
    EXPECT_EQ(fx.printedCount, 0);

    // Second failure: a real folder again, holding an old list that must survive a write broken
    // off in the middle.
    QFile::remove(fx.folder.path("ZELVO"));
    QDir().mkdir(fx.folder.path("ZELVO"));
    // With the three earlier entries this makes 53 employees and 60 records, 258 + 60 * 211 =
    // 12918 bytes, well over the limit set below.
    fx.addPayroll(entries(50));
    const QByteArray old("the old list", 12);
    fx.folder.write("ZELVO/f1234001.dbf", old);
    fx.prompter().clear();
    fx.prompter().answer(Ok);  // replace the old list
    fx.prompter().answer(Ok);  // told it failed
    {
        // 5000 bytes hold the header and 22 records (4899 bytes), so writing stops inside the
        // 23rd. The block confines the limit to this forming.
        FileSizeLimit disk(5000);  // the disk is full half way through the new list
        fx.formStopping();
    }
    // Record 0 is the question about replacing the old list and record 1 the failure; the ASSERT
    // guards the index.
    ASSERT_EQ(fx.prompter().records().size(), 2);
    r = fx.prompter().records()[1];
    EXPECT_TRUE(r.text.startsWith(lead)) << r.text.toStdString();
    EXPECT_EQ(r.text.mid(lead.size()), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(fx.folder.read("ZELVO/f1234001.dbf"), old);
    EXPECT_EQ(fx.listsFolder(), QStringList({"f1234001.dbf"}));  // nothing half-written is left
    EXPECT_EQ(settingsFile(), settings);
    EXPECT_EQ(fx.printedCount, 0);
}

}  // namespace
