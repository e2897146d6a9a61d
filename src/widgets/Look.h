#pragma once
#include <QColor>
#include <QFont>

class QLabel;
class QTreeWidget;
class QWidget;

namespace zorvik {

// A Windows colour value (0x00BBGGRR) as a QColor.
QColor windowsColor(unsigned value);
// Green, bold, underlined: the look of the grid titles, over the grids and in their headers.
QColor gridTitleColor();
QFont gridTitleFont(QFont base);
void styleGridTitle(QLabel* label);
// A list view of rows in cells: grid lines between them, no alternating row colours.
void showGridLines(QTreeWidget* list);
// Red text: the hint lines.
void styleHint(QLabel* label);
// Places a widget at an absolute position, as the window was laid out.
void place(QWidget* w, int left, int top, int width, int height);

}  // namespace zorvik
