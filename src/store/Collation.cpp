#include "store/Collation.h"

namespace zorvik {

void russianFold(QStringView text, char16_t* out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // The letters of real surnames without a table look-up; the rest through Unicode.
        if ((c >= 0x0430 && c <= 0x044F) || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            ;  // lower case already
        else if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c >= 0x0410 && c <= 0x042F)
            c = char16_t(c + 32);
        else if (c == 0x0401 || c == 0x0451)
            c = 0x0435;  // Ё, ё -> е
        else if (c >= 0x80 && !QChar::isSurrogate(c))
            c = QChar::toLower(c);
        out[i] = c;
    }
}

QString russianSortKey(QStringView text) {
    QString k(text.size(), Qt::Uninitialized);
    russianFold(text, reinterpret_cast<char16_t*>(k.data()));
    return k;
}

}  // namespace zorvik
