// Which column is what, and which rows can be taken: header names, the guess without a header,
// the damaged-account rule, duplicates, the payroll rows.
#include "ImportTestSupport.h"
#include "import/Columns.h"
#include "import/ImportFile.h"
#include "import/ImportRows.h"
#include "import/PayrollImport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Lines are numbered from 1 and each cell is marked as text, not as a stored number. A test that
// needs a numeric cell has to append it itself. Rows may differ in length, as they do in real
// files.
ImportTable tableOf(const std::vector<QStringList>& rows) {
    ImportTable t;
    int line = 1;
    for (const QStringList& r : rows) {
        ImportRow row;
        row.line = line++;
        for (const QString& c : r) row.cells.push_back({c, false});
        t.rows.push_back(row);
    }
    return t;
}

}  // namespace

// Each title must map to exactly one field or to none. The last cases are data, a surname and an
// account number: if they counted as titles, a row of people could pass for a header.
TEST(HeaderRecognition, RussianAndLatinNamesInAnyCase) {
    using F = ImportField;
    struct Case {
        const char* header;
        std::optional<ImportField> field;
    } cases[] = {
        {"Фамилия", F::Surname},
        {"ФАМИЛИЯ", F::Surname},
        {"Фамилия сотрудника", F::Surname},
        {"FAM", F::Surname},
        {"Surname", F::Surname},
        {"LAST_NAME", F::Surname},
        {"Имя", F::Name},
        {"NAME", F::Name},
        {"FirstName", F::Name},
        {"IM", F::Name},
        {"Отчество", F::Patronymic},
        {"OT", F::Patronymic},
        {"OTCH", F::Patronymic},
        {"PATRONYMIC", F::Patronymic},
        {"MiddleName", F::Patronymic},
        {"Номер счёта", F::Account},
        {"Номер счета", F::Account},
        {"Счёт", F::Account},
        {"СЧЕТ", F::Account},
        {"ACCOUNT", F::Account},
        {"LS", F::Account},
        {"NSCH", F::Account},
        {"Лицевой счёт", F::Account},
        {"№ счёта", F::Account},
        {"Филиал ОСБ", F::Filial},
        {"FILIAL", F::Filial},
        {"OSB", F::Filial},
        {"Вид", F::Kind},
        {"VID", F::Kind},
        {"Вид счёта", F::Kind},
        {"Валюта", F::Currency},
        {"VAL", F::Currency},
        {"Currency", F::Currency},
        {"Сумма", F::Amount},
        {"SUM", F::Amount},
        {"SUMMA", F::Amount},
        {"AMOUNT", F::Amount},
        {"Сумма, руб.", F::Amount},
        {"К выплате", F::Amount},
        {"ФИО", F::FullName},
        {"Ф.И.О.", F::FullName},
        {"fio", F::FullName},
        {"Фамилия, имя, отчество", F::FullName},
        {"ФИО сотрудника", F::FullName},
        {"№ п/п", std::nullopt},
        {"Примечание", std::nullopt},
        {"Должность", std::nullopt},
        {"Отдел", std::nullopt},
        {"Табельный номер", std::nullopt},
        {"", std::nullopt},
        {"Итого", std::nullopt},
        {"Иванов", std::nullopt},
        {"40817810099910004312", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Both sides are optionals, so a title expected to name no field passes only when
        // recognizeHeader returns an empty result, not some default field.
        EXPECT_EQ(recognizeHeader(u(c.header)), c.field);
    }
}

// Several rows may come before the header, and some of them mention accounts or sums in passing.
// The row to find is the one whose separate cells name the fields.
TEST(HeaderRecognition, TheHeaderRowIsFoundBelowTitlesAndTheSurerNameWins) {
    // The bank's own list file: five rows of details, then its header.
    const ImportTable bankList = tableOf(
        {{u("Сбербанк")},
         {u("К платежному поручению №"), u("12"), u("от"), u("01.03.2024")},
         {u("Зачисление"), u("01"), u("RUR")},
         {u("Наименование,ОГРН,№ банк.счета"), u("ООО"), u("123")},
         {u("По договору:"), u("7"), u("от"), u("01.01.2020")},
         {u("№ п/п"), u("Номер счета"), u("Фамилия"), u("Имя"), u("Отчество"), u("Сумма"), u("Примечание")},
         {u("1"), u("40817810000000000001"), u("Иванов"), u("Иван"), u("Иванович"), u("1500")}});
    const ColumnMap m = findColumns(bankList);
    EXPECT_EQ(m.headerRow, 5);
    // Column indexes also start at 0. "№ п/п" names no field but still takes up column 0, which
    // puts the account in column 1.
    EXPECT_EQ(m[ImportField::Account], 1);
    EXPECT_EQ(m[ImportField::Surname], 2);
    EXPECT_EQ(m[ImportField::Patronymic], 4);
    EXPECT_EQ(m[ImportField::Amount], 5);
    // A field with no title stays absent from the map, so callers ask has() first.
    EXPECT_FALSE(m.has(ImportField::Filial));
    EXPECT_TRUE(m.readsEmployees());

    // In this workbook two titles speak of money. The column to pay from must win, whichever of
    // the two the search meets.
    const ColumnMap payroll = findColumns(readImportFile(importFixture(u("payroll.xlsx"))).sheets[0]);
    EXPECT_EQ(payroll.headerRow, 1);
    EXPECT_EQ(payroll[ImportField::FullName], 1);
    EXPECT_EQ(payroll[ImportField::Account], 2);
    EXPECT_EQ(payroll[ImportField::Amount], 4);  // "К выплате", not "Сумма НДФЛ"

    // -1 is the value for "no header". A lone row of data must give it, or the first person would
    // be lost as a title row.
    EXPECT_EQ(findColumns(tableOf({{u("Иванов"), u("Иван"), u("408")}})).headerRow, -1);
    // One recognised name is no header.
    EXPECT_EQ(findColumns(tableOf({{u("Фамилия"), u("Должность")}, {u("Иванов"), u("Бухгалтер")}})).headerRow,
              -1);
}

// guessColumns looks at the values, not the titles. In the first table the three name columns are
// told apart and the 20-digit column is the account, while the short "8607" in column 0 must not
// be mistaken for one.
TEST(HeaderRecognition, WithoutAHeaderTheColumnsAreGuessedFromTheirContent) {
    const ColumnMap plain = guessColumns(
        tableOf({{u("8607"), u("Иванов"), u("Иван"), u("Иванович"), u("40817810000000000001")},
                 {u("8607"), u("Петров"), u("Пётр"), u("Петрович"), u("40817810000000000002")}}));
    // Both rows are people, so the guess must not sacrifice the first one as a header.
    EXPECT_EQ(plain.headerRow, -1);
    EXPECT_EQ(plain[ImportField::Surname], 1);
    EXPECT_EQ(plain[ImportField::Name], 2);
    EXPECT_EQ(plain[ImportField::Patronymic], 3);
    EXPECT_EQ(plain[ImportField::Account], 4);

    // Here the guess also finds a title row: the words in row 0 do not look like the accounts and
    // full names below them. The blanks inside the first account must not hide that it is one.
    const ColumnMap titled = guessColumns(tableOf({{u("Работник"), u("Карта")},
                                                   {u("Иванов Иван Иванович"), u("4081 7810 0000 0000 0001")},
                                                   {u("Петров Пётр Петрович"), u("40817810000000000002")}}));
    EXPECT_EQ(titled.headerRow, 0);
    // Three words in one cell make the column a full name, so no separate surname column is
    // reported for the same table.
    EXPECT_EQ(titled[ImportField::FullName], 0);
    EXPECT_EQ(titled[ImportField::Account], 1);
    EXPECT_FALSE(titled.has(ImportField::Surname));
}

TEST(HeaderRecognition, WhatTheHeaderDoesNotNameIsTakenFromTheGuessUnlessAnotherFieldHoldsIt) {
    // The header names the surname and the patronymic; the names and the accounts have no title.
    const ImportTable table = tableOf({{u("Фамилия"), u("Отчество"), QString(), QString()},
                                       {u("Иванов"), u("Иванович"), u("Иван"), u("40817810000000000001")},
                                       {u("Петров"), u("Петрович"), u("Пётр"), u("40817810000000000002")}});
    const ColumnMap found = findColumns(table);
    // The precondition of the merge: with a surname but no account column the map cannot yet read
    // employees. If this failed, the checks below would prove nothing about the guess.
    ASSERT_FALSE(found.readsEmployees());
    // What the header says has priority and the guess only fills gaps. The account gets column 3
    // this way, while headerRow stays 0 as the header search set it.
    const ColumnMap m = withGuessedColumns(found, table);
    EXPECT_EQ(m.headerRow, 0);
    EXPECT_EQ(m[ImportField::Surname], 0);
    EXPECT_EQ(m[ImportField::Patronymic], 1);
    EXPECT_EQ(m[ImportField::Account], 3);
    // The patronymic already holds index 1, so a name guessed there is dropped rather than reading
    // one column as two fields. The first names at index 2 remain unread until someone maps them.
    EXPECT_FALSE(m.has(ImportField::Name));  // guessed in column 2, which the patronymic holds
    EXPECT_FALSE(m.has(ImportField::FullName));
    // A surname and an account are enough here, even though the name has no column.
    EXPECT_TRUE(m.readsEmployees());
}

// Spreadsheets keep 15 significant digits of a number, so a 20-digit account stored as one has
// lost its tail. 4.0817810099910003E+19 becomes 408178100999100 followed by five zeros, which
// shows the clerk where the digits ended. The limit lies between 999999999999999, still whole, and
// 1000000000000000, already damaged although its text is unchanged.
TEST(DamagedAccounts, ASpreadsheetNumberOfSixteenDigitsOrMoreIsNeverAnAccount) {
    struct Case {
        const char* text;
        // Whether the cell was stored as a number. The same 20 digits are a good account as text
        // and a damaged one as a number.
        bool numeric;
        bool damaged;
        // What readAccount hands on. Blanks and a leading apostrophe are dropped, but text that is
        // already in exponent form is kept as written, because its digits cannot be recovered.
        const char* kept;
    } cases[] = {
        {"40817810099910004312", false, false, "40817810099910004312"},
        {"4081 7810 0999 1000 4312", false, false, "40817810099910004312"},
        {"'40817810099910004312", false, false, "40817810099910004312"},
        {"4.0817810099910003E+19", true, true, "40817810099910000000"},
        {"40817810099910004312", true, true, "40817810099910000000"},
        {"1000000000000000", true, true, "1000000000000000"},
        {"999999999999999", true, false, "999999999999999"},
        {"12345", true, false, "12345"},
        {"123.45", true, true, "123.45"},
        {"4,08178E+19", false, true, "4,08178E+19"},
        {"4.08178E+19", false, true, "4.08178E+19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AccountReading r = readAccount({u(c.text), c.numeric});
        EXPECT_EQ(r.damaged, c.damaged);
        EXPECT_EQ(r.text, u(c.kept));
        // A reason is given exactly when the account is damaged, so an empty reason can be read as
        // "no objection".
        EXPECT_EQ(r.why.isEmpty(), !c.damaged);
    }
}

TEST(ImportRows, EveryRowOfTheWorkbookGetsItsMark) {
    const ImportTable t = readImportFile(importFixture(u("employees.xlsx"))).sheets[0];
    const ColumnMap map = findColumns(t);
    // The rows below are read through this map, so a wrong header row would make each later check
    // fail for the wrong reason.
    ASSERT_EQ(map.headerRow, 1);
    // The last argument leaves amounts out: the employee import has no use for them, and their
    // absence must not spoil a row.
    QVector<ImportPerson> people = readPeople(t, map, false);
    // This changes the marks in place and compares accounts, so it has to run after readPeople has
    // filled them in.
    markDuplicates(people, {u("40817810099910004314")});  // Ёлкин is in the directory already
    struct Expected {
        int line;
        const char* surname;
        const char* account;
        RowProblem problem;
        // The two flags differ only for duplicates: the clerk may take them on purpose, but they
        // do not start out ticked. Damaged rows and rows that break the card rule can never be
        // taken.
        bool canTake, takenAtFirst;
    } expected[] = {
        {4, "Иванов", "40817810099910004312", RowProblem::None, true, true},
        {5, "Петрова", "40817810099910000000", RowProblem::DamagedAccount, false, false},
        {6, "Ёлкин", "40817810099910004314", RowProblem::InDirectory, true, false},
        {7, "Сидоров", "40817810099910004315", RowProblem::BreaksCardRule, false, false},
        {8, "", "40817810099910004316", RowProblem::BreaksCardRule, false, false},
        {9, "Кузнецов", "", RowProblem::BreaksCardRule, false, false},
        {11, "Константинопольский-Задунайский", "40817810099910004317", RowProblem::BreaksCardRule, false,
         false},
        {12, "Иванов", "40817810099910004312", RowProblem::RepeatedInFile, true, false},
    };
    ASSERT_EQ(people.size(), int(std::size(expected)));
    for (int i = 0; i < people.size(); ++i) {
        const ImportPerson& p = people[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.line);
        EXPECT_EQ(p.line, e.line);
        EXPECT_EQ(p.surname, u(e.surname));
        EXPECT_EQ(p.account, u(e.account));
        EXPECT_EQ(int(p.problem), int(e.problem));
        EXPECT_EQ(p.canTake(), e.canTake);
        EXPECT_EQ(p.takenAtFirst(), e.takenAtFirst);
        // A remark is present for each problem, including the duplicates that can still be taken.
        EXPECT_EQ(p.remark.isEmpty(), e.problem == RowProblem::None);
    }
    EXPECT_EQ(people[0].filial, u("8607"));
    EXPECT_EQ(people[0].kind, u("01"));
    EXPECT_EQ(people[0].currency, u("810"));
    EXPECT_EQ(people[1].filial, u("8607"));  // a number there is only a number
    EXPECT_EQ(people[2].name, u("Пётр"));
    EXPECT_EQ(people[3].patronymic, QString());
    EXPECT_EQ(people[3].remark, u("нет отчества"));
    EXPECT_EQ(people[4].remark, u("нет фамилии"));
    EXPECT_EQ(people[5].remark, u("нет номера счёта"));
    // The surname has 31 characters, 19 and 11 around a hyphen, just one over the limit.
    EXPECT_EQ(people[6].remark, u("«Фамилия» длиннее 30 символов"));
    EXPECT_EQ(people[7].remark, u("номер счёта уже был в строке 4"));
}

// Of eight rows two are people. The header, its repetition, the blank row and three totals fall
// away, also where the word for a total stands in the second column or is followed by other text.
TEST(ImportRows, TotalsRepeatedHeadersAndBlankRowsAreNoPeople) {
    ImportTable t = tableOf({{u("ФИО"), u("Счёт")},
                             {u("  Мамедов   Рашид Али\u00A0оглы "), u("40817810000000000001")},
                             {QString(), QString()},
                             {u("ФИО"), u("Счёт")},
                             {u("Иванов"), u("40817810000000000002")},
                             {u("Итого:"), QString()},
                             {QString(), u("ИТОГО:"), u("3000")},
                             {u("Всего 2 человека")}});
    const QVector<ImportPerson> people = readPeople(t, findColumns(t), false);
    ASSERT_EQ(people.size(), 2);
    // A full name is split at blanks: the first word is the surname, the second the name and the
    // rest the patronymic. Outer and repeated blanks vanish, and the no-break space in the
    // patronymic becomes a plain one.
    EXPECT_EQ(people[0].surname, u("Мамедов"));
    EXPECT_EQ(people[0].name, u("Рашид"));
    EXPECT_EQ(people[0].patronymic, u("Али оглы"));
    EXPECT_EQ(people[1].surname, u("Иванов"));
    // A single word fills only the surname. The row still counts as a person, so that the clerk
    // sees it instead of losing it silently.
    EXPECT_EQ(people[1].name, QString());
}

TEST(PayrollRows, AmountsWithACommaOrAPointAndTheRowsThatCannotBePaid) {
    // The result separates rows that can be paid from skipped ones. Nobody with an unusable amount
    // or account disappears: each is kept in skipped with a remark.
    const PayrollReading r = readPayroll(readImportFile(importFixture(u("payroll.xlsx"))));
    EXPECT_TRUE(r.missingColumns.isEmpty());
    EXPECT_TRUE(r.repeated.isEmpty());
    // Joining the fields into one string checks the order of rows, the split of the names and the
    // rounding to two decimals in one comparison.
    QStringList loaded;
    for (const ImportPerson& p : r.rows)
        loaded << p.surname + ' ' + p.name + ' ' + p.patronymic + ' ' + p.account + ' ' +
                      QString::number(p.amount, 'f', 2);
    EXPECT_EQ(loaded, QStringList({u("Яковлев Яков Яковлевич 40817810000000000001 13050.00"),
                                   u("Абрамов Борис Петрович 40817810000000000002 1500.50"),
                                   u("Мамедов Рашид Али оглы 40817810000000000003 20000.50"),
                                   u("Борисов Борис Борисович 40817810000000000007 2500.25")}));
    QStringList skipped;
    for (const ImportPerson& p : r.skipped)
        skipped << QString::number(p.line) + ' ' + p.surname + ": " + p.remark;
    EXPECT_EQ(skipped,
              QStringList({u("6 Петров: неверная сумма «абв»"),
                           u("7 Сидоров: номер счёта записан в книге числом: цифры после 15-й потеряны. "
                             "Запишите номера счетов в книге как текст"),
                           u("8 Козлов: неверная сумма «0»")}));
    // The second argument limits how many rows are spelled out. Three were skipped and two are
    // shown, so the last line counts the remaining one.
    EXPECT_EQ(remarkedRowsText(r.skipped, 2),
              u("строка 6, Петров: неверная сумма «абв»\nстрока 7, Сидоров: номер счёта "
                "записан в книге числом: цифры после 15-й потеряны. Запишите номера "
                "счетов в книге как текст\n… и ещё 1"));

    // With a header but no amount column only that column is reported; what the header did name is
    // not listed.
    const PayrollReading noAmount =
        readPayroll(tableOf({{u("Фамилия"), u("Счёт")}, {u("Иванов"), u("408")}}));
    EXPECT_EQ(noAmount.missingColumns, QStringList({u("Сумма")}));
    // Without a header all three columns are missing, although the cells do hold a surname, an
    // account and a sum: the payroll does not fall back on guessing where money is concerned.
    const PayrollReading nothing = readPayroll(tableOf({{u("Иванов"), u("408"), u("100")}}));
    EXPECT_EQ(nothing.missingColumns, QStringList({u("Фамилия (или ФИО)"), u("Номер счёта"), u("Сумма")}));
}

TEST(PayrollRows, AmountTexts) {
    struct Case {
        const char* text;
        bool numeric;
        bool ok;
        double amount;
    } cases[] = {
        {"1500,50", false, true, 1500.5},  {"1500.5", false, true, 1500.5},
        {"1 500,50", false, true, 1500.5}, {"1\u00A0500,50", false, true, 1500.5},
        {"0,005", false, false, 0},        {"0,015", false, true, 0.02},
        {"-100", false, false, 0},         {"", false, false, 0},
        {"1,500.50", false, false, 0},     {"руб", false, false, 0},
        {"13050", true, true, 13050},      {"99.999", true, true, 100},
        {"1e13", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ImportTable t = tableOf(
            {{u("ФИО"), u("Счёт"), u("Сумма")}, {u("Иванов Иван Иванович"), u("40817810000000000001")}});
        // The amount is appended by hand because tableOf marks its cells as text. The data row has
        // two cells so far, so this one lands at index 2, under its title.
        t.rows[1].cells.push_back({u(c.text), c.numeric});
        const QVector<ImportPerson> p = readPeople(t, findColumns(t), true);
        ASSERT_EQ(p.size(), 1);
        // The name and the account are valid, so a problem can come only from the amount.
        EXPECT_EQ(p[0].problem == RowProblem::None, c.ok);
        // The amount of a refused row is not checked; the 0 in those cases is only a filler.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(p[0].amount, c.amount);
        }
    }
}

TEST(ImportRows, RowsTheCardWouldRefuseAreMarkedWithTheReason) {
    // Rows as a text list, a workbook or a bank table bring them; the header names the columns.
    struct Case {
        // The account with ESC in it is written as two adjoining literals, since a hex escape
        // would otherwise swallow the digits that follow it.
        QStringList cells;  // surname, first name, patronymic, account
        // An empty text means that the card accepts the row.
        const char* remark;
        // The surname as readPeople keeps it: a control character inside stays in place, so that
        // the remark and the data agree.
        const char* surnameKept;
    } cases[] = {
        {{u("Сломан"), u(""), u(""), u("12345")}, "нет имени", "Сломан"},
        {{u("Петров"), u("Пётр"), u(""), u("40817810099910004312")}, "нет отчества", "Петров"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("abc")}, "номер счёта «abc» — не 20 цифр", "Петров"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("4081781009991000")},  // a bank DBF of 16 digits
         "номер счёта «4081781009991000» — не 20 цифр",
         "Петров"},
        {{u("Пет\tров"), u("Пётр"), u("Петрович"), u("40817810099910004312")},
         "в поле «Фамилия» управляющий символ (табуляция)",
         "Пет\tров"},
        {{u("Петров"), u("Пё\x1bтр"), u("Петрович"), u("40817810099910004312")},
         "в поле «Имя» управляющий символ (ESC)",
         "Петров"},
        {{u("Петров"), u("Пётр"), u("Петро\nвич"), u("40817810099910004312")},
         "в поле «Отчество» управляющий символ (перевод строки)",
         "Петров"},
        {{u("Петров"), u("Пётр"), u("Петрович"),
          u("40817810\x1b"
            "099910004312")},
         "в поле «Номер счёта» управляющий символ (ESC)",
         "Петров"},
        // Blanks are no control characters: trimmed, collapsed, dropped from the account.
        {{u(" Петров\r\n"), u("Анна  Мария"), u("\tПетровна"), u("4081 7810\u00A00999 1000 4312\n")},
         "",
         "Петров"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        const ImportTable t = tableOf({{u("Фамилия"), u("Имя"), u("Отчество"), u("Номер счёта")}, c.cells});
        // The same rows are read with and without amounts, because the payroll must refuse what
        // the employee card refuses, and for the same reason.
        for (bool withAmounts : {false, true}) {
            ImportTable paid = t;
            paid.rows[0].cells << ImportCell{u("Сумма")};
            paid.rows[1].cells << ImportCell{u("100")};
            // The map comes from the table with the amount column in both passes. When amounts are
            // not asked for, its extra column points past the four cells of the row and must do no
            // harm.
            const QVector<ImportPerson> p =
                readPeople(withAmounts ? paid : t, findColumns(paid), withAmounts);
            ASSERT_EQ(p.size(), 1);
            EXPECT_EQ(p[0].remark, u(c.remark));
            EXPECT_EQ(p[0].canTake(), *c.remark == 0);
            EXPECT_EQ(p[0].surname, u(c.surnameKept));
        }
    }
    // Index 8 is the last case, the one with blanks in odd places. A case inserted before it would
    // shift this number.
    const ImportTable ok =
        tableOf({{u("Фамилия"), u("Имя"), u("Отчество"), u("Номер счёта")}, cases[8].cells});
    const QVector<ImportPerson> p = readPeople(ok, findColumns(ok), false);
    EXPECT_EQ(p[0].name, u("Анна Мария"));
    EXPECT_EQ(p[0].patronymic, u("Петровна"));
    EXPECT_EQ(p[0].account, u("40817810099910004312"));
    // shownText is for display only: it puts a replacement character where readPeople keeps the
    // real tab.
    EXPECT_EQ(shownText(u("Пет\tров")), u("Пет\uFFFDров"));

    // A workbook name of two words has no patronymic.
    const ImportTable full = tableOf({{u("ФИО"), u("Счёт")}, {u("Петров Пётр"), u("40817810099910004312")}});
    EXPECT_EQ(readPeople(full, findColumns(full), false)[0].remark, u("нет отчества"));
}
