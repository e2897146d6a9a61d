#pragma once
// Sources are UTF-8: u("Сумма") is the literal as a QString.
#include <QString>

namespace zorvik {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// A control character (TAB, LF, ESC, NUL, DEL, the C1 range) or a Unicode line break: none of
// them belongs in a name, a note, an account or a setting, nor in a file for the bank.
inline bool isControlChar(QChar c) {
    return c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}
// The index of the first control character of text, or -1.
inline qsizetype firstControlChar(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControlChar(text[i])) return i;
    return -1;
}
// How the clerk reads a control character in a message: "табуляция", "ESC", "код 1F".
inline QString controlCharName(QChar c) {
    switch (c.unicode()) {
        case 0x00:
            return u("NUL");
        case 0x09:
            return u("табуляция");
        case 0x0A:
        case 0x0D:
        case 0x2028:
        case 0x2029:
            return u("перевод строки");
        case 0x1B:
            return u("ESC");
        default:
            return u("код ") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
    }
}

}  // namespace zorvik
