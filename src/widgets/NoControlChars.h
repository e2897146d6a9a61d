#pragma once
// Fields whose text may reach a file for the bank or the settings file do not take control
// characters (TAB, LF, ESC, NUL...): typed, pasted or dropped, they are left out of the text.
#include <QValidator>

class QLineEdit;

namespace zorvik {

class NoControlCharsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives the field the validator (kept for the field's lifetime).
void refuseControlChars(QLineEdit* edit);

}  // namespace zorvik
