/*
 * Links the widgets pair by pair, so a list of none or one changes nothing.
 */
#include "widgets/TabOrder.h"

#include <QWidget>

namespace zorvik {

void chainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* before = nullptr;
    for (QWidget* w : widgets) {
        if (before) QWidget::setTabOrder(before, w);
        before = w;
    }
}

}  // namespace zorvik
