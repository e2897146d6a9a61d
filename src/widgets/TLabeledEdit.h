#pragma once
// An edit field with its label above it; the label's text is the field's accessible name.
#include <QLabel>
#include <QLineEdit>

namespace zorvik {

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    TLabeledEdit(const QString& label, QWidget* parent);
    QLabel* EditLabel() const { return label_; }
    // Places the field; the label goes just above it.
    void placeAt(int left, int top, int width, int height = 21);

protected:
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QLabel* label_;
};

// A label for a field, with the buddy link that screen readers follow.
QLabel* labelFor(QWidget* field, const QString& text, QWidget* parent);

}  // namespace zorvik
