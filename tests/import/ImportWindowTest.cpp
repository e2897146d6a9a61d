// The employee import window, driven as the clerk drives it.
#include "ImportTestSupport.h"
#include "import/TForm5.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

struct ImportFx : ProgramFixture {
    // Looked up among the children of the main window on each call, so the program must have been
    // started first.
    TForm5& f5() { return *f1().findChild<TForm5*>(); }
    QTreeWidget* list() { return f5().ListViewImport; }
    // The window opened from its button, the file chosen, then the rest of the script.
    void openWith(const QString& path, std::function<void(TForm5&)> script) {
        // The path has to be queued before the open button asks for a file.
        sp.files.next(path);
        // The script is registered before the click that opens the window, because a modal window
        // holds up that click until it closes. By the time the script runs, the chosen file has
        // been loaded.
        modal().then([this, script](QDialog&) {
            f5().BitBtnOpen->click();
            script(f5());
        });
        f1().BitBtn3->click();
    }
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) out << list()->topLevelItem(i)->text(c);
        return out;
    }
    // "x" ticked, "." tickable and not ticked, "-" cannot be ticked.
    QString marks() {
        QString out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = list()->topLevelItem(i);
            // Whether a row can be ticked is asked first: its check state says nothing once the
            // flag is missing.
            if (!(it->flags() & Qt::ItemIsUserCheckable))
                out += '-';
            else
                out += it->checkState(0) == Qt::Checked ? 'x' : '.';
        }
        return out;
    }
};

}  // namespace

TEST(ImportWindow, OpensFromTheButtonWithItsColumnsAndNothingToAdd) {
    ImportFx fx;
    fx.start();
    // Checks inside the script count for nothing if it never runs; this flag proves that it did.
    bool checked = false;
    fx.modal().then([&](QDialog& d) {
        TForm5& f5 = fx.f5();
        // The dialog shown is the very object found under the main window, so f5() may be used in
        // place of the argument.
        EXPECT_EQ(&d, &f5);
        EXPECT_EQ(d.windowTitle(), u("Импорт сотрудников"));
        QStringList headers;
        for (int c = 0; c < f5.ListViewImport->columnCount(); ++c)
            headers << f5.ListViewImport->headerItem()->text(c);
        EXPECT_EQ(headers, QStringList({u("+"), u("Филиал ОСБ"), u("Фамилия"), u("Имя"), u("Отчество"),
                                        u("Номер счёта"), u("Вид"), u("Валюта"), u("Замечание"),
                                        u("Контрольный ключ")}));
        EXPECT_EQ(f5.ListViewImport->topLevelItemCount(), 0);
        EXPECT_FALSE(f5.BitBtnImport->isEnabled());
        EXPECT_FALSE(f5.GroupBoxColumns->isVisible());
        checked = true;
    });
    fx.f1().BitBtn3->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(fx.modal().shown(), 1);
    // Cancelling the file choice changes nothing.
    fx.modal().then([&](QDialog&) { fx.f5().BitBtnOpen->click(); });
    // No path was queued this time, which stands for a cancelled choice. The title and the filter
    // are still recorded, since the request itself was made.
    fx.f1().BitBtn3->click();
    EXPECT_EQ(fx.sp.files.titles.last(), u("Открыть список сотрудников"));
    EXPECT_EQ(fx.sp.files.filters.last(),
              u("Книги|*.xlsx;*.ods;*.xls|Текст|*.txt;*.csv;*.s*|DBF банка|*.dbf|Все файлы|*"));
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(ImportWindow, WorkbookRowsAreMarkedDuplicatesComeUntickedAndTheTickedOnesAreAdded) {
    ImportFx fx;
    fx.start();
    // The account is stored with blanks while the workbook has it without. The row must still be
    // recognised as a duplicate, so accounts are compared by their digits.
    fx.addEmployee(u("Ёлкин"), u("Пётр"), u("Фёдорович"), u("4081 7810 0999 1000 4314"));
    // The employee was added without going through the window, so the count on the main form is
    // brought up to date by hand.
    fx.f1().UpdateEmployeeCount();
    // Answers the message that follows a successful import. It is queued here because the import
    // is clicked from inside the script.
    fx.prompter().answer(Ok);
    fx.openWith(importFixture(u("employees.xlsx")), [&](TForm5& f5) {
        EXPECT_EQ(f5.EditFile->text(), importFixture(u("employees.xlsx")));
        EXPECT_EQ(fx.column(TForm5::ColSurname),
                  QStringList({u("Иванов"), u("Петрова"), u("Ёлкин"), u("Сидоров"), QString(), u("Кузнецов"),
                               u("Константинопольский-Задунайский"), u("Иванов")}));
        // In order: one good row, the damaged account, the person already in the directory, four
        // rows that break the card rule, and a repeat of the first account.
        EXPECT_EQ(fx.marks(), u("x-.----."));
        EXPECT_EQ(fx.column(TForm5::ColAccount)[1],
                  u("40817810099910000000"));  // as the spreadsheet shows it
        EXPECT_EQ(fx.column(TForm5::ColRemark)[2], u("номер счёта уже есть в справочнике"));
        EXPECT_EQ(fx.column(TForm5::ColRemark)[3], u("нет отчества"));
        EXPECT_EQ(fx.column(TForm5::ColFilial)[0], u("8607"));
        EXPECT_EQ(fx.column(TForm5::ColKind)[0], u("01"));
        EXPECT_EQ(fx.column(TForm5::ColCurrency)[0], u("810"));
        // The numbers add up to the list: 1 ticked, 2 duplicates and 5 that cannot be added make 8
        // rows.
        EXPECT_EQ(f5.LabelInfo->text(),
                  u("книга Excel, лист «Сотрудники». Строк: 8, отмечено: 1. Уже есть (не отмечены): 2. "
                    "Нельзя добавить: 5 — см. «Замечание»."));
        EXPECT_FALSE(f5.GroupBoxColumns->isVisible());  // the header told every column

        // This button ticks whatever can be ticked, duplicates included, but leaves the refused
        // rows alone.
        f5.BitBtnAll->click();
        EXPECT_EQ(fx.marks(), u("x-x----x"));
        f5.BitBtnNone->click();
        EXPECT_EQ(fx.marks(), u(".-.----."));
        // With no row ticked there is nothing to import, so the button goes grey.
        EXPECT_FALSE(f5.BitBtnImport->isEnabled());
        fx.list()->topLevelItem(0)->setCheckState(0,
                                                  Qt::Checked);  // the clerk ticks two, one by the keyboard
        fx.list()->setCurrentItem(fx.list()->topLevelItem(2));
        QTest::keyClick(fx.list(), Qt::Key_Space);
        fx.list()->setCurrentItem(fx.list()->topLevelItem(1));
        // Space toggles the current row, so this shows that the keyboard cannot get round the
        // refusal either.
        QTest::keyClick(fx.list(), Qt::Key_Space);  // the damaged row stays as it is
        EXPECT_EQ(fx.marks(), u("x-x----."));
        EXPECT_TRUE(f5.BitBtnImport->isEnabled());
        f5.BitBtnImport->click();
        // A successful import closes the window by itself.
        EXPECT_FALSE(f5.isVisible());
    });
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Добавлено сотрудников: 2 (лист «Сотрудники»).")}));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
    // A duplicate ticked on purpose becomes a second record; it does not replace the first. The
    // names come back sorted by surname, not in the order they were added.
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Ёлкин"), u("Ёлкин"), u("Иванов")}));
    // Each account stays as it came in: the older record keeps its blanks, the imported one has
    // none.
    EXPECT_EQ(
        fx.employeeColumn("Номер счёта"),
        QStringList({u("4081 7810 0999 1000 4314"), u("40817810099910004314"), u("40817810099910004312")}));
    EXPECT_EQ(fx.employeeColumn("Отчество"), QStringList({u("Фёдорович"), u("Фёдорович"), u("Иванович")}));
    EXPECT_EQ(fx.f1().Label15->text(), u("3"));

    // The window opens empty next time; what was added is now in the directory.
    fx.openWith(importFixture(u("employees.xlsx")), [&](TForm5&) { EXPECT_EQ(fx.marks(), u".-.----."); });
}

TEST(ImportWindow, BankTablesAndTextListsFillTheSameColumns) {
    ImportFx fx;
    fx.start();
    const QStringList fields = {u("FILIAL"), u("FAM"), u("IM"), u("OT"), u("NSCH"), u("VID"), u("VAL")};
    const std::vector<QStringList> records = {
        {u("8607"), u("ШИШКИН"), u("ИВАН"), u("ИЛЬИЧ"), u("40817810500000000011"), u("01"), u("810")},
        {u("8607"), u("ЩУКИНА"), u("ЮЛИЯ"), u("ЭДУАРДОВНА"), u("40817810500000000012"), u("02"), u("810")}};
    // The same records are stored in two code pages, each with its own language byte. Both files
    // must give the same surnames, so a wrong decoding shows up at once.
    writeDbf(fx.folder.path("bank866.dbf"), fields, records, true, 0x26);
    writeDbf(fx.folder.path("bank1251.dbf"), fields, records, false, 0x00);
    struct Case {
        QString path;
        QStringList surnames;
        // An empty kind means that the list has no such value; the column must then stay blank.
        QString firstAccount, firstKind;
    } cases[] = {
        {fx.folder.path("bank866.dbf"), {u("ШИШКИН"), u("ЩУКИНА")}, u("40817810500000000011"), u("01")},
        {fx.folder.path("bank1251.dbf"), {u("ШИШКИН"), u("ЩУКИНА")}, u("40817810500000000011"), u("01")},
        {importFixture(u("employees_cp1251.txt")),
         {u("Шишкин"), u("Щукина"), u("Жуков; младший")},
         u("40817810500000000011"),
         QString()},
        {importFixture(u("employees_utf8.txt")),
         {u("Чернов"), u("Цветаева")},
         u("40817810600000000021"),
         u("01")},
    };
    // One program serves all four files, so each opening must also clear away the rows of the
    // previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The script never clicks the import button. The first three files begin with the same
        // account, and had it been added once, the next file would show it as a duplicate and
        // unticked.
        fx.openWith(c.path, [&](TForm5&) {
            EXPECT_EQ(fx.column(TForm5::ColSurname), c.surnames);
            // value(0) gives an empty string for an empty list, so a failed reading is reported as
            // a mismatch instead of stopping the run.
            EXPECT_EQ(fx.column(TForm5::ColAccount).value(0), c.firstAccount);
            EXPECT_EQ(fx.column(TForm5::ColKind).value(0), c.firstKind);
            EXPECT_EQ(fx.marks(), QString(c.surnames.size(), 'x'));
        });
    }
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(ImportWindow, AFileThatCannotBeReadIsReportedAndNothingIsAdded) {
    ImportFx fx;
    fx.start();
    const QByteArray xlsx = readAll(importFixture(u("employees.xlsx")));
    // The first half still begins like a workbook, but a zip archive keeps its directory at the
    // end, and that is gone. Hence the message speaks of a damaged book, not of an unknown file.
    fx.folder.write("cut.xlsx", xlsx.left(xlsx.size() / 2));
    QByteArray noise(3000, '\0');
    // The bytes follow a fixed formula, starting 13, 151, so the file is the same on each run
    // while resembling no known format.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
    fx.folder.write("noise.dat", noise);
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"cut.xlsx", "Книга Excel повреждена или обрезана."},
        {"noise.dat",
         "Это не список сотрудников: не книга (.xlsx, .ods, .xls), не таблица DBF и не текстовый "
         "файл."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The program is shared by both cases, and exactly one message is expected from each.
        fx.prompter().clear();
        // A good file first: a bad one after it leaves the list empty, not showing the old one.
        fx.sp.files.next(importFixture(u("employees_utf8.txt")));
        fx.prompter().answer(Ok);
        fx.openWith(fx.folder.path(u(c.file)), [&](TForm5& f5) {
            f5.BitBtnOpen->click();  // the bad file is the second choice
            EXPECT_EQ(f5.ListViewImport->topLevelItemCount(), 0);
            EXPECT_TRUE(f5.EditFile->text().isEmpty());
            EXPECT_FALSE(f5.BitBtnImport->isEnabled());
            // Clicking a disabled button does nothing in Qt, so the directory must still be empty
            // below.
            f5.BitBtnImport->click();
        });
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_EQ(fx.prompter().records()[0].text,
                  u("Не удалось прочитать файл «%1».\n%2").arg(u(c.file), u(c.reason)));
        EXPECT_EQ(fx.prompter().records()[0].caption, u("Ошибка"));
        EXPECT_TRUE(fx.employeeColumn("Фамилия").isEmpty());
    }
}

TEST(ImportWindow, WithoutAHeaderTheClerkMapsTheColumns) {
    ImportFx fx;
    fx.start();
    // No header and DOS text: both the code page and the columns have to be found from the
    // content.
    fx.folder.write("list.csv", toCp866(u("01;Иванов;Иван;Иванович;40817810000000000001\r\n"
                                          "02;Петров;Пётр;Петрович;40817810000000000002\r\n")));
    fx.prompter().answer(Ok);
    fx.openWith(fx.folder.path("list.csv"), [&](TForm5& f5) {
        EXPECT_TRUE(f5.GroupBoxColumns->isVisible());  // nothing told by a header: the guess is shown
        EXPECT_FALSE(f5.CheckBoxHeader->isChecked());
        EXPECT_EQ(fx.column(TForm5::ColSurname), QStringList({u("Иванов"), u("Петров")}));
        EXPECT_EQ(fx.column(TForm5::ColAccount),
                  QStringList({u("40817810000000000001"), u("40817810000000000002")}));
        // Column 0 holds 01 and 02, but the guess does not claim it as the kind. The clerk assigns
        // it below.
        EXPECT_EQ(fx.column(TForm5::ColKind), QStringList({QString(), QString()}));
        EXPECT_EQ(f5.ComboColumn[1]->objectName(), u("ComboSurname"));
        // The entry shows the column number counted from 1 and a sample value, so "2: Иванов" is
        // the column with index 1.
        EXPECT_EQ(f5.ComboColumn[1]->currentText(), u("2: Иванов"));

        QComboBox* kind = fx.find<QComboBox>("ComboKind");
        // The data behind an entry is the column index from 0, and -1 stands for no column.
        // Looking entries up by data keeps the script independent of their order.
        kind->setCurrentIndex(kind->findData(0));
        EXPECT_EQ(fx.column(TForm5::ColKind), QStringList({u("01"), u("02")}));

        QComboBox* account = fx.find<QComboBox>("ComboAccount");
        account->setCurrentIndex(account->findData(-1));
        // Losing the account column takes away the ticks of good rows too, and the info line asks
        // for the missing columns instead of counting rows.
        EXPECT_EQ(fx.marks(), u("--"));  // no account column: no one can be ticked
        EXPECT_EQ(f5.LabelInfo->text(),
                  u("Укажите в «Столбцах файла», где фамилия (или ФИО) и номер счёта."));
        // Giving the column back restores the ticks without reopening the file.
        account->setCurrentIndex(account->findData(4));
        EXPECT_EQ(fx.marks(), u("xx"));

        // With the box on, the first line counts as titles and drops out of the list, leaving one
        // person; switching it off brings him back.
        f5.CheckBoxHeader->setChecked(true);  // the first line was titles after all
        EXPECT_EQ(fx.column(TForm5::ColSurname), QStringList({u("Петров")}));
        f5.CheckBoxHeader->setChecked(false);

        // The mapping panel can be hidden again; the chosen columns stay in force for the import.
        f5.BitBtnColumns->click();
        EXPECT_FALSE(f5.GroupBoxColumns->isVisible());
        f5.BitBtnImport->click();
    });
    // A text list has no sheets, so the message names none, unlike the one for a workbook.
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Добавлено сотрудников: 2.")}));
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Иванов"), u("Петров")}));
    EXPECT_EQ(fx.f1().Label15->text(), u("2"));
}

TEST(ImportWindow, RowsTheCardRefusesCannotBeTickedAndAreNotAdded) {
    ImportFx fx;
    fx.start();
    // The third surname carries an ESC character inside its quotes, so the reader must pass it on
    // for the card rule to catch.
    fx.folder.write("list.csv", (u("Фамилия;Имя;Отчество;Номер счёта\r\n"
                                   "Сломан;;;12345\r\n"
                                   "Иванов;Иван;Иванович;40817810000000000001\r\n"
                                   "\"Пет\x1bров\";Пётр;Петрович;40817810000000000002\r\n"
                                   "Сидоров;Семён;Семёнович;abc\r\n"))
                                    .toUtf8());
    fx.prompter().answer(Ok);
    fx.openWith(fx.folder.path("list.csv"), [&](TForm5& f5) {
        EXPECT_EQ(fx.marks(), u("-x--"));
        EXPECT_EQ(fx.column(TForm5::ColRemark),
                  QStringList({u("нет имени"), QString(), u("в поле «Фамилия» управляющий символ (ESC)"),
                               u("номер счёта «abc» — не 20 цифр")}));
        // The list shows a replacement character, so the clerk sees where the trouble is.
        EXPECT_EQ(fx.column(TForm5::ColSurname)[2], u("Пет\uFFFDров"));  // shown, never kept
        f5.BitBtnAll->click();
        EXPECT_EQ(fx.marks(), u("-x--"));
        // One good row is enough to import; the three refused rows neither block it nor get in
        // with it.
        f5.BitBtnImport->click();
    });
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Добавлено сотрудников: 1.")}));
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Иванов")}));
}

TEST(ImportWindow, ABookOpensOnTheSheetWithTheListAndTheClerkChoosesAnother) {
    for (const char* format : {"ods", "xlsx", "xls"}) {
        SCOPED_TRACE(format);
        // A fresh program for each format: the books hold the same people, who would otherwise
        // come up as duplicates the second time.
        ImportFx fx;
        fx.start();
        // The first letter singles out ods. Of the other two, format[3] is an x in "xlsx" but the
        // closing zero in "xls", which selects the older Excel name.
        const QString kind = *format == 'o' ? u("книга OpenDocument")
                             : format[3]    ? u("книга Excel")
                                            : u("книга Excel 97–2003");
        fx.prompter().answer(Ok);
        fx.openWith(bookFixture(u("employees.%1").arg(u(format))), [&](TForm5& f5) {
            EXPECT_TRUE(f5.ComboSheet->isVisible());
            QStringList sheets;
            for (int i = 0; i < f5.ComboSheet->count(); ++i) sheets << f5.ComboSheet->itemText(i);
            EXPECT_EQ(sheets, QStringList({u("Справка"), u("Сотрудники"), u("Уволенные")}));
            // The book opens on its second sheet, index 1, because the first one holds no list.
            EXPECT_EQ(f5.ComboSheet->currentText(), u("Сотрудники"));
            EXPECT_EQ(fx.column(TForm5::ColSurname), QStringList({u("Иванов"), u("Петрова"), u("Мамедов"),
                                                                  u("Сидоров"), u("Кузнецов"), u("Ёлкин")}));
            // A hidden row is only unticked and the clerk may still take it, while a damaged
            // account cannot be ticked at all.
            EXPECT_EQ(fx.marks(), u("x.x.-x"));  // hidden rows unticked, the damaged account refused
            EXPECT_EQ(fx.column(TForm5::ColRemark)[1], u("скрыта в книге"));
            // 3 ticked, 2 hidden and 1 refused make the 6 rows. The two totals are counted apart,
            // as they never enter the list.
            EXPECT_EQ(f5.LabelInfo->text(),
                      kind + u(", лист «Сотрудники». Строк: 6, отмечено: 3. Скрыты в "
                               "книге (не отмечены): 2. Итоговые строки не показаны: 2. Нельзя добавить: "
                               "1 — см. «Замечание»."));

            // Choosing a sheet reads its rows and columns anew, without asking for the file again.
            f5.ComboSheet->setCurrentIndex(2);
            EXPECT_EQ(fx.column(TForm5::ColSurname), QStringList({u("Уволенный")}));
            EXPECT_EQ(fx.marks(), u("x"));
            f5.ComboSheet->setCurrentIndex(0);  // no header there: the clerk is asked for the columns
            EXPECT_TRUE(f5.GroupBoxColumns->isVisible());
            // Back on the list the header is found again, so the panel closes, and the import
            // below adds the three rows ticked at the start.
            f5.ComboSheet->setCurrentIndex(1);
            EXPECT_FALSE(f5.GroupBoxColumns->isVisible());
            f5.BitBtnImport->click();
        });
        EXPECT_EQ(fx.prompter().texts(), QStringList({u("Добавлено сотрудников: 3 (лист «Сотрудники»).")}));
        // Sorted by surname once more: the file has Ёлкин last. The two hidden people are not
        // added.
        EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Ёлкин"), u("Иванов"), u("Мамедов")}));
        // One format is enough for the check below, which has nothing to do with the kind of book
        // opened before.
        if (*format != 'o') continue;

        // A text list has no sheets to choose from.
        fx.openWith(importFixture(u("employees_utf8.txt")),
                    [&](TForm5& f5) { EXPECT_FALSE(f5.ComboSheet->isVisible()); });
    }
}
