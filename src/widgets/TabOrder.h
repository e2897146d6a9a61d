#pragma once
// Tab order in reading order: the windows place their controls by hand, so the order in which
// they were created is not the order in which a clerk reads them.
#include <initializer_list>

class QWidget;

namespace zorvik {

// Tab goes from each widget to the next, in the order given.
void chainTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace zorvik
