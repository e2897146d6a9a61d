#pragma once
#include <QString>

namespace zorvik {

// The key by which surnames are sorted: case folded, "ё" counted as "е". Cyrillic letters then
// compare in alphabet order.
QString russianSortKey(const QString& text);
// Case-insensitive, literal "contains" for the surname search.
bool containsIgnoringCase(const QString& haystack, const QString& needle);

}  // namespace zorvik
