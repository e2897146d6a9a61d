#pragma once
// The one way the windows make their named buttons and menu items.
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace zorvik {

// A button with its documented objectName and caption. Screen readers get the caption without
// an ellipsis or line breaks.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);
// The same button that Enter in another control of the window does not press.
QPushButton* makeQuietButton(QWidget* parent, const char* name, const QString& caption);
// A menu item with its documented objectName, added at the end of menu.
QAction* makeAction(QMenu* menu, const char* name, const QString& caption);

}  // namespace zorvik
