#pragma once
// What every import reader gives: the rows of a file as cells of text, each remembering whether
// the file stored it as a number (a spreadsheet number has lost its leading zeros and every digit
// after the 15th; text has not).
#include <QString>
#include <QVector>

#include <stdexcept>

namespace zorvik {

struct ImportCell {
    QString text;            // for a number: its stored form, "1500.5", "4.08178100999100E+19"
    bool numeric = false;    // the file stored a number here
    bool listTotal = false;  // the result of a SUM, COUNT, COUNTA... over a column of the list
};

struct ImportRow {
    int line = 0;  // where it was in the file: the sheet's row number, the record, the text line
    QVector<ImportCell> cells;
    bool hidden = false;  // hidden or filtered out in the workbook
};

struct ImportTable {
    enum class Kind { Text, Workbook, Dbf, Register };
    Kind kind = Kind::Text;
    QString format;  // for the clerk: "книга Excel", "таблица DBF, DOS (866)", "текст UTF-8, «;»"
    QString sheet;  // the sheet's name in a workbook
    QVector<ImportRow> rows;
    bool firstRowNames = false;  // the first row is the file's own field names (DBF)

    int columnCount() const;
    // The clerk's name of a column: A, B, ... in a workbook, the number elsewhere.
    QString columnName(int column) const;
};

// What a file holds: the sheets of a workbook in its order, or the one table of any other file.
struct ImportBook {
    QVector<ImportTable> sheets;
};

// True for a formula that sums or counts a range over several rows ("SUM(E4:E11)",
// "of:=COUNTA([.B4:.B11])"): a total line, never a person. A sum across one row is not.
bool isListTotalFormula(QStringView formula);

// What the clerk is told of a book whose formulas were never calculated.
QString unsavedFormulasText();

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
