#pragma once
// The program's icon, from the resources of this library.
#include <QIcon>

namespace zorvik {

QIcon programIcon();

}  // namespace zorvik
