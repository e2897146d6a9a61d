// "Импорт" on the payroll tab: a payroll read from a workbook.
#include "ImportTestSupport.h"
#include "import/ImportTable.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Drives the payroll tab's import button against a real form, with the file dialog and the message
// boxes replaced by scripted ones. Each test starts from a one-person list, queues the answers,
// then imports a file and compares the recorded prompts with the grid columns and the count and
// total labels. Results are read straight after the click, so the path and the answers have to be
// queued before it. The prompter keeps its records between imports, so a test that imports more
// than once clears it in between. A file that yields no payable row gives one error box and no
// question, while a usable file gives the question first and a report after a Yes.
const char* kQuestion = "Будет потерян набранный список сотрудников на выплату. Продолжить?";

struct PayrollFx : ProgramFixture {
    // The list gets one known row of 700, then the count, the row numbers and the total are
    // refreshed, because expectOldListKept() reads the two labels as well as the grid. Without the
    // refresh calls the labels would not be a dependable starting point for the "nothing changed"
    // checks.
    void startWithList() {
        start();
        addPayroll(u("Старый"), u("Сотрудник"), u("Прежний"), 700, u("40817810000000000099"));
        f1().UpdatePayrollCount();
        f1().RenumberPayroll();
        f1().RecomputeTotal();
    }
    // The path must be queued before the click, since the click handler is what asks for the file.
    // An empty QString stands for a cancelled dialog.
    void importFile(const QString& path) {
        sp.files.next(path);
        f1().BitBtn4->click();
    }
    // Compares whole columns, not just the first cell, so a row appended to the old one fails the
    // check as surely as a replaced one. The labels are checked too, because they are set
    // separately from the table.
    void expectOldListKept() {
        EXPECT_EQ(payrollColumn("Фамилия"), QStringList({u("Старый")}));
        EXPECT_EQ(payrollColumn("Сумма"), QStringList({u("700")}));
        EXPECT_EQ(f1().Label23->text(), u("1"));
        EXPECT_EQ(f1().Label19->text(), u("700,00 руб."));
    }
};

}  // namespace

TEST(PayrollWorkbook, ReplacesTheListThenSortsRenumbersTotalsAndReportsTheSkippedRows) {
    PayrollFx fx;
    fx.startWithList();
    // Answers are used in the order they are queued: Yes lets the replacement go ahead, Ok closes
    // the report that follows.
    fx.prompter().answer(Yes);
    fx.prompter().answer(Ok);  // the report
    fx.importFile(importFixture(u("payroll.xlsx")));

    // The title and filter are compared character by character, including the two spaces inside
    // the title.
    EXPECT_EQ(fx.sp.files.titles, QStringList({u("Открыть файл  списка")}));
    EXPECT_EQ(
        fx.sp.files.filters,
        QStringList({u("Книги|*.xlsx;*.ods;*.xls|Текст|*.txt;*.csv;*.s*|Реестр XML|*.xml|Все файлы|*")}));
    const auto& r = fx.prompter().records();
    // ASSERT rather than EXPECT, because r[0] and r[1] below would be out of range if fewer boxes
    // had been shown.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].text, u(kQuestion));
    EXPECT_EQ(r[0].caption, u("Внимание"));
    EXPECT_EQ(r[0].icon, MsgIcon::Warning);
    EXPECT_EQ(r[0].buttons, Yes | No);
    // The report separates three outcomes: 4 rows loaded, 1 totals row left out by design, 3 rows
    // refused with a reason. Refused rows carry the sheet's own row number, so the clerk can find
    // them. Row 7 is refused because a number in a workbook holds about 15 significant digits,
    // while an account has 20. Row 8 shows that a zero amount is refused just like text that is no
    // number.
    EXPECT_EQ(
        r[1].text,
        u("Загружено в список на выплату: 4.\nЛист книги: «Ведомость».\nИтоговые строки не загружены: 1."
          "\nПропущено строк: 3.\n"
          "строка 6, Петров: неверная сумма «абв»\n"
          "строка 7, Сидоров: номер счёта записан в книге числом: цифры после 15-й потеряны. "
          "Запишите номера счетов в книге как текст\n"
          "строка 8, Козлов: неверная сумма «0»"));
    EXPECT_EQ(r[1].caption, u("Внимание"));
    // Zero here means no box appeared beyond the two that were given answers.
    EXPECT_EQ(fx.prompter().unscripted(), 0);

    // The old "Старый" is gone and the new rows stand in alphabetical order of surname.
    EXPECT_EQ(fx.payrollColumn("Фамилия"),
              QStringList({u("Абрамов"), u("Борисов"), u("Мамедов"), u("Яковлев")}));
    // A patronymic of two words, "Али оглы", must stay whole instead of losing its second word.
    EXPECT_EQ(fx.payrollColumn("Отчество"),
              QStringList({u("Петрович"), u("Борисович"), u("Али оглы"), u("Яковлевич")}));
    // The accounts end in 2, 7, 3, 1: they follow their owners through the sort. A sort that moved
    // only the surnames would fail here.
    EXPECT_EQ(fx.payrollColumn("Номер счёта"),
              QStringList({u("40817810000000000002"), u("40817810000000000007"), u("40817810000000000003"),
                           u("40817810000000000001")}));
    // The grid shows plain amounts with a point, while the total label uses a comma, two decimals
    // and the currency.
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList({u("1500.5"), u("2500.25"), u("20000.5"), u("13050")}));
    // Numbers run 1 to 4 in the sorted order, so numbering has to come after the sort.
    EXPECT_EQ(fx.payrollColumn("№ п/п"), QStringList({u("1"), u("2"), u("3"), u("4")}));
    EXPECT_EQ(fx.f1().Label23->text(), u("4"));
    // 1500.5 + 2500.25 + 20000.5 + 13050 = 37051.25, so neither the old 700 nor a refused row is
    // counted.
    EXPECT_EQ(fx.f1().Label19->text(), u("37051,25 руб."));
    // After the load the table's cursor is back on the first record, not left where the last
    // insert or total put it.
    EXPECT_EQ(fx.f1().Zarplata().RecNo(), 1);

    // What was loaded is in the database, not only on the screen.
    fx.restart();
    EXPECT_EQ(fx.payrollColumn("Фамилия"),
              QStringList({u("Абрамов"), u("Борисов"), u("Мамедов"), u("Яковлев")}));
    EXPECT_EQ(fx.f1().Label19->text(), u("37051,25 руб."));
}

TEST(PayrollWorkbook, NoToTheQuestionOrNoFileLeavesTheListAsItWas) {
    PayrollFx fx;
    fx.startWithList();
    // A single No is queued. The one recorded text below proves that no report follows a refusal.
    fx.prompter().answer(No);
    fx.importFile(importFixture(u("payroll.xlsx")));
    EXPECT_EQ(fx.prompter().texts(), QStringList({u(kQuestion)}));
    fx.expectOldListKept();

    // Drops the question recorded above, so that an empty record list really shows that cancelling
    // the dialog asks nothing.
    fx.prompter().clear();
    fx.importFile(QString());  // the open dialog cancelled
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    fx.expectOldListKept();
}

TEST(PayrollWorkbook, AFileThatGivesNoPayrollChangesNothingAndAsksNothing) {
    PayrollFx fx;
    fx.startWithList();
    const QByteArray xlsx = readAll(importFixture(u("payroll.xlsx")));
    // Two thirds of the file keeps the ZIP signature at the start but loses the directory at the
    // end, so it is reported as a damaged workbook, unlike the noise below, which is reported as
    // no workbook at all.
    fx.folder.write("cut.xlsx", xlsx.left(xlsx.size() * 2 / 3));
    QByteArray noise(2048, '\0');
    // A fixed formula gives the same bytes on each run. The first byte is 7, so the data cannot
    // begin with the "PK" of a ZIP. The largest product, 2047 * 31337, still fits in an int.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 31337 + 7) % 253);
    fx.folder.write("noise.xlsx", noise);
    fx.folder.write("bad.csv",
                    u("ФИО;Счёт;Сумма\r\nИванов Иван Иванович;40817810000000000001;абв\r\n").toUtf8());
    // The cases fail at different depths: a cut archive, something that is no archive, a good book
    // lacking the amount column, and a good table with no loadable row.
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {fx.folder.path("cut.xlsx"),
         u("Не удалось прочитать файл «cut.xlsx».\nКнига Excel повреждена или обрезана.")},
        {fx.folder.path("noise.xlsx"), u("Не удалось прочитать файл «noise.xlsx».\nЭто не книга Excel "
                                         "(.xlsx): файл повреждён, обрезан или другого вида.")},
        {importFixture(u("employees.xlsx")),
         u("В файле «employees.xlsx» (лист «Сотрудники») не найдены столбцы: Сумма.\nНужна "
           "строка заголовков со столбцами «Фамилия» "
           "(или «ФИО»), «Номер счёта» и «Сумма».")},
        {fx.folder.path("bad.csv"),
         u("В файле «bad.csv» нет ни одной строки, которую можно загрузить в список на "
           "выплату.\nстрока 2, Иванов: неверная сумма «абв»")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fx.prompter().clear();
        // One Ok is enough: the file is read and checked before the question, so a failing file
        // leads straight to the error box.
        fx.prompter().answer(Ok);
        fx.importFile(c.path);
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_EQ(fx.prompter().records()[0].text, c.message);
        EXPECT_EQ(fx.prompter().records()[0].caption, u("Ошибка"));
        // Checked inside the loop, so the case that damaged the list is the one named by the
        // trace.
        fx.expectOldListKept();
    }
}

TEST(PayrollWorkbook, AnAccountTwiceInTheFileIsLoadedAndPointedOut) {
    PayrollFx fx;
    fx.startWithList();
    fx.folder.write("twice.csv",
                    u("ФИО;Номер счёта;Сумма\r\nИванов Иван Иванович;40817810000000000001;100\r\n"
                      "Иванов Иван Иванович;40817810000000000001;50,5\r\n")
                        .toUtf8());
    fx.prompter().answer(Yes);
    fx.prompter().answer(Ok);
    fx.importFile(fx.folder.path("twice.csv"));
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[1].text,
              u("Загружено в список на выплату: 2.\nНомер счёта повторяется (загружены все строки):\n"
                "строка 3, Иванов: номер счёта уже был в строке 2"));
    EXPECT_EQ(fx.prompter().records()[1].icon, MsgIcon::Warning);
    // Both rows stay, because one person may be paid twice to the same account: 100 + 50.5 =
    // 150.50. A repeat is pointed out, not refused.
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList({u("100"), u("50.5")}));
    EXPECT_EQ(fx.f1().Label19->text(), u("150,50 руб."));
}

TEST(PayrollWorkbook, HiddenRowsAreNamedTotalsCountedAndTheSheetTold) {
    PayrollFx fx;
    fx.startWithList();
    // The same content in three formats must give the same report and list. From the second pass
    // on, the list being replaced is the one loaded by the previous pass, so a count of three also
    // shows that rows do not pile up.
    for (const char* format : {"xls", "xlsx", "ods"}) {
        SCOPED_TRACE(format);
        fx.prompter().clear();
        fx.prompter().answer(Yes);
        fx.prompter().answer(Ok);
        fx.importFile(bookFixture(u("payroll.%1").arg(u(format))));
        ASSERT_EQ(fx.prompter().records().size(), 2);
        EXPECT_EQ(
            fx.prompter().records()[1].text,
            u("Загружено в список на выплату: 3.\nЛист книги: «Ведомость».\nИтоговые строки не загружены: "
              "2.\nПропущено строк: 2.\nстрока 5, Уволенный: скрыта в книге\nстрока 7, Петров: нет имени"));
        EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Абрамов"), u("Мамедов"), u("Яковлев")}));
        // This is the 37051,25 of the first test less Борисов's 2500,25, which leaves 34551,00.
        EXPECT_EQ(fx.f1().Label19->text(), u("34551,00 руб."));
    }

    // A book whose formulas were never calculated: told to save it once, the list kept.
    fx.prompter().clear();
    fx.prompter().answer(Ok);
    fx.importFile(importFixture(u("payroll_unsaved.xlsx")));
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text,
              u("Не удалось прочитать файл «payroll_unsaved.xlsx».\n") + unsavedFormulasText());
    // The list to be kept here is the one from the last pass of the loop, so expectOldListKept()
    // would not fit.
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Абрамов"), u("Мамедов"), u("Яковлев")}));
}

TEST(PayrollWorkbook, AnXmlRegisterLoadsWhenItsControlSumsMatch) {
    PayrollFx fx;
    fx.startWithList();
    const QString payments =
        u("<Сотрудник><Фамилия>Ёлкин</Фамилия><Имя>Пётр</Имя><Отчество>Фёдорович</Отчество>"
          "<ЛицевойСчет>40817810099910004312</ЛицевойСчет><Сумма>1500.50</Сумма></Сотрудник>"
          "<Сотрудник><Фамилия>Щукина</Фамилия><Имя>Юлия</Имя><Отчество>Эдуардовна</Отчество>"
          "<ЛицевойСчет>40817810099910004313</ЛицевойСчет><Сумма>2000.00</Сумма></Сотрудник>");
    // Builds a register around the same two payments with a chosen control total. Member calls
    // bind tighter than +, so arg() fills the %1 of the last literal alone. The text is turned
    // into bytes as Windows-1251 to agree with the encoding named in its XML declaration.
    auto reg = [&](const char* total) {
        return toCp1251(u("<?xml version=\"1.0\" encoding=\"windows-1251\"?><СчетаПК><ЗачислениеЗарплаты>") +
                        payments +
                        u("</ЗачислениеЗарплаты><КонтрольныеСуммы><КоличествоЗаписей>2</КоличествоЗаписей>"
                          "<СуммаИтого>%1</СуммаИтого></КонтрольныеСуммы></СчетаПК>")
                            .arg(u(total)));
    };
    // The payments add up to 1500.50 + 2000.00 = 3500.50, and the stated count of 2 is right, so
    // the wrong total alone causes the refusal.
    fx.folder.write("wrong.xml", reg("3000.50"));
    fx.prompter().answer(Ok);
    fx.importFile(fx.folder.path("wrong.xml"));
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(
        fx.prompter().records()[0].text,
        u("Не удалось прочитать файл «wrong.xml».\nКонтрольные суммы реестра не сходятся с его строками: в "
          "реестре указано записей — 2, на сумму 3000,50; в нём записей — 2, на сумму 3500,50. Ничего не "
          "загружено."));
    fx.expectOldListKept();

    fx.prompter().clear();
    fx.folder.write("reestr.xml", reg("3500.50"));
    fx.prompter().answer(Yes);
    fx.prompter().answer(Ok);
    fx.importFile(fx.folder.path("reestr.xml"));
    ASSERT_EQ(fx.prompter().records().size(), 2);
    // The report is a single line: there is no sheet to name and nothing was skipped, and the
    // parts with nothing to say are left out.
    EXPECT_EQ(fx.prompter().records()[1].text, u("Загружено в список на выплату: 2."));
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList({u("Ёлкин"), u("Щукина")}));
    EXPECT_EQ(fx.f1().Label19->text(), u("3500,50 руб."));
}
