/*
 * Connects two buttons of the main window to their imports. One opens the TForm5 window; the other
 * runs the whole payroll import in one pass: choose a file, read it, check the result, ask,
 * replace the stored list, refresh the form and report. Each early return comes before
 * replacePayroll, so a cancelled dialog, an unreadable file or a "no" leaves the stored payroll as
 * it was.
 */
#include "import/ImportCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "import/ImportFile.h"
#include "import/ImportStore.h"
#include "import/PayrollImport.h"
#include "import/TForm5.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QPushButton>

namespace zorvik {
// Both forms are kept by reference, so they must outlive this object.
ImportCommands::ImportCommands(TForm1& f1, TForm5& f5) : f1_(f1), f5_(f5) {
    onClick(f1.BitBtn3, this, f1.prompter(), [this] { BitBtn3Click(); });
    onClick(f1.BitBtn4, this, f1.prompter(), [this] { BitBtn4Click(); });
}

void ImportCommands::BitBtn3Click() { f1_.platform().modal->exec(f5_); }

void ImportCommands::BitBtn4Click() {
    Prompter& p = f1_.prompter();
    const QString path = f1_.platform().files->openFile(&f1_, u("Открыть файл  списка"), payrollFileFilter());
    if (path.isEmpty()) return;
    const QString file = QFileInfo(path).fileName();

    // Everything is read and checked before the list on the screen is given up.
    PayrollReading reading;
    try {
        // An ImportError from either step, reading the file or picking the payroll out of it, ends
        // here with its own text shown to the clerk.
        reading = readPayroll(readImportFile(path));
    } catch (const ImportError& e) {
        p.message(e.message(), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    // The sheet is named wherever the file is told of, so the clerk knows which one was read.
    const QString named =
        reading.sheet.isEmpty() ? u("«%1»").arg(file) : u("«%1» (лист «%2»)").arg(file, reading.sheet);
    // Tested before the empty list, so the clerk learns which headings were not found rather than
    // just that no row can be loaded.
    if (!reading.missingColumns.isEmpty()) {
        p.message(u("В файле %1 не найдены столбцы: %2.\nНужна строка заголовков со столбцами «Фамилия» "
                    "(или «ФИО»), «Номер счёта» и «Сумма».")
                      .arg(named, reading.missingColumns.join(u(", "))),
                  u("Ошибка"), MsgIcon::Warning);
        return;
    }
    if (reading.rows.isEmpty()) {
        QString text =
            u("В файле %1 нет ни одной строки, которую можно загрузить в список на выплату.").arg(named);
        if (!reading.skipped.isEmpty()) text += '\n' + remarkedRowsText(reading.skipped);
        p.message(text, u("Ошибка"), MsgIcon::Warning);
        return;
    }
    if (!p.yesNo(u("Будет потерян набранный список сотрудников на выплату. Продолжить?"), u("Внимание"),
                 MsgIcon::Warning))
        return;

    replacePayroll(f1_.store(), reading.rows);
    // The form is refreshed after the replacement, so that the count, row numbers and total are
    // those of the new list.
    f1_.Zarplata().SetSort(u("Фамилия ASC"));
    f1_.UpdatePayrollCount();
    f1_.RenumberPayroll();
    f1_.RecomputeTotal();

    QString report = u("Загружено в список на выплату: %1.").arg(reading.rows.size());
    if (!reading.sheet.isEmpty()) report += u("\nЛист книги: «%1».").arg(reading.sheet);
    if (reading.totalRows > 0) report += u("\nИтоговые строки не загружены: %1.").arg(reading.totalRows);
    if (!reading.skipped.isEmpty())
        report +=
            u("\nПропущено строк: %1.\n").arg(reading.skipped.size()) + remarkedRowsText(reading.skipped);
    if (!reading.repeated.isEmpty())
        report +=
            u("\nНомер счёта повторяется (загружены все строки):\n") + remarkedRowsText(reading.repeated);
    // Skipped rows or repeated accounts turn the icon into a warning; total lines left out do not.
    p.message(
        report, u("Внимание"),
        reading.skipped.isEmpty() && reading.repeated.isEmpty() ? MsgIcon::Information : MsgIcon::Warning);
}

}  // namespace zorvik
