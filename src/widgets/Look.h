#pragma once
#include <QColor>
#include <QFont>

class QLabel;
class QLineEdit;
class QString;
class QToolButton;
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
// The button at the right end of an edit that opens its picker: it takes no focus and shows an
// arrow cursor. placePickerButton keeps it there, a square of the edit's height, after a resize.
QToolButton* addPickerButton(QLineEdit* edit, const QString& text, const QString& accessibleName);
void placePickerButton(QLineEdit* edit, QToolButton* button);
// Places a widget at an absolute position, as the window was laid out.
void place(QWidget* w, int left, int top, int width, int height);

}  // namespace zorvik
