#include "widgets/NoControlChars.h"

#include "platform/Text.h"

#include <QLineEdit>

namespace zorvik {

QValidator::State NoControlCharsValidator::validate(QString& input, int& pos) const {
    if (firstControlChar(input) < 0) return Acceptable;
    // A pasted cell of a spreadsheet ends in a line break: the text is kept, the break is not.
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (isControlChar(input[i])) {
            if (i < pos) --newPos;
        } else {
            kept += input[i];
        }
    }
    input = kept;
    pos = std::max(0, newPos);
    return Acceptable;
}

void refuseControlChars(QLineEdit* edit) { edit->setValidator(new NoControlCharsValidator(edit)); }

}  // namespace zorvik
