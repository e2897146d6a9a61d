#include "widgets/Look.h"

#include <QLabel>

namespace zorvik {

QColor windowsColor(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void styleGridTitle(QLabel* label) {
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label->setPalette(p);
    label->adjustSize();
}

void styleHint(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    QFont f = label->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else
        f.setPixelSize(std::max(1, int(f.pixelSize() * 0.85)));
    label->setFont(f);
    label->adjustSize();
}

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

}  // namespace zorvik
