/*
 * Guesses the encoding of a byte array and turns the bytes into a QString. detectTextEncoding
 * tries byte order marks first, then the pattern of zero bytes, then UTF-8 validity, and leaves
 * the rest to a contest in which both code page readings are scored as Russian. decodeText relies
 * on that result to know whether a mark has to be cut off. looksBinary works on the raw bytes,
 * before any decoding, and shares the mark and zero-byte tests with the detection. No state is
 * kept between calls.
 */
#include "import/TextEncoding.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace zorvik {
namespace {

// Letter frequencies of Russian text, per mille, а..я then ё.
constexpr double kFrequency[33] = {
    80.1, 15.9, 45.4, 17.0, 29.8, 84.5, 9.4,  16.5, 73.5, 12.1, 34.9, 44.0, 32.1, 67.0, 109.7, 28.1, 47.3,
    54.7, 62.6, 26.2, 2.6,  9.7,  4.8,  14.4, 7.3,  3.6,  0.4,  19.0, 17.4, 3.2,  6.4,  20.1,  0.4,
};

bool isRussianLower(char16_t c) { return (c >= 0x0430 && c <= 0x044F) || c == 0x0451; }
bool isRussianUpper(char16_t c) { return (c >= 0x0410 && c <= 0x042F) || c == 0x0401; }

// Expects а..я or ё; another character would index outside the table. ё lies apart from the 0x0430
// run and takes slot 32. The logarithm keeps frequent letters from swamping the score: о gives
// about 4.7, ф about 1.3.
double letterWeight(char16_t lower) {
    const int i = lower == 0x0451 ? 32 : int(lower - 0x0430);
    return std::log(1.0 + kFrequency[i]);
}

bool hasBom(const QByteArray& b, const char* bom, int n) {
    return b.size() >= n && std::memcmp(b.constData(), bom, n) == 0;
}

// UTF-16 without a mark: Latin and digits leave every other byte zero.
int zeroSide(const QByteArray& b) {
    // Rounded down to an even length, so that b[i + 1] stays inside the array.
    const qsizetype n = std::min<qsizetype>(b.size(), 4096) & ~qsizetype(1);
    if (n < 4) return -1;
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        if (b[i] == 0) ++even;
        if (b[i + 1] == 0) ++odd;
    }
    // One side needs zeros in at least a fifth of the pairs, the other in at most a fiftieth: of
    // 100 pairs, 20 zero odd bytes and 2 zero even ones still mean little-endian.
    const qsizetype pairs = n / 2;
    // Cyrillic has nonzero high bytes, but digits, blanks and line ends of a list do not.
    if (odd * 5 >= pairs && even * 50 <= pairs) return 1;  // little-endian: high bytes zero
    if (even * 5 >= pairs && odd * 50 <= pairs) return 0;
    return -1;
}

}  // namespace

double russianScore(const QString& text) {
    double score = 0;
    int wordLen = 0, upper = 0;
    bool firstUpper = false;
    // Judges the case pattern of the finished word: "Иванов" gains 1, "иВАНОВ" loses 3, a single
    // letter changes nothing.
    auto endWord = [&] {
        if (wordLen > 1) {
            const bool oneCase = upper == 0 || upper == wordLen;
            const bool capitalised = firstUpper && upper == 1;
            score += (oneCase || capitalised) ? 1.0 : -3.0;
        }
        wordLen = upper = 0;
        firstUpper = false;
    };
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            endWord();
            continue;
        }
        if (isRussianLower(c) || isRussianUpper(c)) {
            const bool up = isRussianUpper(c);
            const char16_t lower = up ? char16_t(c == 0x0401 ? 0x0451 : c + 0x20) : c;
            score += letterWeight(lower);
            if (wordLen == 0) firstUpper = up;
            upper += up ? 1 : 0;
            ++wordLen;
            continue;
        }
        endWord();
        if (c == 0x2116 || c == 0x00A0) continue;  // "№" and the no-break space are fair in both
        score -= 6.0;                              // box drawing, stray symbols, other alphabets
    }
    // A word that runs up to the end of the text has not been judged yet.
    endWord();
    return score;
}

bool readsBetterAsCp866(const QByteArray& bytes) {
    // A tie, as with an empty array, goes to Windows-1251.
    return russianScore(fromCp866(bytes)) > russianScore(fromCp1251(bytes));
}

TextEncoding detectTextEncoding(const QByteArray& bytes) {
    if (hasBom(bytes, "\xEF\xBB\xBF", 3)) return TextEncoding::Utf8Bom;
    if (hasBom(bytes, "\xFF\xFE", 2)) return TextEncoding::Utf16LE;
    if (hasBom(bytes, "\xFE\xFF", 2)) return TextEncoding::Utf16BE;
    // Has to precede the UTF-8 test: ASCII text stored as UTF-16 is valid UTF-8 too, with NUL
    // characters between the letters.
    const int side = zeroSide(bytes);
    if (side == 1) return TextEncoding::Utf16LE;
    if (side == 0) return TextEncoding::Utf16BE;
    if (isValidUtf8(bytes)) return TextEncoding::Utf8;  // plain ASCII included
    return readsBetterAsCp866(bytes) ? TextEncoding::Cp866 : TextEncoding::Cp1251;
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return QString::fromUtf8(bytes);
        case TextEncoding::Utf8Bom:
            return QString::fromUtf8(bytes.mid(3));
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            QStringDecoder dec(encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                 : QStringDecoder::Utf16BE);
            QString s = dec.decode(bytes);
            // Covers a mark the decoder has left in, so the first cell does not begin with an
            // invisible character.
            if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
            return s;
        }
        case TextEncoding::Cp1251:
            return fromCp1251(bytes);
        case TextEncoding::Cp866:
            return fromCp866(bytes);
    }
    return {};
}

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
        case TextEncoding::Utf8Bom:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16");
        case TextEncoding::Cp1251:
            return QStringLiteral("Windows-1251");
        case TextEncoding::Cp866:
            return QStringLiteral("DOS-866");
    }
    return {};
}

bool looksBinary(const QByteArray& bytes) {
    // UTF-16 text is full of zero bytes and would fail the NUL test below, so it is let through
    // first.
    if (hasBom(bytes, "\xFF\xFE", 2) || hasBom(bytes, "\xFE\xFF", 2) || zeroSide(bytes) >= 0) return false;
    qsizetype controls = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(bytes[i]);
        if (c == 0) return true;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && !(c == 0x1A && i == n - 1))
            ++controls;
    }
    // In 200 bytes, 2 control characters pass and 3 do not; an empty array counts as text.
    return controls * 100 > n;  // a stray one is forgiven, a file of them is not text
}

}  // namespace zorvik
