#pragma once
#include <QString>

namespace zorvik {

// The key by which surnames are sorted: case folded, "ё" counted as "е". Cyrillic letters then
// compare in alphabet order.
QString russianSortKey(const QString& text);

}  // namespace zorvik
