// The payment history of one employee over a folder of list files: matched by account, and by
// name where a row has no account; damaged files skipped and counted; totals by year.
#include "history/PaymentHistory.h"
#include "listfiles/BankListFile.h"
#include "platform/Text.h"
#include "support/BankListSamples.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Three of the lists below carry this account, under two different surnames, so a hit through it
// proves that the account decides and not the name.
const char* kAccount = "40817810438040123456";

// Starts from the sample header and replaces just three fields, so two lists differ in nothing a
// test doesn't name. The kind goes in as given: "001" is written as such and has to come back as
// "01".
BankListHeader headerOn(const char* date, const char* order, const char* kind) {
    BankListHeader h = sampleBankListHeader();
    h.paymentOrderNumber = order;
    h.paymentOrderDate = date;
    h.kindCode = kind;
    return h;
}

class PaymentHistoryTest : public ::testing::Test {
protected:
    // Must stay above folder: members are initialised in the order they are declared, and folder
    // is built from root.dir().
    TestFolder root;
    ProgramFolder folder{root.dir()};

    // Runs before each TEST_F on a fixture of its own. It leaves seven list files, four current
    // and three archived, of which two are damaged.
    void SetUp() override {
        // mkpath also makes missing parents, so the order of the three folders doesn't matter.
        for (const QString& d : {folder.lists(), folder.archive(), folder.archiveYear(2023)})
            QDir().mkpath(d);
        // Two payments in this year's lists, one of them with the account under another name.
        writeBankList(folder.lists() + "f1234001.dbf", headerOn("05.03.2024", "17", "01"),
                      {{"1", "40817810000000000001", u("Другов"), u("Иван"), u("Ильич"), 100},
                       {"2", kAccount, u("Ёлкина"), u("Алёна"), u("Петровна"), 1500.5}});
        // The surname differs from the one searched for, so this row can be found by its account
        // alone.
        writeBankList(folder.lists() + "f1234002.dbf", headerOn("20.03.2024", "18", "06"),
                      {{"1", kAccount, u("Ёлкина-Смирнова"), u("Алёна"), u("Петровна"), 700}});
        // Same name, another account: somebody else.
        writeBankList(folder.lists() + "f1234004.dbf", headerOn("21.03.2024", "19", "01"),
                      {{"1", "40817810000000000009", u("Ёлкина"), u("Алёна"), u("Петровна"), 999}});
        // A damaged list among them.
        root.write("ZELVO/f1234003.dbf", QByteArray("not a table at all"));
        // The archive of last year: one row without an account, found by the name (ё as е, any
        // case), signed twice; one file left loose in ARCHIV/ itself.
        const QString signed2023 = folder.archiveYear(2023) + "f1234005.dbf";
        writeBankList(signed2023, headerOn("10.12.2023", "90", "001"),
                      {{"1", "", u("ЕЛКИНА"), u("алена"), u("петровна"), 2000}});
        // Opened for appending, because the blocks go behind the finished table and must leave it
        // readable. A failed ASSERT here also keeps the test body from running.
        QFile f(signed2023);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Two blocks as the stand-in signing program writes them.
        f.write(
            "\r\n7701DEMO-0001 10.12.2023 10:00:00 BICS SBERSIGN DEMO\r\n"
            "\r\n7701DEMO-0002 10.12.2023 10:05:00 BICS SBERSIGN DEMO\r\n");
        f.close();
        // No year folder tells the year here; the payment has to land in 2023 by its order date.
        writeBankList(folder.archive() + "f1234007.dbf", headerOn("01.11.2023", "80", "01"),
                      {{"1", kAccount, u("Ёлкина"), u("Алёна"), u("Петровна"), 300.25}});
        root.write("ARCHIV/2023/f1234008.dbf", QByteArray(400, '\x03'));
    }
};

}  // namespace

// The order expected is by date across both places, whatever order the files are read in.
TEST_F(PaymentHistoryTest, FindsEveryPaymentToTheEmployeeNewestFirst) {
    const PaymentHistory h =
        readPaymentHistory(folder, {kAccount, u("Ёлкина"), u("Алёна"), u("Петровна")}, u("7701"));
    // Damaged files count here too: 4 in the lists folder and 3 under the archive make 7. The list
    // f1234004 is among them although it adds no payment, since its row holds another account.
    EXPECT_EQ(h.files, 7);
    EXPECT_EQ(h.damaged, 2);
    // Fatal, because the loop below indexes four payments without asking again.
    ASSERT_EQ(h.payments.size(), 4u);
    struct Expected {
        const char* file;
        const char* date;
        const char* order;
        const char* kind;
        double amount;
        int signatures;
        bool archived;
    } expected[] = {
        {"f1234002.dbf", "20.03.2024", "18", "06", 700, 0, false},
        {"f1234001.dbf", "05.03.2024", "17", "01", 1500.5, 0, false},
        {"f1234005.dbf", "10.12.2023", "90", "01", 2000, 2, true},
        {"f1234007.dbf", "01.11.2023", "80", "01", 300.25, 0, true},
    };
    // The index streamed after each check tells which of the four payments failed.
    for (size_t i = 0; i < 4; ++i) {
        const Payment& p = h.payments[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.fileName, e.file) << i;
        EXPECT_EQ(p.date, e.date) << i;
        EXPECT_EQ(p.orderNumber, e.order) << i;
        // The third payment was written with kind "001" and is expected as "01".
        EXPECT_EQ(p.kind, e.kind) << i;
        EXPECT_DOUBLE_EQ(p.amount, e.amount) << i;
        EXPECT_EQ(p.signatures, e.signatures) << i;
        EXPECT_EQ(p.archived, e.archived) << i;
        // The list number is cut from the file name: in "f1234002.dbf" the three characters from
        // index 5 are "002".
        EXPECT_EQ(p.listNumber, QString(e.file).mid(5, 3)) << i;
        EXPECT_TRUE(QFile::exists(p.path)) << i;
    }
    ASSERT_EQ(h.years.size(), 2u);
    EXPECT_EQ(h.years[0].year, 2024);
    EXPECT_EQ(h.years[0].payments, 2);
    // 700 + 1500.50 from the two current lists; the 2023 total below is 2000 + 300.25.
    EXPECT_DOUBLE_EQ(h.years[0].total, 2200.5);
    EXPECT_EQ(h.years[1].year, 2023);
    EXPECT_EQ(h.years[1].payments, 2);
    EXPECT_DOUBLE_EQ(h.years[1].total, 2300.25);
}

// Three more rows bear this very name, but each has an account, so none may be claimed by name.
// The query is spelled with е, as the one matching row is.
TEST_F(PaymentHistoryTest, WithoutAnAccountOnlyRowsWithoutOneMatchByName) {
    const PaymentHistory h =
        readPaymentHistory(folder, {"", u("Елкина"), u("Алена"), u("Петровна")}, u("7701"));
    ASSERT_EQ(h.payments.size(), 1u);
    EXPECT_EQ(h.payments[0].fileName, "f1234005.dbf");
    EXPECT_EQ(h.damaged, 2);
}

// The new folder holds neither a lists folder nor an archive; their absence is neither an error
// nor a damaged file.
TEST_F(PaymentHistoryTest, NoListFilesAtAllIsAnEmptyHistory) {
    TestFolder empty;
    const PaymentHistory h =
        readPaymentHistory(ProgramFolder(empty.dir()), {kAccount, u("А"), u("Б"), u("В")}, u("7701"));
    EXPECT_TRUE(h.payments.empty());
    EXPECT_TRUE(h.years.empty());
    EXPECT_EQ(h.files, 0);
    EXPECT_EQ(h.damaged, 0);
}

// Zero is a word without a number, and the noun changes its ending between 1 and 2.
TEST(PaymentHistoryText, SignaturesAreSaidInWords) {
    EXPECT_EQ(signaturesText(0), u("нет"));
    EXPECT_EQ(signaturesText(1), u("1 подпись"));
    EXPECT_EQ(signaturesText(2), u("2 подписи"));
}
