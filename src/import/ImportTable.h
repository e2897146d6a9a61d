#pragma once
// What every import reader gives: the rows of a file as cells of text, each remembering whether
// the file stored it as a number (a spreadsheet number has lost its leading zeros and every digit
// after the 15th; text has not).
#include <QString>
#include <QVector>

#include <stdexcept>

namespace zorvik {

struct ImportCell {
    QString text;          // for a number: its stored form, "1500.5", "4.08178100999100E+19"
    bool numeric = false;  // the file stored a number here
};

struct ImportRow {
    int line = 0;  // where it was in the file: the sheet's row number, the record, the text line
    QVector<ImportCell> cells;
};

struct ImportTable {
    enum class Kind { Text, Workbook, Dbf };
    Kind kind = Kind::Text;
    QString format;  // for the clerk: "книга Excel", "таблица DBF, DOS (866)", "текст UTF-8, «;»"
    QVector<ImportRow> rows;
    bool firstRowNames = false;  // the first row is the file's own field names (DBF)

    int columnCount() const;
    // The clerk's name of a column: A, B, ... in a workbook, the number elsewhere.
    QString columnName(int column) const;
};

// The text of a cell as the clerk reads it: blanks trimmed and collapsed, a whole number without
// a fraction or an exponent.
QString cellText(const ImportCell& cell);

// A failure to read a file; message() is the whole text shown to the clerk.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace zorvik
