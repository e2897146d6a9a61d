#include "store/Collation.h"

namespace zorvik {

QString russianSortKey(const QString& text) {
    QString k = text.toLower();
    for (QChar& c : k)
        if (c.unicode() == 0x0451) c = QChar(0x0435);
    return k;
}

}  // namespace zorvik
