// The checks a list file goes through once written: read back against what was meant, and its
// rows summed against its own total row.
#include "ListFileTest.h"
#include "listfiles/BankListFile.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/BankListSamples.h"
#include "support/DbfFixtures.h"
#include "support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Damages written lists at chosen cells and looks at how the checks respond. One check is the
// read-back during the write, which compares the new file with the header and rows it was given;
// the other compares the sum of the rows with the total row of a finished list. The layout numbers
// let putCell change a single cell without going through the writer. With sampleRows the employees
// are in records 7 to 9 and the total, 2834.5, is in record 10.
constexpr int kHeader = 257, kRecord = 211, kCell = 30;

// Where the cell of a record (1-based) and field (1-based) starts in the file.
qsizetype cellAt(int record, int field) {
    // The 1 skips the deletion flag in front of the cells: record 8, field 6 starts at 257 + 7 *
    // 211 + 1 + 5 * 30 = 1885.
    return kHeader + qsizetype(record - 1) * kRecord + 1 + (field - 1) * kCell;
}

void putCell(QByteArray& file, int record, int field, const QString& text) {
    // The text must fit into 30 characters: a longer one is not cut and would make the file grow.
    QByteArray cell = toCp866(text).leftJustified(kCell, ' ');
    file.replace(cellAt(record, field), kCell, cell);
}

BankListHeader header() {
    BankListHeader h = sampleBankListHeader();
    h.bankName = u("«Сбербанк» ПАО");
    h.contractNumber = u("12/ЗП-3");
    return h;
}

class ListChecks : public ListFileTest {
protected:
    std::vector<BankListRow> rows = sampleRows();
    // The refs point into rows, so they hold only as long as rows is neither changed nor
    // destroyed; just the amount is copied.
    std::vector<BankListRowRef> refs() const {
        std::vector<BankListRowRef> out;
        for (const BankListRow& r : rows)
            out.push_back({&r.number, &r.account, &r.surname, &r.name, &r.patronymic, r.amount});
        return out;
    }
};

}  // namespace

TEST_F(ListChecks, AWrittenListReadsBackAsMeant) {
    writeBankList(path, header(), rows, &clock);
    // An empty string means agreement. The header is passed with its « and » although the file has
    // straight quotes, so the check has to compare the stored forms.
    EXPECT_EQ(verifyBankList(path, header(), refs()), QString());
    const BankListInfo info = readBankList(path, false);
    EXPECT_TRUE(info.totalAgrees());
    EXPECT_DOUBLE_EQ(info.rowsSum, 2834.5);
    EXPECT_EQ(totalMismatchText("f1234001.dbf", info), QString());
}

// A file changed between writing and the check is refused; the old list and the folder stay as
// they were.
TEST_F(ListChecks, ReadBackDetectsAFileChangedUnderIt) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> change;
        const char* expected;  // part of the message
    } cases[] = {
        {"an amount", [](QByteArray& f) { putCell(f, 8, 6, "1234.6"); },
         "строка 8, поле 6: в файле «1234.6», должно быть «1234.5»"},
        {"the total", [](QByteArray& f) { putCell(f, 10, 6, "2000"); }, "строка 10, поле 6"},
        {"a surname", [](QByteArray& f) { putCell(f, 7, 3, u("Ежикова")); }, "строка 7, поле 3"},
        {"the bank", [](QByteArray& f) { putCell(f, 1, 1, u("Другой банк")); }, "строка 1, поле 1"},
        {"a lost row", [](QByteArray& f) { f[4] = char(9); }, "в файле 9 строк вместо 10"},
        {"a blank that became a note", [](QByteArray& f) { putCell(f, 9, 7, u("лишнее")); },
         "строка 9, поле 7"},
    };
    const QByteArray old = "an older list";
    for (const Case& c : cases) {
        writeAll(path, old);
        const QString message = errorOf([&] {
            // The callback gets the path of the temporary after it is written and before it is
            // read back, so the change is noticed while path still holds the old list.
            writeBankListRefs(path, header(), refs(), &clock, [&](const QString& temp) {
                QByteArray bytes = readAll(temp);
                c.change(bytes);
                writeAll(temp, bytes);
            });
        });
        EXPECT_TRUE(message.contains(u("после записи прочитан не таким")))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(u(c.expected))) << c.what << ": " << message.toStdString();
        EXPECT_EQ(readAll(path), old) << c.what;
        EXPECT_EQ(entries(), QStringList{"f1234001.dbf"}) << c.what;
    }
    // Untouched, the same write goes through.
    writeBankListRefs(path, header(), refs(), &clock, [](const QString&) {});
    EXPECT_EQ(readBankList(path).employeeCount, 3);
}

TEST_F(ListChecks, AHandEditedTotalOrAmountDoesNotAgree) {
    // Raising 1500 to 1600 lifts the sum to 2934.5 against an unchanged total. A decimal comma in
    // the total is accepted, and a changed name does not affect the sum.
    struct Case {
        const char* what;
        int record, field;
        const char* text;
        bool agrees;
        const char* message;
    } cases[] = {
        {"the total changed", 10, 6, "2900", false,
         "В файле списка f1234001.dbf сумма не сходится: сумма строк 2834.5, а в строке «ИТОГО:» 2900."},
        {"an amount changed", 7, 6, "1600", false, "сумма строк 2934.5, а в строке «ИТОГО:» 2834.5"},
        {"an amount that is no number", 8, 6, "12x", false, "не подсчитать"},
        {"the total emptied", 10, 6, "", false, "в строке «ИТОГО:» пусто"},
        {"the total with a comma", 10, 6, "2834,50", true, ""},
        {"a name changed", 7, 3, "Other", true, ""},
    };
    writeBankList(path, header(), rows, &clock);
    const QByteArray good = readAll(path);
    for (const Case& c : cases) {
        // Start from the good bytes each time, so that changes do not pile up.
        QByteArray bytes = good;
        putCell(bytes, c.record, c.field, u(c.text));
        writeAll(path, bytes);
        // The sum is taken even when the employee rows are not asked for.
        for (bool withEmployees : {false, true}) {
            const BankListInfo info = readBankList(path, withEmployees);
            EXPECT_EQ(info.totalAgrees(), c.agrees) << c.what;
            const QString text = totalMismatchText("f1234001.dbf", info);
            EXPECT_EQ(text.isEmpty(), c.agrees) << c.what;
            EXPECT_TRUE(text.contains(u(c.message))) << c.what << ": " << text.toStdString();
        }
    }
}
