/*
 * Builds push buttons and menu items that carry an object name; the quiet variant starts from the
 * ordinary button.
 */
#include "widgets/Buttons.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace zorvik {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    // simplified() turns a line break into a single space; with the ellipsis removed, "Save…" is
    // spoken as "Save".
    QString spoken = caption.simplified();
    spoken.remove(QChar(0x2026));
    b->setAccessibleName(spoken);
    return b;
}

QPushButton* makeQuietButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setAutoDefault(false);
    return b;
}

QAction* makeAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

}  // namespace zorvik
