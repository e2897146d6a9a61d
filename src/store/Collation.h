#pragma once
#include <QString>
#include <QStringView>

namespace zorvik {

// The key by which surnames are sorted and searched: case folded, "ё" counted as "е". Cyrillic
// letters then compare in alphabet order. Keys compare as UTF-16 code units (QString::compare).
QString russianSortKey(QStringView text);

// The same fold, written to out (text.size() code units).
void russianFold(QStringView text, char16_t* out);

}  // namespace zorvik
