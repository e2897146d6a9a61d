/*
 * Turns the bytes of a text list into an ImportTable. readTextList refuses binary data, decodes
 * the rest, lets detectDelimiter choose a delimiter from a sample of lines, and hands text and
 * delimiter to splitDelimited, which walks the whole text once, character by character. A null
 * QChar is the agreed sign for "split by blanks" between these steps and in the format
 * description.
 */
#include "import/TextListReader.h"

#include "platform/Text.h"

#include <QMap>

namespace zorvik {
namespace {

constexpr int kSampleLines = 200;

// The delimiter count of each of the first lines, quotes respected.
QVector<int> countsPerLine(const QString& text, QChar d) {
    // Lines holding nothing but white space are left out, which also absorbs the empty line
    // between "\r" and "\n". A doubled quote flips the state twice and so leaves it unchanged.
    QVector<int> counts;
    int n = 0;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size() && counts.size() < kSampleLines; ++i) {
        const QChar c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (any) counts << n;
            n = 0;
            any = false;
            continue;
        } else if (!quoted && c == d) {
            ++n;
        }
        if (!c.isSpace()) any = true;
    }
    if (any && counts.size() < kSampleLines) counts << n;
    return counts;
}

QString delimiterName(QChar d) {
    if (d.isNull()) return u("пробелы");
    if (d == '\t') return u("табуляция");
    return u("«") + d + u("»");
}

}  // namespace

QChar detectDelimiter(const QString& text) {
    // In order of preference: a decimal comma in the amounts must not win over ";" or a tab.
    const QChar candidates[] = {';', '\t', '|', ','};
    QChar best;
    double bestScore = 0;
    for (QChar d : candidates) {
        const QVector<int> counts = countsPerLine(text, d);
        // Leaves a text without countable lines to the null result and keeps the division below
        // from a zero count.
        if (counts.isEmpty()) continue;
        QMap<int, int> freq;
        for (int c : counts)
            if (c > 0) ++freq[c];
        if (freq.isEmpty()) continue;
        int modeLines = 0;  // lines with the most common count
        for (auto it = freq.cbegin(); it != freq.cend(); ++it) modeLines = std::max(modeLines, it.value());
        int withAny = 0;
        // With 10 lines, 8 of them holding three delimiters, one holding four and one none, the
        // score is (8 + 0.25 * 9) / 10 = 1.025; the highest possible is 1.25.
        for (int c : counts) withAny += c > 0 ? 1 : 0;
        // Lines split the same way count most; lines split at all count a little.
        const double score = (modeLines + 0.25 * withAny) / counts.size();
        // The small margin makes equal scores keep the earlier candidate: if every line reads
        // "a;1,5", both ";" and "," score 1.25 and ";" stays.
        if (score > bestScore + 1e-9) {
            best = d;
            bestScore = score;
        }
    }
    return bestScore >= 0.5 ? best : QChar();
}

QVector<ImportRow> splitDelimited(const QString& text, QChar d) {
    QVector<ImportRow> rows;
    ImportRow row;
    QString cell;
    int line = 1, rowLine = 1;
    bool quoted = false, cellStarted = false, wasQuoted = false;
    // Quoted text keeps its outer blanks, unquoted text is trimmed.
    auto endCell = [&] {
        row.cells.push_back({wasQuoted ? cell : cell.trimmed(), false});
        cell.clear();
        cellStarted = wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        bool empty = true;
        for (const ImportCell& c : row.cells)
            if (!c.text.trimmed().isEmpty()) {
                empty = false;
                break;
            }
        if (!empty) {
            row.line = rowLine;
            rows.push_back(std::move(row));
        }
        row = ImportRow();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one quote character, a lone one closes the quoted
                // part: "a ""b""" inside its quotes yields a "b".
                if (i + 1 < n && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            // "\r\n" is taken as one line end; otherwise the line numbers would run ahead.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            endRow();
            rowLine = ++line;
            continue;
        }
        const bool split = d.isNull() ? (c == ' ' || c == '\t') : c == d;
        if (split) {
            if (d.isNull() && !cellStarted) continue;  // runs of blanks are one split
            endCell();
            continue;
        }
        // A quote opens a quoted cell only before other text; in ab"c it is an ordinary character.
        // Blanks collected ahead of it are dropped.
        if (c == '"' && !cellStarted && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = wasQuoted = cellStarted = true;
            continue;
        }
        if (!c.isSpace()) cellStarted = true;
        cell += c;
    }
    // Finishes a last line that has no line end, or a quote left open. After a final line end
    // nothing is pending, so no extra row appears.
    if (!cell.isEmpty() || !row.cells.isEmpty() || cellStarted) endRow();
    if (d.isNull()) {
        // The blank before a line end made an empty last cell.
        for (ImportRow& r : rows)
            while (!r.cells.isEmpty() && r.cells.last().text.isEmpty()) r.cells.removeLast();
    }
    return rows;
}

ImportTable readTextList(const QByteArray& bytes) {
    if (looksBinary(bytes)) throw ImportError(u("Это не текстовый список: в файле есть двоичные данные."));
    const TextEncoding enc = detectTextEncoding(bytes);
    QString text = decodeText(bytes, enc);
    while (text.endsWith(QChar(0x1A))) text.chop(1);  // the DOS end-of-file mark
    // Runs on decoded text, since in UTF-16 a delimiter is not a single byte.
    const QChar d = detectDelimiter(text);
    ImportTable t;
    t.kind = ImportTable::Kind::Text;
    t.format = u("текст %1, разделитель — %2").arg(encodingName(enc), delimiterName(d));
    t.rows = splitDelimited(text, d);
    return t;
}

}  // namespace zorvik
