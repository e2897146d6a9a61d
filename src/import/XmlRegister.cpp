/*
 * Decodes a payroll register and returns its payments as a table, refusing it when its control
 * sums disagree with its rows. readRegister turns the bytes into text through documentText,
 * collects payments and declared sums in one pass, in whatever order they stand, and compares them
 * after the document has ended. Amounts are parsed just for that comparison and go into the table
 * as text. looksLikeRegister is a separate, cheaper test on the first 4096 bytes.
 */
#include "import/XmlRegister.h"

#include "platform/CodePage.h"
#include "platform/Money.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>

namespace zorvik {
namespace {

[[noreturn]] void damaged() { throw ImportError(u("Реестр XML повреждён или обрезан.")); }

// The encoding named in the XML declaration, lower case; empty when none is named.
QString declaredEncoding(const QByteArray& bytes) {
    const QByteArray head = bytes.left(256);
    if (!head.startsWith("<?xml")) return {};
    static const QRegularExpression re(u("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // Looks at the declaration alone, so an encoding attribute further on is not mistaken for it.
    // Without ?> in the first 256 bytes indexOf gives -1, left(0) is empty and no encoding is
    // found.
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(head.left(head.indexOf("?>") + 1)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The document as text: the Russian code pages by our own tables, others by Qt's decoders.
QString documentText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF")) {
        // By its byte order mark, which the decoder drops.
        QStringDecoder d(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
        return d.decode(bytes);
    }
    const QString enc = declaredEncoding(bytes);
    QString text;
    if (enc.isEmpty() || enc == u("utf-8") || enc == u("utf8")) {
        QStringDecoder d(QStringDecoder::Utf8);
        text = d.decode(bytes);
        // Bytes that are not UTF-8 would otherwise decode to replacement characters and end up in
        // names and account numbers.
        if (d.hasError())
            throw ImportError(u("Реестр XML: текст не в кодировке UTF-8, которую он объявляет."));
        return text;
    }
    if (enc == u("windows-1251") || enc == u("cp1251") || enc == u("x-cp1251")) return fromCp1251(bytes);
    if (enc == u("cp866") || enc == u("ibm866") || enc == u("866")) return fromCp866(bytes);
    QStringDecoder d(enc.toLatin1().constData());
    if (!d.isValid())
        throw ImportError(u("Реестр XML в кодировке «%1», которую программа не знает.").arg(enc));
    text = d.decode(bytes);
    if (d.hasError())
        throw ImportError(u("Реестр XML: текст не в кодировке «%1», которую он объявляет.").arg(enc));
    return text;
}

struct Payment {
    QString surname, name, patronymic, account, amount;
};

// The text of each child element of the one the reader stands on, by name.
QHash<QString, QString> childTexts(QXmlStreamReader& xml) {
    QHash<QString, QString> out;
    // Ends on the parent's own end tag, which is thereby consumed; readRegister relies on this for
    // its depth. It also ends on an error, which the caller has to check.
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        out.insert(name, xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
    }
    return out;
}

QString countText(qint64 n) { return QString::number(n); }

}  // namespace

bool looksLikeRegister(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes.left(4096));
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // The first element decides, so the cut at 4096 bytes does not matter once the root's tag
        // lies within it.
        if (token == QXmlStreamReader::StartElement) return xml.name() == u"СчетаПК";
        if (token == QXmlStreamReader::Invalid) break;
    }
    // A declared encoding Qt does not read: look for the root's name in it.
    const QString enc = declaredEncoding(bytes);
    if (enc.isEmpty()) return false;
    const QByteArray head = bytes.left(4096);
    return head.contains(u("<СчетаПК").toUtf8()) || head.contains(toCp1251(u("<СчетаПК"))) ||
           head.contains(toCp866(u("<СчетаПК")));
}

ImportTable readRegister(const QByteArray& bytes) {
    const QString text = documentText(bytes);
    // Given text and not bytes, the reader does not decode again by the encoding the declaration
    // names.
    QXmlStreamReader xml(text);
    QVector<Payment> payments;
    bool haveSums = false;
    QString declaredCount, declaredTotal;
    if (!xml.readNextStartElement() || xml.name() != u"СчетаПК")
        throw ImportError(u("Это не реестр зачисления: в файле XML нет элемента «СчетаПК»."));
    // The root is open. Payments and control sums are consumed whole by childTexts, so just the
    // elements around them raise the depth.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) damaged();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"Сотрудник") {
            const QHash<QString, QString> c = childTexts(xml);
            payments.push_back({c.value(u("Фамилия")), c.value(u("Имя")), c.value(u("Отчество")),
                                c.value(u("ЛицевойСчет")), c.value(u("Сумма"))});
        } else if (xml.name() == u"КонтрольныеСуммы") {
            const QHash<QString, QString> c = childTexts(xml);
            haveSums = true;
            declaredCount = c.value(u("КоличествоЗаписей"));
            declaredTotal = c.value(u("СуммаИтого"));
        } else {
            ++depth;  // ЗачислениеЗарплаты and whatever else holds them
        }
    }
    // Checked before haveSums, so a register cut off before its control sums is reported as
    // damaged and not as lacking them.
    if (xml.hasError()) damaged();
    if (!haveSums)
        throw ImportError(
            u("В реестре нет контрольных сумм (элемента «КонтрольныеСуммы»): проверить его "
              "нельзя, ничего не загружено."));

    // The control sums against the rows: the number of payments and their total to the kopeck.
    double total = 0;
    for (const Payment& p : payments) {
        double v = 0;
        // An amount that does not parse adds nothing, yet its row still counts as a record.
        // Rounding after each addition stops binary fractions from piling up: 0.1 + 0.2 gives
        // 0.30000000000000004 and goes back to 0.3.
        if (parseAmount(p.amount, v)) total = roundHundredths(total + roundHundredths(v));
    }
    bool countOk = false, totalOk = false;
    const qint64 count = declaredCount.toLongLong(&countOk);
    double declared = 0;
    totalOk = parseAmount(declaredTotal, declared);
    // The sums are compared as whole kopecks, since two doubles for one amount may differ in their
    // last bits: 1234.50 becomes 123450 on both sides.
    if (!countOk || !totalOk || count != payments.size() ||
        std::llround(roundHundredths(declared) * 100) != std::llround(total * 100))
        throw ImportError(
            u("Контрольные суммы реестра не сходятся с его строками: в реестре указано "
              "записей — %1, на сумму %2; в нём записей — %3, на сумму %4. Ничего не загружено.")
                .arg(countOk ? countText(count) : u("«%1»").arg(declaredCount),
                     totalOk ? amountTwoDecimals(declared) : u("«%1»").arg(declaredTotal),
                     countText(payments.size()), amountTwoDecimals(total)));

    ImportTable t;
    t.kind = ImportTable::Kind::Register;
    t.format = u("реестр XML");
    t.rows.push_back({0, {{u("Фамилия")}, {u("Имя")}, {u("Отчество")}, {u("Номер счёта")}, {u("Сумма")}}});
    int line = 0;
    for (const Payment& p : payments)
        t.rows.push_back({++line, {{p.surname}, {p.name}, {p.patronymic}, {p.account}, {p.amount}}});
    return t;
}

}  // namespace zorvik
