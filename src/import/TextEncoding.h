#pragma once
// Which encoding a Russian text file is in: UTF-8 (with or without the byte order mark), UTF-16
// (with its mark, or told by its zero bytes), Windows-1251 or DOS-866. Between the two single-byte
// code pages the text decides: the reading that gives Russian words (likely letters, no box
// drawing or stray symbols, words in one case or capitalised) wins.
#include <QByteArray>
#include <QString>

namespace zorvik {

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1251, Cp866 };

TextEncoding detectTextEncoding(const QByteArray& bytes);
QString decodeText(const QByteArray& bytes, TextEncoding encoding);  // the byte order mark dropped
QString encodingName(TextEncoding encoding);                         // "UTF-8", "Windows-1251", ...

// How much a text looks like Russian; higher is more likely.
double russianScore(const QString& text);
// For bytes known to be one of the two single-byte code pages: true when DOS-866 reads better.
bool readsBetterAsCp866(const QByteArray& bytes);

// True when the bytes hold control characters no text list has (NUL, and others beyond a few).
bool looksBinary(const QByteArray& bytes);

}  // namespace zorvik
