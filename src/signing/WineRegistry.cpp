/*
 * Looks up keys and text values in the text of Wine's registry files. Each query reads the whole
 * file again, so nothing is cached and changes Wine has written since are seen. logicalLines joins
 * continued lines, lookUp walks them while remembering whether it is inside the wanted key, and
 * textOf decodes the data after the "=" sign. A file that cannot be opened counts as empty, and so
 * the key or value is simply not found.
 */
#include "signing/WineRegistry.h"

#include <QFile>
#include <QList>

#include <optional>

namespace zorvik {
namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Undoes Wine's escapes in a quoted name or value: \\ \" \[ \] \n and the other C letters, \xHHHH
// (one to four hex digits) and \ooo (octal). `at` starts after the opening quote (or "[") and
// ends after the closing one.
QString unescape(const QString& s, qsizetype& at, QChar close) {
    // Leaves `at` just behind the closing character, which callers rely on to go on reading the
    // line. If the closing character is missing, the text up to the end of the line is returned.
    QString out;
    while (at < s.size()) {
        const QChar c = s[at++];
        if (c == close) return out;
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (c != '\\' || at >= s.size()) {
            out += c;
            continue;
        }
        const QChar e = s[at++];
        switch (e.unicode()) {
            case 'a':
                out += QChar(7);
                break;
            case 'b':
                out += QChar(8);
                break;
            case 'e':
                out += QChar(0x1b);
                break;
            case 'f':
                out += QChar(12);
                break;
            case 'n':
                out += QChar(10);
                break;
            case 'r':
                out += QChar(13);
                break;
            case 't':
                out += QChar(9);
                break;
            case 'v':
                out += QChar(11);
                break;
            case 'x': {
                uint v = 0;
                int n = 0;
                // Stops after four digits, so "\x04161" is U+0416 followed by the character "1".
                // Without any digit the "x" stands for itself.
                for (int d; n < 4 && at < s.size() && (d = hexDigit(s[at])) >= 0; ++n, ++at)
                    v = v * 16 + uint(d);
                out += n ? QChar(char16_t(v)) : QChar('x');
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // The first digit is already read, so at most two more follow: "\101" gives 1,
                    // then 8, then 65, the letter "A".
                    uint v = uint(e.unicode() - '0');
                    for (int n = 1; n < 3 && at < s.size() && s[at] >= '0' && s[at] <= '7'; ++n)
                        v = v * 8 + uint(s[at++].unicode() - '0');
                    out += QChar(char16_t(v));
                } else {
                    out += e;  // \\ \" \[ \] and anything else stand for themselves
                }
        }
    }
    return out;
}

// The file's lines with Wine's "\" continuations of long hex values joined.
QStringList logicalLines(const QByteArray& file) {
    QStringList out;
    QString pending;
    for (QByteArray raw : file.split('\n')) {
        if (raw.endsWith('\r')) raw.chop(1);
        QString line = QString::fromUtf8(raw);
        // Only the continuation is trimmed, to drop its indent; the line it is joined to stays as
        // it was.
        if (!pending.isEmpty()) line = pending + line.trimmed();
        pending.clear();
        // Only a hex value is continued; a quoted one ending in "\" has it escaped ("\\").
        const qsizetype eq = line.indexOf(QLatin1String("=hex"));
        if (eq >= 0 && line.endsWith('\\')) {
            line.chop(1);
            pending = line;
            continue;
        }
        out << line;
    }
    // The file ended in the middle of a continued value; what there is of it is still handed on.
    if (!pending.isEmpty()) out << pending;
    return out;
}

// Decodes the data part of a value line. No result means the data is not text or is malformed,
// which is different from an empty string.
std::optional<QString> textOf(const QString& data) {
    qsizetype at = 0;
    if (data.startsWith('"')) {
        at = 1;
        return unescape(data, at, '"');
    }
    if (data.startsWith(QLatin1String("str("))) {
        const qsizetype colon = data.indexOf(QLatin1String("):\""));
        if (colon < 0) return std::nullopt;
        bool ok = false;
        const int type = data.mid(4, colon - 4).toInt(&ok, 16);
        // Registry types in hexadecimal: 1 is REG_SZ, 2 REG_EXPAND_SZ (its variables are left
        // unexpanded) and 7 REG_MULTI_SZ.
        if (!ok || (type != 1 && type != 2 && type != 7)) return std::nullopt;
        // Skips the three characters of "):" and the quote: in str(2):"abc" the bracket is at 5
        // and the text starts at 8.
        at = colon + 3;
        QString s = unescape(data, at, '"');
        if (type == 7) s = s.section(QChar(0), 0, 0);
        return s;
    }
    if (data.startsWith(QLatin1String("hex("))) {
        const qsizetype colon = data.indexOf(QLatin1String("):"));
        if (colon < 0) return std::nullopt;
        bool ok = false;
        const int type = data.mid(4, colon - 4).toInt(&ok, 16);
        if (!ok || (type != 1 && type != 2 && type != 7)) return std::nullopt;
        QByteArray bytes;
        for (const QString& h : data.mid(colon + 2).split(',', Qt::SkipEmptyParts)) {
            const uint b = h.trimmed().toUInt(&ok, 16);
            if (!ok || b > 0xff) return std::nullopt;
            bytes += char(b);
        }
        QString s;
        // UTF-16 with the low byte first: the bytes 16,04 give 0x0416. An odd byte at the end is
        // ignored.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            s += QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
        // Cuts at the first NUL, which drops the stored terminator and leaves the first string of
        // a type 7 list.
        return s.section(QChar(0), 0, 0);
    }
    return std::nullopt;  // dword:, hex: (binary) and the rest are no text
}

struct Found {
    bool key = false;
    std::optional<QString> value;
};

// With a null name only the key's presence is looked for; a pointer to an empty name asks for the
// default value.
Found lookUp(const QByteArray& file, const QString& key, const QString* name) {
    Found found;
    bool inKey = false;
    for (const QString& line : logicalLines(file)) {
        if (line.startsWith('[')) {
            qsizetype at = 1;
            // The file doubles the backslashes in key names; unescape makes them single, as in
            // `key`. Whatever follows the "]" on the line is ignored.
            inKey = unescape(line, at, ']').compare(key, Qt::CaseInsensitive) == 0;
            found.key = found.key || inKey;
            continue;
        }
        if (!inKey || !name) continue;
        QString valueName;
        qsizetype at = 0;
        if (line.startsWith('@')) {
            // valueName stays empty for "@", so it matches an empty name in the comparison below.
            at = 1;
        } else if (line.startsWith('"')) {
            at = 1;
            valueName = unescape(line, at, '"');
        } else {
            continue;  // "#time=", "#class=", comments
        }
        if (at >= line.size() || line[at] != '=') continue;
        if (valueName.compare(*name, Qt::CaseInsensitive) != 0) continue;
        // The first value with this name ends the search, even when its data is not text and the
        // result stays empty.
        found.value = textOf(line.mid(at + 1));
        return found;
    }
    return found;
}

QString keyIn(Hive hive, const QString& key) {
    // HKEY_CLASSES_ROOT has no file of its own here: it is read as Software\Classes of the local
    // machine, from system.reg.
    return hive == Hive::ClassesRoot ? QStringLiteral("Software\\Classes\\") + key : key;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

bool readWineRegistryText(const QByteArray& file, const QString& key, const QString& name, QString& value) {
    const Found f = lookUp(file, key, &name);
    // `value` is left untouched on failure, so a caller's default survives.
    if (!f.value) return false;
    value = *f.value;
    return true;
}

bool wineRegistryHasKey(const QByteArray& file, const QString& key) { return lookUp(file, key, nullptr).key; }

bool WineRegistry::readString(Hive hive, const QString& key, const QString& name, QString& value) const {
    const QString file = prefix_ + (hive == Hive::CurrentUser ? "/user.reg" : "/system.reg");
    return readWineRegistryText(readAll(file), keyIn(hive, key), name, value);
}

bool WineRegistry::keyExists(Hive hive, const QString& key) const {
    const QString file = prefix_ + (hive == Hive::CurrentUser ? "/user.reg" : "/system.reg");
    return wineRegistryHasKey(readAll(file), keyIn(hive, key));
}

}  // namespace zorvik
