#include "settings/TSettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QFile>

namespace zorvik {
namespace {

// Settings files are small; anything much larger is not ours and reads as defaults.
constexpr qint64 kMaxSettingsBytes = 4 * 1024 * 1024;

bool isSectionLine(const QString& line, QString* name) {
    QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']')) return false;
    if (name) *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyOf(const QString& line, QString& key, QString& value) {
    int eq = line.indexOf('=');
    if (eq <= 0) return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1);
    return !key.isEmpty();
}

}  // namespace

QStringList TSettingsStore::readLines() const {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSettingsBytes) return {};
    QByteArray bytes = f.readAll();
    QString text = isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromCp1251(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text.split('\n');
}

QString TSettingsStore::ReadString(const QString& section, const QString& key, const QString& def) const {
    const QStringList lines = readLines();
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionLine(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line, k, v) && k.compare(key, Qt::CaseInsensitive) == 0) return v;
    }
    return def;
}

int TSettingsStore::ReadInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    int v = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : def;
}

void TSettingsStore::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings(section, {{key, value}});
}

void TSettingsStore::WriteStrings(const QString& section, const QList<QPair<QString, QString>>& values) {
    QStringList lines = readLines();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    for (const auto& [key, value] : values) {
        QString clean = value;
        clean.replace('\r', ' ').replace('\n', ' ');
        int sectionStart = -1, sectionEnd = -1;
        bool inSection = false, done = false;
        for (int i = 0; i < lines.size() && !done; ++i) {
            QString name;
            if (isSectionLine(lines[i], &name)) {
                if (inSection) {
                    sectionEnd = i;
                    break;
                }
                inSection = name.compare(section, Qt::CaseInsensitive) == 0;
                if (inSection) sectionStart = i;
                continue;
            }
            QString k, v;
            if (inSection && keyOf(lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = k + "=" + clean;  // keep the spelling of the key already in the file
                done = true;
            }
        }
        if (done) continue;
        if (sectionStart < 0) {
            if (!lines.isEmpty()) lines << QString();
            lines << "[" + section + "]" << key + "=" + clean;
        } else {
            int at = sectionEnd < 0 ? lines.size() : sectionEnd;
            while (at - 1 > sectionStart && lines[at - 1].trimmed().isEmpty()) --at;
            lines.insert(at, key + "=" + clean);
        }
    }
    saveToFile(path_, (lines.join("\r\n") + "\r\n").toUtf8());
}

void TSettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

}  // namespace zorvik
