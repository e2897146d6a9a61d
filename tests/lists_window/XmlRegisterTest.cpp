// The XML register of a formed list, read back by independent XML parsers and compared value by
// value, control sums included, with the list file it was made from.
#include "listfiles/BankListFile.h"
#include "lists_window/XmlRegister.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "support/BankListSamples.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Starts from the shared sample header and overrides two fields. The angle quotes around the
// organization name come back from the list file as straight quotes, so the comparison takes its
// expected name from the list read back and not from this text.
BankListHeader header() {
    BankListHeader h = sampleBankListHeader();
    h.organization = u("ООО «Ёлочка & Ко» <№1>");  // every character XML must escape
    h.contractNumber = u("12/ЗП-3");
    return h;
}

// What a parser saw: attributes of the root, one map per employee, the control sums.
struct Parsed {
    // Both parsers fill this one shape, so a single comparison serves both. Values stay text: an
    // amount written as 1500 instead of 1500.00 would then be noticed.
    QString rootName, rootNamespace;
    QMap<QString, QString> attributes;
    QList<QMap<QString, QString>> employees;
    QString count, total;
};

// Streams through the document once. An employee's values gather in current between the opening
// and closing tags of the employee element and are appended at the closing one. Names are compared
// without prefix or namespace, so the same code reads a register with or without xmlns.
Parsed parseWithQt(const QByteArray& bytes) {
    // QXmlStreamReader takes the text already decoded; the prolog is checked separately.
    QXmlStreamReader r(fromCp1251(bytes));
    Parsed p;
    QMap<QString, QString> current;
    QString inSums;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            // The first start element is the root; an empty rootName is what marks that it has not
            // been met yet.
            if (p.rootName.isEmpty()) {
                p.rootName = name;
                p.rootNamespace = r.namespaceUri().toString();
                for (const QXmlStreamAttribute& a : r.attributes())
                    p.attributes[a.name().toString()] = a.value().toString();
            } else if (name == u("Сотрудник")) {
                // Without clearing, an element missing from this employee would keep the previous
                // employee's value and the comparison could miss it.
                current.clear();
                current[u("Нпп")] = r.attributes().value(u("Нпп")).toString();
            } else if (name == u("КоличествоЗаписей")) {
                // readElementText also consumes the matching end tag, so the end-element branch
                // below never meets the tags of simple values.
                p.count = r.readElementText();
            } else if (name == u("СуммаИтого")) {
                p.total = r.readElementText();
            } else if (name != u("ЗачислениеЗарплаты") && name != u("КонтрольныеСуммы")) {
                // Whatever is left is a field of the current employee. The two container elements
                // are excluded by the condition because readElementText reports an error when it
                // meets a child element.
                current[name] = r.readElementText();
            }
        } else if (r.isEndElement() && r.name() == u("Сотрудник")) {
            p.employees << current;
        }
    }
    // The loop also ends at malformed XML, since atEnd becomes true on an error. This check tells
    // a complete document from a broken one.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return p;
}

// Python's ElementTree decodes by the encoding the prolog declares.
std::optional<Parsed> parseWithPython(const QString& path) {
    // Without an interpreter at this path there is no result, and the caller leaves out the second
    // comparison instead of failing.
    if (!QFileInfo::exists("/usr/bin/python3")) return std::nullopt;
    // ElementTree names a tag "{namespace}name", so the script splits the braces off to get the
    // local name. Absent text is None there and becomes an empty string. The answer is written as
    // UTF-8 bytes, which keeps the Cyrillic independent of the console's locale.
    const char* script = R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def local(t): return t.split('}', 1)[-1]
ns = root.tag[1:].split('}')[0] if root.tag.startswith('{') else ''
out = {'root': local(root.tag), 'ns': ns, 'attributes': dict(root.attrib), 'employees': [], 'count': '', 'total': ''}
for child in root:
    if local(child.tag) == 'ЗачислениеЗарплаты':
        for e in child:
            d = {local(x.tag): (x.text or '') for x in e}
            d['Нпп'] = e.attrib.get('Нпп', '')
            out['employees'].append(d)
    elif local(child.tag) == 'КонтрольныеСуммы':
        for x in child:
            out['count' if local(x.tag) == 'КоличествоЗаписей' else 'total'] = x.text or ''
sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode('utf-8'))
)";
    QProcess proc;
    // After -c and the script, the next argument arrives as sys.argv[1].
    proc.start("/usr/bin/python3", {"-c", script, path});
    EXPECT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    // If the script printed nothing usable, this object is empty, every field below stays empty
    // and the comparison fails.
    const QJsonObject o = QJsonDocument::fromJson(proc.readAllStandardOutput()).object();
    Parsed p;
    p.rootName = o["root"].toString();
    p.rootNamespace = o["ns"].toString();
    const QJsonObject attrs = o["attributes"].toObject();
    for (auto it = attrs.begin(); it != attrs.end(); ++it) p.attributes[it.key()] = it.value().toString();
    for (const QJsonValue& v : o["employees"].toArray()) {
        QMap<QString, QString> e;
        const QJsonObject eo = v.toObject();
        for (auto it = eo.begin(); it != eo.end(); ++it) e[it.key()] = it.value().toString();
        p.employees << e;
    }
    p.count = o["count"].toString();
    p.total = o["total"].toString();
    return p;
}

class XmlRegisterTest : public ::testing::Test {
protected:
    // Must stay above the two paths: members are initialized in declaration order and both paths
    // are made from the folder.
    TestFolder folder;
    QString dbf = folder.path("f1234007.dbf");
    QString xml = folder.path("f1234007.xml");
    // The control digit of this INN holds: the weighted sum of its first nine digits is 267, and
    // 267 mod 11 is 3, the last digit. The refusal test changes that digit to 4.
    XmlRegisterSettings settings{"7707083893", "044525225", "1234", ""};
    // Each row is awkward in its own way: Ё and hyphens, quotes with a missing patronymic, then
    // markup characters and a box-drawing sign. The amounts must come out as 1500.00, 1234.50 and
    // 100.00, with a total of 2834.50.
    std::vector<BankListRow> rows = {
        {"1", "40817810438040123456", u("Ёлкина-Щёголева"), u("Алёна"), u("Пётровна"), 1500},
        {"2", "40817810000000000002", u("О'Коннор \"Младший\""), u("Жан-Поль"), QString(), 1234.5},
        {"3", "40817810000000000003", u("Д'Артаньян & <Ко>"), u("Ян╬"), u("ёё"), 99.999},
    };

    // Most expected values are read from the list file. Those that come from the settings or the
    // forming date are literals, and the literal checks at the end catch a value damaged in the
    // list and the register alike.
    void expectSameAsTheList(const Parsed& p, const BankListInfo& list, const QString& ns) {
        EXPECT_EQ(p.rootName, u("СчетаПК"));
        EXPECT_EQ(p.rootNamespace, ns);
        // Whole maps are compared, so an extra attribute fails as surely as a missing one. A
        // namespace declaration does not appear here, because both parsers keep it apart from the
        // attributes.
        const QMap<QString, QString> attributes = {
            {u("ДатаФормирования"), "2024-03-06"},
            {u("НомерДоговора"), list.head[4][1]},
            {u("ДатаДоговора"), "2023-02-01"},
            {u("НаименованиеОрганизации"), list.head[3][1]},
            {u("ИНН"), "7707083893"},
            {u("РасчетныйСчетОрганизации"), list.head[3][3]},
            {u("БИК"), "044525225"},
            {u("НомерРеестра"), "7"},
            {u("ДатаРеестра"), "2024-03-05"},
        };
        EXPECT_EQ(p.attributes, attributes);
        EXPECT_EQ(list.head[3][1], u("ООО \"Ёлочка & Ко\" <№1>"));  // quotes as the DOS code page has them
        // Fatal on purpose: the loop and the literal checks below index both lists by position.
        ASSERT_EQ(p.employees.size(), qsizetype(list.employees.size()));
        double sum = 0;
        for (qsizetype i = 0; i < p.employees.size(); ++i) {
            const auto& cells = list.employees[size_t(i)];
            // The ordinal is expected from the position, not from the list. An empty patronymic
            // still needs its element, since a map without that key would not be equal.
            const QMap<QString, QString> e = {
                {u("Нпп"), QString::number(i + 1)},
                {u("Фамилия"), cells[2]},
                {u("Имя"), cells[3]},
                {u("Отчество"), cells[4]},
                {u("ОтделениеБанка"), "1234"},
                {u("ЛицевойСчет"), cells[1]},
                {u("Сумма"), QString::number(cells[5].toDouble(), 'f', 2)},
            };
            EXPECT_EQ(p.employees[i], e) << i;
            sum += cells[5].toDouble();
        }
        EXPECT_EQ(p.count, QString::number(list.employeeCount));
        EXPECT_EQ(p.total, QString::number(list.total.toDouble(), 'f', 2));
        // The total is checked twice, against the list's own total and against the sum of its
        // rows, so a wrong total copied faithfully from the list would still fail.
        EXPECT_EQ(p.total, QString::number(sum, 'f', 2));
        EXPECT_EQ(p.employees[0][u("Фамилия")], u("Ёлкина-Щёголева"));
        EXPECT_EQ(p.employees[1][u("Фамилия")], u("О'Коннор \"Младший\""));
        EXPECT_EQ(p.employees[2][u("Имя")], u("Ян╬"));  // not in windows-1251: a character reference
        EXPECT_EQ(p.employees[2][u("Сумма")], "100.00");
    }
};

}  // namespace

TEST_F(XmlRegisterTest, RoundTripGivesBackEveryValueAndBothControlSums) {
    writeBankList(dbf, header(), rows);
    // Runs once without a namespace and once with one. The second save goes over the first file,
    // so it must replace the old contents entirely.
    for (const QString& ns : {QString(), u("urn:example:salary-register")}) {
        settings.xmlns = ns;
        const BankListInfo list = readBankList(dbf);
        const XmlRegister reg = xmlRegisterOf(list, "f1234007.dbf", settings, QDate(2024, 3, 6));
        // An empty string means the save succeeded; otherwise the text of the error shows in the
        // failure.
        ASSERT_EQ(saveXmlRegister(xml, reg), QString());
        const QByteArray bytes = folder.read("f1234007.xml");
        // Checked on the raw bytes, because parseWithQt is handed decoded text and cannot tell
        // whether the declared encoding is right.
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"))
            << bytes.left(60).toStdString();
        EXPECT_TRUE(bytes.contains(toCp1251(u("Ёлкина-Щёголева"))));  // Ё is one windows-1251 byte
        EXPECT_EQ(bytes.contains("xmlns"), !ns.isEmpty());
        expectSameAsTheList(parseWithQt(bytes), list, ns);
        if (std::optional<Parsed> py = parseWithPython(xml)) expectSameAsTheList(*py, list, ns);
    }
}

// Each case spoils one thing in a freshly read list or a copy of the settings, so no change leaks
// into the next case, and then looks for the matching part of the error message.
TEST_F(XmlRegisterTest, AListThatCannotMakeASoundRegisterIsRefused) {
    writeBankList(dbf, header(), rows);
    struct Case {
        const char* what;
        std::function<void(BankListInfo&, XmlRegisterSettings&)> change;
        const char* message;
    } cases[] = {
        {"total", [](BankListInfo& l, XmlRegisterSettings&) { l.total = "1"; }, "сумма не сходится"},
        {"no INN", [](BankListInfo&, XmlRegisterSettings& s) { s.inn = ""; }, "Не заполнено поле \"ИНН\""},
        {"bad INN", [](BankListInfo&, XmlRegisterSettings& s) { s.inn = "7707083894"; },
         "не сходятся контрольные цифры"},
        {"no BIC", [](BankListInfo&, XmlRegisterSettings& s) { s.bik = ""; },
         "Не заполнено поле \"БИК банка\""},
        {"no rows", [](BankListInfo& l, XmlRegisterSettings&) { l.recordCount = 7; },
         "нет строк сотрудников"},
        {"amount",
         [](BankListInfo& l, XmlRegisterSettings&) {
             // The second employee is reported as row 8, so the message counts rows from before
             // the first employee.
             l.employees[1][5] = "12x";
             // The sum and the total are made to agree at 1600, the first and third amounts
             // without the unreadable one. Otherwise the mismatch tested in the first case could
             // be reported before the bad cell is.
             l.rowsSumReadable = true;
             l.rowsSum = 1500 + 100;
             l.total = "1600";
         },
         "сумма в строке 8 не является числом"},
    };
    for (const Case& c : cases) {
        BankListInfo list = readBankList(dbf);
        XmlRegisterSettings s = settings;
        c.change(list, s);
        // Stays in place when nothing is thrown, so an accepted list fails the check below with a
        // readable text.
        QString message = "(no error)";
        try {
            xmlRegisterOf(list, "f1234007.dbf", s, QDate(2024, 3, 6));
        } catch (const EDBFError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.contains(u(c.message))) << c.what << ": " << message.toStdString();
    }
}

// Day, month and year are turned round and outer spaces dropped. An empty date mask gives an empty
// string, while an impossible date such as 32.01.2024 comes back unchanged.
TEST(XmlRegisterDates, ShownDatesBecomeXmlDates) {
    EXPECT_EQ(xmlDate("05.03.2024"), "2024-03-05");
    EXPECT_EQ(xmlDate(" 31.12.1999 "), "1999-12-31");
    EXPECT_EQ(xmlDate("  .  .    "), "");
    EXPECT_EQ(xmlDate("32.01.2024"), "32.01.2024");
}
