#pragma once
// Which column holds what: found by the header names (Russian names and the usual short Latin
// ones, any case, "ё" as "е"), or guessed from the content when the file has no header; the
// clerk can change either in the import window.
#include "import/ImportTable.h"

#include <QString>

#include <array>
#include <optional>

namespace zorvik {

enum class ImportField { Filial, Surname, Name, Patronymic, FullName, Account, Kind, Currency, Amount };
constexpr int kImportFieldCount = 9;

// "Фамилия", "Номер счёта", ... as the clerk reads them.
QString importFieldTitle(ImportField field);

// The field a header cell names, if any.
std::optional<ImportField> recognizeHeader(const QString& text);
// How surely: 0 a whole name ("Сумма", "К выплате"), 1 a part of a longer one ("Сумма НДФЛ").
// Of two columns naming one field the surer one is taken, else the first.
int headerRank(const QString& text);

struct ColumnMap {
    std::array<int, kImportFieldCount> column;  // -1: not in the file
    int headerRow = -1;                         // index of the header row in the table; -1 none

    ColumnMap() { column.fill(-1); }
    int& operator[](ImportField f) { return column[int(f)]; }
    int operator[](ImportField f) const { return column[int(f)]; }
    bool has(ImportField f) const { return column[int(f)] >= 0; }
    // A surname (or a full name) and an account number can be read.
    bool readsEmployees() const {
        return (has(ImportField::Surname) || has(ImportField::FullName)) && has(ImportField::Account);
    }
    int firstDataRow() const { return headerRow + 1; }
};

// The header row among the first rows: the one that names most fields (at least two, one of them
// the surname, the full name or the account). headerRow is -1 when there is none.
ColumnMap findColumns(const ImportTable& table);

// Without a header: the account is the column of long digit runs, the names the first columns
// of words. headerRow is 0 when the first row looks like titles above such columns.
ColumnMap guessColumns(const ImportTable& table);

// What the header did not tell, the content may: each field found has no column for takes the
// guessed one when no other field holds it, a surname leaves no full name, and without a header
// row the guess's is taken.
ColumnMap withGuessedColumns(ColumnMap found, const ImportTable& table);

// A column as the mapping offers it: its name with its title in the header row (or, where that is
// empty, the text below it), cut to 30 characters.
QString columnChoiceText(const ImportTable& table, int headerRow, int column);

// The sheet a book opens on: the first whose header names the employees' columns (and the amount,
// withAmounts), else the first sheet.
int sheetWithHeader(const ImportBook& book, bool withAmounts);

}  // namespace zorvik
