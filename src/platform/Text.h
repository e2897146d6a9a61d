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

}  // namespace zorvik
