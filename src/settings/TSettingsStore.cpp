#include "settings/TSettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Prompter.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStringDecoder>

namespace zorvik {
namespace {

// How long a write waits for another writer of the same file to finish.
constexpr int kLockWaitMs = 5000;

struct Run {
    QSet<QString> refused;  // absolute paths
    Prompter* prompter = nullptr;
};
Run& run() {
    static Run r;
    return r;
}

QString runKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

void refuse(const QString& path, const QString& why) {
    Run& r = run();
    const QString key = runKey(path);
    if (r.refused.contains(key)) return;
    r.refused.insert(key);
    if (r.prompter)
        r.prompter->message(u("Файл настроек %1 не прочитан: %2.\r"
                              "Программа работает с настройками по умолчанию и до конца работы ничего не "
                              "запишет в этот файл. Исправьте или уберите его и запустите программу снова.")
                                .arg(QDir::toNativeSeparators(key), why),
                            u("Внимание"), MsgIcon::Warning);
}

QString strictly(QStringDecoder::Encoding encoding, const QByteArray& bytes, QString& text) {
    QStringDecoder dec(encoding, QStringDecoder::Flag::Stateless);
    text = dec.decode(bytes);
    const bool halfUnit = encoding != QStringDecoder::Utf8 && bytes.size() % 2 != 0;
    if (dec.hasError() || halfUnit) return u("текст файла испорчен (неверные байты в кодировке файла)");
    return {};
}

// The text of a settings file: UTF-8 (ours), UTF-16 with its byte order mark (a text editor's
// "Unicode"), or CP1251 (an old installation's). Empty on success, else why it is not text.
QString decodeSettings(const QByteArray& bytes, QString& text) {
    QString problem;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        problem = strictly(QStringDecoder::Utf8, bytes.mid(3), text);
    else if (bytes.startsWith("\xFF\xFE"))
        problem = strictly(QStringDecoder::Utf16LE, bytes.mid(2), text);
    else if (bytes.startsWith("\xFE\xFF"))
        problem = strictly(QStringDecoder::Utf16BE, bytes.mid(2), text);
    else
        text = isValidUtf8(bytes) ? QString::fromUtf8(bytes) : fromCp1251(bytes);
    if (problem.isEmpty() && text.contains(QChar(0))) problem = u("в файле есть нулевые байты, это не текст");
    if (!problem.isEmpty()) text.clear();
    return problem;
}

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
    value = line.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

// The lines of a settings file with the values set in the section (keys added where missing).
void setValues(QStringList& lines, const QString& section, const QList<QPair<QString, QString>>& values) {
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
}

}  // namespace

void TSettingsStore::BeginRun(Prompter* prompter) {
    run().refused.clear();
    run().prompter = prompter;
}

void TSettingsStore::EndRun() { run().prompter = nullptr; }

bool TSettingsStore::Refused() const { return run().refused.contains(runKey(path_)); }

bool TSettingsStore::readLines(QStringList& lines) const {
    lines.clear();
    if (Refused()) return false;
    const FileBytes file = readRegularFile(path_, kMaxBytes);
    if (file.missing) return true;
    QString text;
    QString problem = file.problem;
    if (problem.isEmpty()) problem = decodeSettings(file.bytes, text);
    if (!problem.isEmpty()) {
        refuse(path_, problem);
        return false;
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    lines = text.split('\n');
    return true;
}

QString TSettingsStore::ReadString(const QString& section, const QString& key, const QString& def) const {
    QStringList lines;
    if (!readLines(lines)) return def;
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
    if (Refused()) return;
    // Read, change and save under a lock, so a second writer's keys are not lost between our read
    // and our save; the save itself replaces the file in one rename.
    QLockFile lock(path_ + ".lock");
    if (!lock.tryLock(kLockWaitMs)) return;
    QStringList lines;
    if (!readLines(lines)) return;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    QStringList changed = lines;
    setValues(changed, section, values);
    // Values the file holds already are not saved again: a save waits for the disk, and the grid
    // widths are written whenever the tables close (every compaction), mostly unchanged.
    if (changed == lines) return;
    saveToFile(path_, (changed.join("\r\n") + "\r\n").toUtf8());
}

void TSettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

}  // namespace zorvik
