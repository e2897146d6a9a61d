/*
 * Turns a list file already read into memory, together with the organisation's settings, into an
 * XML salary register in windows-1251. xmlRegisterOf does the checking and raises EDBFError at the
 * first problem, so a register it returns has its amounts parsed and its dates converted where
 * possible. xmlRegisterBytes lays that out as markup and encodes it, and saveXmlRegister writes
 * the bytes. Nothing is written to disk before that last step.
 */
#include "lists_window/XmlRegister.h"

#include "lists_window/ListFiles.h"
#include "platform/BankCodes.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Money.h"
#include "platform/Text.h"

#include <QXmlStreamWriter>

namespace zorvik {
namespace {

// XML 1.0 has no place for control characters; a hand-edited list could hold one.
QString clean(const QString& text) {
    // Control characters inside the text become spaces and are not dropped, so the words on both
    // sides of a tab stay apart.
    QString s = text.trimmed();
    for (QChar& c : s)
        if (c.unicode() < 0x20) c = ' ';
    return s;
}

// Gives two decimals with a point whatever the system's locale: 1234.5 becomes "1234.50".
QString money(double amount) { return QString::number(roundHundredths(amount), 'f', 2); }

// windows-1251 bytes; what it lacks becomes a character reference. The text is markup already, and
// such characters can stand only in values, where a reference means the same character.
QByteArray toWindows1251(const QString& xml) {
    const QByteArray plain = toCp1251(xml);
    // The loop below pairs bytes and characters by index, which needs equal lengths; otherwise the
    // encoded bytes are returned as they are.
    if (plain.size() != xml.size()) return plain;
    QByteArray out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < xml.size(); ++i) {
        // A "?" byte where the text has another character marks one the code page lacks. A real
        // question mark passes through.
        if (plain[i] != '?' || xml[i] == '?') {
            out.append(plain[i]);
            continue;
        }
        char32_t code = xml[i].unicode();
        // A character outside the basic plane takes two units of the string, so both are joined
        // into one code and the second is skipped: U+1F600 gives one reference, &#128512;.
        if (xml[i].isHighSurrogate() && i + 1 < xml.size() && xml[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(xml[i], xml[i + 1]);
            ++i;
        }
        out.append("&#").append(QByteArray::number(quint32(code))).append(';');
    }
    return out;
}

}  // namespace

// "05.03.2024" gives "2024-03-05". Text that holds digits but is no valid date, such as
// "31.02.2024", is passed on trimmed but otherwise unchanged, and text without digits gives an
// empty value.
QString xmlDate(const QString& shown) {
    const QString t = shown.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (d.isValid()) return d.toString(Qt::ISODate);
    // An empty date field reads as its mask "  .  .    ".
    for (QChar c : t)
        if (c.isDigit()) return t;
    return {};
}

XmlRegister xmlRegisterOf(const BankListInfo& list, const QString& fileName, const XmlRegisterSettings& s,
                          const QDate& today) {
    // The header rows are read by index further down, so a list with too few of them has to be
    // refused first.
    if (!list.hasEmployees() || list.head.size() < size_t(kBankListHeadRows))
        throw EDBFError(u("В файле %1 нет строк сотрудников: реестр не из чего составить.").arg(fileName));
    if (QString bad = totalMismatchText(fileName, list); !bad.isEmpty())
        throw EDBFError(bad + u(" Реестр XML не сохранён."));
    if (s.inn.trimmed().isEmpty())
        throw EDBFError(
            u("Не заполнено поле \"ИНН\" в настройке организации: без него реестр XML не составить."));
    if (!isValidInn(s.inn))
        throw EDBFError(u("ИНН %1 в настройке организации неверен (не сходятся контрольные цифры). "
                          "Реестр XML не сохранён.")
                            .arg(s.inn.trimmed()));
    if (!isBikText(s.bik.trimmed()))
        throw EDBFError(
            u("Не заполнено поле \"БИК банка\" в настройке организации: без него реестр XML не составить."));

    XmlRegister r;
    r.formedOn = today.toString(Qt::ISODate);
    r.organization = clean(list.head[3][1]);
    r.account = clean(list.head[3][3]);
    r.contractNumber = clean(list.head[4][1]);
    r.contractDate = xmlDate(list.head[4][3]);
    r.inn = s.inn.trimmed();
    r.bik = s.bik.trimmed();
    // f1234001.dbf yields "001" and so register number 1, without leading zeros. A name that gives
    // no number keeps its characters as text.
    const std::optional<int> number = listNumberValue(listNumberText(fileName));
    r.number = number ? QString::number(*number) : listNumberText(fileName);
    r.date = xmlDate(list.paymentOrderDate);
    r.xmlns = s.xmlns.trimmed();
    r.employees.reserve(list.employees.size());
    // Counting starts after the header rows, so the row named in an error is counted from the top
    // of the list and not from the first employee.
    int row = kBankListHeadRows;
    for (const auto& cells : list.employees) {
        ++row;
        XmlRegister::Employee e;
        e.account = clean(cells[1]);
        e.surname = clean(cells[2]);
        e.name = clean(cells[3]);
        e.patronymic = clean(cells[4]);
        e.branch = clean(s.branch);
        // One bad amount abandons the whole register, so no register with missing employees is
        // returned.
        if (!parseAmount(cells[5], e.amount))
            throw EDBFError(u("В файле списка %1 сумма в строке %2 не является числом: \"%3\". Реестр XML не "
                              "сохранён.")
                                .arg(fileName)
                                .arg(row)
                                .arg(cells[5]));
        r.employees.push_back(std::move(e));
    }
    return r;
}

QByteArray xmlRegisterBytes(const XmlRegister& r) {
    QString text;
    // A rough reserve to save reallocations: 10 employees reserve 4000 characters. Longer text
    // still fits, as the string grows.
    text.reserve(qsizetype(r.employees.size()) * 300 + 1000);
    // The writer declares no encoding for text; the prolog says what the bytes will be.
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n");
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    const QString ns = r.xmlns;
    // The declaration has to precede the root element to become its default namespace; otherwise
    // the writer would invent a prefix for the elements. With an empty namespace the names stand
    // alone.
    if (!ns.isEmpty()) w.writeDefaultNamespace(ns);
    w.writeStartElement(ns, u("СчетаПК"));
    const std::pair<const char*, const QString*> attributes[] = {
        {"ДатаФормирования", &r.formedOn},
        {"НомерДоговора", &r.contractNumber},
        {"ДатаДоговора", &r.contractDate},
        {"НаименованиеОрганизации", &r.organization},
        {"ИНН", &r.inn},
        {"РасчетныйСчетОрганизации", &r.account},
        {"БИК", &r.bik},
        {"НомерРеестра", &r.number},
        {"ДатаРеестра", &r.date},
    };
    // Attributes must be written before the first child element. Empty values are written too, so
    // the root carries the full set.
    for (const auto& [name, value] : attributes) w.writeAttribute(u(name), *value);

    const QString employee = u("Сотрудник"), npp = u("Нпп"), surname = u("Фамилия"), name = u("Имя"),
                  patronymic = u("Отчество"), branch = u("ОтделениеБанка"), account = u("ЛицевойСчет"),
                  amount = u("Сумма");
    w.writeStartElement(ns, u("ЗачислениеЗарплаты"));
    // Count and sum come from the same employees that are written here, so the control block
    // matches the entries above it.
    Totaliser total;
    int i = 0;
    for (const XmlRegister::Employee& e : r.employees) {
        w.writeStartElement(ns, employee);
        w.writeAttribute(npp, QString::number(++i));
        w.writeTextElement(ns, surname, e.surname);
        w.writeTextElement(ns, name, e.name);
        w.writeTextElement(ns, patronymic, e.patronymic);
        w.writeTextElement(ns, branch, e.branch);
        w.writeTextElement(ns, account, e.account);
        w.writeTextElement(ns, amount, money(e.amount));
        w.writeEndElement();
        total.add(e.amount);
    }
    w.writeEndElement();
    w.writeStartElement(ns, u("КонтрольныеСуммы"));
    w.writeTextElement(ns, u("КоличествоЗаписей"), QString::number(r.employees.size()));
    w.writeTextElement(ns, u("СуммаИтого"), money(total.total()));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return toWindows1251(text);
}

// Returns the reason of a failure as text; Button7Click takes an empty one as success.
QString saveXmlRegister(const QString& path, const XmlRegister& r) {
    return saveToFile(path, xmlRegisterBytes(r));
}

}  // namespace zorvik
