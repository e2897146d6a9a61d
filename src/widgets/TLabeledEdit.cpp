/*
 * Keeps a separate label in step with an edit. The label is the edit's sibling, not its child, so
 * Qt does not move, show or hide it along with the field; the event handlers do that.
 */
#include "widgets/TLabeledEdit.h"

#include "widgets/NoControlChars.h"

namespace zorvik {

TLabeledEdit::TLabeledEdit(const QString& label, QWidget* parent) : QLineEdit(parent) {
    label_ = new QLabel(label, parent);
    label_->setBuddy(this);
    setAccessibleName(label.trimmed());
    refuseControlChars(this);
}

void TLabeledEdit::placeAt(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    // A hidden widget gets its move event only when shown, so the label is placed here as well.
    label_->adjustSize();
    label_->move(left, top - label_->height() - 2);
}

void TLabeledEdit::moveEvent(QMoveEvent* e) {
    QLineEdit::moveEvent(e);
    label_->adjustSize();
    label_->move(x(), y() - label_->height() - 2);
}

void TLabeledEdit::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    label_->show();
}

void TLabeledEdit::hideEvent(QHideEvent* e) {
    QLineEdit::hideEvent(e);
    label_->hide();
}

QLabel* labelFor(QWidget* field, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(field);
    // The ampersand marks a shortcut and is not spoken: "&Sum" gives "Sum".
    field->setAccessibleName(QString(text).remove('&').trimmed());
    return l;
}

}  // namespace zorvik
