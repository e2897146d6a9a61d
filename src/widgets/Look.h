#pragma once
#include <QColor>

class QLabel;
class QWidget;

namespace zorvik {

// A Windows colour value (0x00BBGGRR) as a QColor.
QColor windowsColor(unsigned value);
// Green, bold, underlined: the look of the grid titles.
void styleGridTitle(QLabel* label);
// Red text: the hint lines.
void styleHint(QLabel* label);
// Places a widget at an absolute position, as the window was laid out.
void place(QWidget* w, int left, int top, int width, int height);

}  // namespace zorvik
