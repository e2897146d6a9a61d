/*
 * Works out which column of an imported table holds which field of an employee. Header cells are
 * reduced to bare letters and digits and looked up in alias tables; findColumns picks the row
 * among the first ones that names the most fields, while guessColumns judges the columns by their
 * content. withGuessedColumns joins the two, with the header taking precedence and the guess
 * filling gaps. Throughout, a column or header row of -1 means there is none, and indexes count
 * from 0.
 */
#include "import/Columns.h"

#include "platform/Text.h"

#include <QRegularExpression>

namespace zorvik {
namespace {

// Rows above the header, such as a document title, are allowed for within this depth; a header
// further down is not found.
constexpr int kHeaderSearchRows = 30;
// The guess looks at no more rows than this, so a column whose accounts start below them is not
// recognized.
constexpr int kGuessSampleRows = 200;

// Lower case, "ё" as "е", only letters and digits.
QString normalized(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text.toLower()) {
        if (c == QChar(0x0451)) c = QChar(0x0435);
        if (c.isLetterOrNumber()) out += c;
    }
    return out;
}

// The text has to be written as normalized() leaves a header: lower case, "е" for "ё", no spaces
// or signs. An alias containing a space or "ё" could not match anything.
struct Alias {
    const char* text;
    ImportField field;
};

// Whole names first: "Вид счёта" is a kind, not an account.
const Alias kExact[] = {
    {"фамилия", ImportField::Surname},
    {"фам", ImportField::Surname},
    {"fam", ImportField::Surname},
    {"surname", ImportField::Surname},
    {"lastname", ImportField::Surname},
    {"familyname", ImportField::Surname},
    {"familia", ImportField::Surname},
    {"familiya", ImportField::Surname},
    {"имя", ImportField::Name},
    {"им", ImportField::Name},
    {"im", ImportField::Name},
    {"name", ImportField::Name},
    {"firstname", ImportField::Name},
    {"imya", ImportField::Name},
    {"givenname", ImportField::Name},
    {"отчество", ImportField::Patronymic},
    {"отч", ImportField::Patronymic},
    {"от", ImportField::Patronymic},
    {"ot", ImportField::Patronymic},
    {"otch", ImportField::Patronymic},
    {"otchestvo", ImportField::Patronymic},
    {"patronymic", ImportField::Patronymic},
    {"middlename", ImportField::Patronymic},
    {"фио", ImportField::FullName},
    {"fio", ImportField::FullName},
    {"fullname", ImportField::FullName},
    {"номерсчета", ImportField::Account},
    {"счет", ImportField::Account},
    {"account", ImportField::Account},
    {"ls", ImportField::Account},
    {"nsch", ImportField::Account},
    {"лс", ImportField::Account},
    {"acc", ImportField::Account},
    {"acct", ImportField::Account},
    {"schet", ImportField::Account},
    {"lschet", ImportField::Account},
    {"nls", ImportField::Account},
    {"accountnumber", ImportField::Account},
    {"филиалосб", ImportField::Filial},
    {"филиал", ImportField::Filial},
    {"осб", ImportField::Filial},
    {"filial", ImportField::Filial},
    {"osb", ImportField::Filial},
    {"branch", ImportField::Filial},
    {"вид", ImportField::Kind},
    {"vid", ImportField::Kind},
    {"видвклада", ImportField::Kind},
    {"видсчета", ImportField::Kind},
    {"kind", ImportField::Kind},
    {"валюта", ImportField::Currency},
    {"val", ImportField::Currency},
    {"currency", ImportField::Currency},
    {"valuta", ImportField::Currency},
    {"кодвалюты", ImportField::Currency},
    {"cur", ImportField::Currency},
    {"сумма", ImportField::Amount},
    {"sum", ImportField::Amount},
    {"summa", ImportField::Amount},
    {"amount", ImportField::Amount},
    {"сум", ImportField::Amount},
};

// What is paid out, whatever else the row holds: as sure as a whole name.
const Alias kPayable[] = {
    {"квыплате", ImportField::Amount},
    {"квыдаче", ImportField::Amount},
    {"кперечислению", ImportField::Amount},
    {"кзачислению", ImportField::Amount},
};

// Then parts of longer names: "Фамилия сотрудника", "Сумма к выплате, руб.", "Лицевой счёт".
const Alias kContains[] = {
    {"фамилияимяотчество", ImportField::FullName},
    {"фамилияио", ImportField::FullName},
    {"фамили", ImportField::Surname},
    {"отчеств", ImportField::Patronymic},
    {"счет", ImportField::Account},
    {"account", ImportField::Account},
    {"филиал", ImportField::Filial},
    {"валют", ImportField::Currency},
    {"сумм", ImportField::Amount},
    {"amount", ImportField::Amount},
};

// Prefixes: "ФИО сотрудника", "Имя сотрудника".
const Alias kPrefix[] = {
    {"фио", ImportField::FullName},
    {"имя", ImportField::Name},
    {"осб", ImportField::Filial},
};

// An account can arrive as a number, so a numeric cell counts from 1e9 up, the smallest value with
// ten digits. Text counts when it has 10 to 30 digits once spaces are removed, or is in exponent
// form such as "4,08178E+19".
bool isAccountLike(const ImportCell& c) {
    if (c.numeric) {
        bool ok = false;
        const double v = c.text.toDouble(&ok);
        return ok && v >= 1e9;
    }
    static const QRegularExpression digits(u("^\\d{10,30}$"));
    static const QRegularExpression exponent(u("^\\d+([.,]\\d+)?[eE]\\+?\\d+$"));
    QString t = cellText(c);
    t.remove(' ');
    return digits.match(t).hasMatch() || exponent.match(t).hasMatch();
}

// A single digit or other sign disqualifies the cell: "Анна-Мария" and "И. И." are words, "Цех 5"
// is not. Numeric and empty cells are not words either.
bool isWord(const ImportCell& c) {
    if (c.numeric) return false;
    const QString t = cellText(c);
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (!ch.isLetter() && ch != ' ' && ch != '-' && ch != '\'' && ch != '.') return false;
    return true;
}

}  // namespace

QString importFieldTitle(ImportField field) {
    switch (field) {
        case ImportField::Filial:
            return u("Филиал ОСБ");
        case ImportField::Surname:
            return u("Фамилия");
        case ImportField::Name:
            return u("Имя");
        case ImportField::Patronymic:
            return u("Отчество");
        case ImportField::FullName:
            return u("ФИО");
        case ImportField::Account:
            return u("Номер счёта");
        case ImportField::Kind:
            return u("Вид");
        case ImportField::Currency:
            return u("Валюта");
        case ImportField::Amount:
            return u("Сумма");
    }
    return {};
}

namespace {
struct Recognized {
    ImportField field;
    int rank;
};
// The first match wins, so the order of the tables and of their entries matters. "Вид счёта"
// becomes "видсчета" and is found whole as a kind before "счет" could make it an account. In
// kContains the full-name entries stand before "фамили", which would otherwise claim "Фамилия Имя
// Отчество" as a surname.
std::optional<Recognized> recognize(const QString& text) {
    const QString n = normalized(text);
    // The limit applies to the normalized text, so spaces and punctuation do not count towards the
    // 60. Anything longer is treated as running text, not a title.
    if (n.isEmpty() || n.size() > 60) return std::nullopt;
    for (const Alias& a : kExact)
        if (n == u(a.text)) return Recognized{a.field, 0};
    // "Сумма к выплате, руб." becomes "суммаквыплатеруб" and gets rank 0 here, while "Сумма НДФЛ"
    // gets only rank 1 from "сумм" below. That is how the payable amount beats other sums in the
    // same row.
    for (const Alias& a : kPayable)
        if (n.contains(u(a.text))) return Recognized{a.field, 0};
    for (const Alias& a : kContains)
        if (n.contains(u(a.text))) return Recognized{a.field, 1};
    // These short names are accepted only at the start, since they could turn up by chance inside
    // a longer text.
    for (const Alias& a : kPrefix)
        if (n.startsWith(u(a.text))) return Recognized{a.field, 1};
    return std::nullopt;
}
}  // namespace

std::optional<ImportField> recognizeHeader(const QString& text) {
    const auto r = recognize(text);
    return r ? std::optional<ImportField>(r->field) : std::nullopt;
}

// A text that names no field gets 2, which is less sure than either real rank.
int headerRank(const QString& text) {
    const auto r = recognize(text);
    return r ? r->rank : 2;
}

ColumnMap findColumns(const ImportTable& table) {
    ColumnMap best;
    int bestCount = 0;
    const int rows = std::min<int>(int(table.rows.size()), kHeaderSearchRows);
    for (int r = 0; r < rows; ++r) {
        ColumnMap m;
        // Left unfilled on purpose of order: an entry is read only once m has the field, and both
        // are set together below.
        std::array<int, kImportFieldCount> rank;
        int count = 0;
        const QVector<ImportCell>& cells = table.rows[r].cells;
        for (int c = 0; c < cells.size(); ++c) {
            // A number cannot be a title, so numeric cells neither name a field nor add to the
            // count.
            if (cells[c].numeric) continue;
            const auto f = recognize(cells[c].text);
            if (!f) continue;
            // Only the first column for a field adds to the count; a later one replaces it if its
            // rank is lower. With "Сумма НДФЛ" (1), "К выплате" (0) and "Сумма" (0) in a row, the
            // amount moves to the second column and stays there, as 0 >= 0 skips the third.
            if (!m.has(f->field))
                ++count;
            else if (f->rank >= rank[int(f->field)])
                continue;
            m[f->field] = c;
            rank[int(f->field)] = f->rank;
        }
        const bool names =
            m.has(ImportField::Surname) || m.has(ImportField::FullName) || m.has(ImportField::Account);
        // The strict comparison keeps the upper of two rows that name equally many fields. If no
        // row qualifies, best is returned as created, with nothing found.
        if (count >= 2 && names && count > bestCount) {
            best = m;
            best.headerRow = r;
            bestCount = count;
        }
    }
    return best;
}

// Counts the filled, account-like and word-like cells of each column, picks the account first and
// then looks for names among the other columns. Amount, currency, kind and branch are not guessed.
ColumnMap guessColumns(const ImportTable& table) {
    ColumnMap m;
    const int columns = table.columnCount();
    const int rows = std::min<int>(int(table.rows.size()), kGuessSampleRows);
    if (columns == 0 || rows == 0) return m;
    // The counters start at zero and are indexed by the cell numbers of the rows, so columnCount()
    // must cover the longest row.
    QVector<int> accounts(columns), words(columns), filled(columns);
    for (int r = 0; r < rows; ++r) {
        const QVector<ImportCell>& cells = table.rows[r].cells;
        for (int c = 0; c < cells.size(); ++c) {
            if (cellText(cells[c]).isEmpty()) continue;
            ++filled[c];
            if (isAccountLike(cells[c])) ++accounts[c];
            if (isWord(cells[c])) ++words[c];
        }
    }
    // Half of the filled cells is enough, which leaves room for a title: one title over one
    // account gives 1 * 2 >= 2. Among several such columns the one with the most accounts wins,
    // the leftmost on a tie.
    for (int c = 0; c < columns; ++c)
        if (filled[c] > 0 && accounts[c] * 2 >= filled[c] &&
            (!m.has(ImportField::Account) || accounts[c] > accounts[m[ImportField::Account]]))
            m[ImportField::Account] = c;

    QVector<int> nameColumns;
    int wordsInCell = 0;
    for (int c = 0; c < columns; ++c) {
        // When no account was found the map holds -1, which equals no column, so none is left out
        // on that ground.
        if (c == m[ImportField::Account] || filled[c] == 0 || words[c] * 2 < filled[c]) continue;
        nameColumns << c;
    }
    if (!nameColumns.isEmpty()) {
        // One column of several words is the full name.
        const int first = nameColumns.first();
        int multi = 0, n = 0;
        for (int r = 0; r < rows; ++r) {
            const QVector<ImportCell>& cells = table.rows[r].cells;
            // Cells that are not words are left out of n, so blanks and stray numbers do not weigh
            // against a full name.
            if (first >= cells.size() || !isWord(cells[first])) continue;
            ++n;
            wordsInCell = int(cellText(cells[first]).split(' ', Qt::SkipEmptyParts).size());
            if (wordsInCell >= 2) ++multi;
        }
        // More than half must have two words or more: 6 of 10 make a full name, 5 of 10 do not.
        if (n > 0 && multi * 2 > n) {
            m[ImportField::FullName] = first;
        } else {
            // Separate name columns are taken from left to right. With only two of them the
            // patronymic stays at -1.
            const ImportField order[] = {ImportField::Surname, ImportField::Name, ImportField::Patronymic};
            for (int i = 0; i < 3 && i < nameColumns.size(); ++i) m[order[i]] = nameColumns[i];
        }
    }
    // Titles above the columns: the first row has words where the rows below have accounts.
    if (m.has(ImportField::Account) && table.rows.size() > 1) {
        // A filled top cell that is no account, in the column chosen for accounts, must be a
        // title. An empty one proves nothing, so unless the table itself says that its first row
        // holds names, that row stays data.
        const QVector<ImportCell>& first = table.rows[0].cells;
        const int a = m[ImportField::Account];
        if (table.firstRowNames ||
            (a < first.size() && !cellText(first[a]).isEmpty() && !isAccountLike(first[a])))
            m.headerRow = 0;
    } else if (table.firstRowNames) {
        // With no account column, or with a single row, there is nothing to compare, and the
        // table's own flag decides.
        m.headerRow = 0;
    }
    return m;
}

ColumnMap withGuessedColumns(ColumnMap found, const ImportTable& table) {
    const ColumnMap guess = guessColumns(table);
    // Captures found by reference, so a column handed out in an earlier turn of the loop below
    // also counts as used.
    auto used = [&found](int column) {
        for (int c : found.column)
            if (c == column) return true;
        return false;
    };
    for (int f = 0; f < kImportFieldCount; ++f)
        if (found.column[f] < 0 && guess.column[f] >= 0 && !used(guess.column[f]))
            found.column[f] = guess.column[f];
    // One of the two may come from the header and the other from the guess, so they can meet here
    // although guessColumns sets only one of them.
    if (found.has(ImportField::Surname)) found[ImportField::FullName] = -1;
    if (found.headerRow < 0) found.headerRow = guess.headerRow;
    return found;
}

QString columnChoiceText(const ImportTable& table, int headerRow, int column) {
    auto textAt = [&table, column](int row) {
        if (row < 0 || row >= table.rows.size() || column >= table.rows[row].cells.size()) return QString();
        return cellText(table.rows[row].cells[column]);
    };
    // Without a header, headerRow is -1: the first call returns an empty text and the second reads
    // row 0, so the clerk sees a sample of the data. A title of 31 characters or more is cut to 30
    // and an ellipsis.
    QString title = textAt(headerRow);
    if (title.isEmpty()) title = textAt(headerRow + 1);
    if (title.size() > 30) title = title.left(30) + QChar(0x2026);
    return title.isEmpty() ? table.columnName(column) : table.columnName(column) + u(": ") + title;
}

int sheetWithHeader(const ImportBook& book, bool withAmounts) {
    // Only header names count here; a sheet whose columns could merely be guessed is not
    // preferred. The 0 at the end is also the answer for a book without sheets, so it is not proof
    // that a sheet exists.
    for (int i = 0; i < book.sheets.size(); ++i) {
        const ColumnMap m = findColumns(book.sheets[i]);
        if (m.readsEmployees() && (!withAmounts || m.has(ImportField::Amount))) return i;
    }
    return 0;
}

}  // namespace zorvik
