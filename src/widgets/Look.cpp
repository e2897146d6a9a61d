/*
 * Gives labels, lists and edits their shared look and fits a picker button into an edit. The label
 * functions change a copy of the widget's current font and palette and set it back, so whatever
 * they do not touch stays. A picker button takes two calls: addPickerButton creates it, and
 * placePickerButton gives it its position, again after each resize.
 */
#include "widgets/Look.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace zorvik {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor windowsColor(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor gridTitleColor() { return QColor(0, 128, 0); }

QFont gridTitleFont(QFont base) {
    base.setBold(true);
    base.setUnderline(true);
    return base;
}

void styleGridTitle(QLabel* label) {
    label->setFont(gridTitleFont(label->font()));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, gridTitleColor());
    label->setPalette(p);
    label->adjustSize();
}

void showGridLines(QTreeWidget* list) {
    list->setAlternatingRowColors(false);
    // A style sheet on the items also has to draw the selection itself.
    list->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
}

void styleHint(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    QFont f = label->font();
    // pointSizeF() is -1 for a font sized in pixels, so such a font is scaled by pixelSize(): 10
    // becomes 8, and never less than 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else
        f.setPixelSize(std::max(1, int(f.pixelSize() * 0.85)));
    label->setFont(f);
    label->adjustSize();
}

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

QToolButton* addPickerButton(QLineEdit* edit, const QString& text, const QString& accessibleName) {
    auto* button = new QToolButton(edit);
    button->setText(text);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(accessibleName);
    return button;
}

void placePickerButton(QLineEdit* edit, QToolButton* button) {
    const int w = edit->height();
    button->setGeometry(edit->width() - w, 0, w, edit->height());
    // Keeps the text from running under the button.
    edit->setTextMargins(0, 0, w, 0);
}

}  // namespace zorvik
