/*
 * Checks the CP866 and CP1251 conversions in both directions, with iconv as the reference. The
 * upper half of each code page is decoded as one string, and that string then goes back through
 * the encoder, so a single list of bytes proves both directions. Further cases cover characters
 * that CP866 lacks and telling UTF-8 bytes from CP1251 ones.
 */
#include "platform/CodePage.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

// Every byte 0x80..0xFF decoded by iconv, the independent reference.
QString iconvDecode(const char* codepage) {
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes.append(char(b));
    QProcess p;
    p.start("iconv", {"-c", "-f", codepage, "-t", "UTF-8"});
    p.write(bytes);
    // End of input is what lets iconv finish; with the channel left open it would go on waiting
    // for bytes.
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(CodePage, Cp866TableAgreesWithIconv) {
    QString ref = iconvDecode("CP866");
    ASSERT_EQ(ref.size(), 128);
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes.append(char(b));
    EXPECT_EQ(fromCp866(bytes), ref);
    EXPECT_EQ(toCp866(ref), bytes);
}

TEST(CodePage, Cp1251TableAgreesWithIconv) {
    QString ref = iconvDecode("CP1251");  // 0x98 is unassigned and dropped by iconv -c
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (b != 0x98) bytes.append(char(b));
    ASSERT_EQ(ref.size(), 127);
    QString ours = fromCp1251(bytes);
    EXPECT_EQ(ours, ref);
    EXPECT_EQ(toCp1251(ref), bytes);
}

TEST(CodePage, OemFallbacksKeepOneBytePerCharacter) {
    struct Case {
        const char* in;
        QByteArray out;
    };
    const Case cases[] = {
        {"«Сбер»", toCp866(QString::fromUtf8("\"Сбер\""))},
        {"„Банк“ ”", toCp866(QString::fromUtf8("\"Банк\" \""))},
        {"‘a’", "'a'"},
        {"1–2—3", "1-2-3"},
        {"a\u00a0b", toCp866(QString::fromUtf8("a\u00a0b"))},  // CP866 has the no-break space itself
        {"Іван і", "I" + toCp866(QString::fromUtf8("ван i"))},
        {"Ёлка №5", toCp866(QString::fromUtf8("Ёлка №5"))},
        {"€ 中", "? ?"},
    };
    for (const Case& c : cases) {
        QString in = QString::fromUtf8(c.in);
        QByteArray got = toCp866(in);
        EXPECT_EQ(got, c.out) << c.in;
        // One byte per UTF-16 unit: the inputs hold no surrogate pairs, so the sizes compare
        // directly.
        EXPECT_EQ(got.size(), in.size()) << c.in;
    }
    EXPECT_EQ(fromCp866(toCp866(QString::fromUtf8("Ёжиков №12"))), QString::fromUtf8("Ёжиков №12"));
}

TEST(CodePage, Utf8Validity) {
    EXPECT_TRUE(isValidUtf8(QString::fromUtf8("Привет").toUtf8()));
    // In CP1251 this word begins 0xCF 0xF0: the first byte opens a two-byte UTF-8 sequence, and
    // the second cannot continue it.
    EXPECT_FALSE(isValidUtf8(toCp1251(QString::fromUtf8("Привет"))));
}
