#pragma once
// Our own CP866 (DOS Cyrillic) and CP1251 (Windows Cyrillic) tables: one character is one byte.
#include <QByteArray>
#include <QString>

namespace zorvik {

// Toward OEM: "І"/"і" become Latin "I"/"i"; typographic quotes, dashes and the no-break space get
// their plain ASCII forms; anything else CP866 lacks becomes "?".
QByteArray toCp866(const QString& text);
// The same into out, which takes text.size() bytes.
void toCp866(QStringView text, char* out);
QString fromCp866(const QByteArray& bytes);

// Anything CP1251 lacks becomes "?".
QByteArray toCp1251(const QString& text);
QString fromCp1251(const QByteArray& bytes);

// True when the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

}  // namespace zorvik
