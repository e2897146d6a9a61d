#pragma once
// The XML register that payroll programs export for salary projects, as a payroll source: root
// СчетаПК, one ЗачислениеЗарплаты/Сотрудник per payment (Фамилия, Имя, Отчество, ЛицевойСчет,
// Сумма) and КонтрольныеСуммы (КоличествоЗаписей, СуммаИтого), in whatever encoding its
// declaration names. A register whose control sums do not match its rows is refused whole.
#include "import/ImportTable.h"

#include <QByteArray>

namespace zorvik {

// True when the bytes are an XML document whose root is СчетаПК.
bool looksLikeRegister(const QByteArray& bytes);

// The payments as a table with a header row ("Фамилия", "Имя", "Отчество", "Номер счёта",
// "Сумма"); row.line is the payment's place in the register. Throws ImportError (the reason,
// without the file name).
ImportTable readRegister(const QByteArray& bytes);

}  // namespace zorvik
