#pragma once
// Sources are UTF-8: u("Сумма") is the literal as a QString.
#include <QString>

namespace zorvik {

inline QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace zorvik
