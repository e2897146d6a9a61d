/*
 * Names backup files, lists them and reads how many may stay. listBackups turns each file's
 * last-write time into text and sortNewestFirst parses that text back, so a list rebuilt from the
 * screen sorts by the same rule. Both conversions must therefore share one format. It holds whole
 * seconds, so files written within the same second count as equal and the name decides.
 */
#include "maintenance/Backups.h"

#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace zorvik {
namespace {

const char* kTimeFormat = "dd.MM.yyyy H:mm:ss";

}  // namespace

// The day comes first in the date part, so names alone do not sort by date: 05.03.2024 14:07:09
// gives baza_d050324_t140709.mdb.
QString backupFileName(const QDateTime& at) {
    return "baza_d" + at.toString("ddMMyy") + "_t" + at.toString("HHmmss") + ".mdb";
}

QString backupTimeText(const QDateTime& t) {
    // A time that cannot be read is the zero date-time of the list, 30.12.1899 0:00:00.
    const QDateTime shown = t.isValid() ? t : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return shown.toString(QString::fromLatin1(kTimeFormat));
}

QDateTime parseBackupTimeText(const QString& text) {
    QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(kTimeFormat));
    // Earlier than the 30.12.1899 that backupTimeText shows for an unreadable time, so garbled
    // text sorts below even those entries.
    return t.isValid() ? t : QDateTime(QDate(1799, 1, 1), QTime(0, 0));
}

void sortNewestFirst(QList<BackupEntry>& entries) {
    struct Keyed {
        QDateTime t;
        BackupEntry e;
    };
    QList<Keyed> keyed;
    keyed.reserve(entries.size());
    for (const BackupEntry& e : entries) keyed.push_back({parseBackupTimeText(e.timeText), e});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.t != b.t) return a.t > b.t;
        return a.e.name > b.e.name;
    });
    entries.clear();
    for (const Keyed& k : keyed) entries.push_back(k.e);
}

QList<BackupEntry> listBackups(const QString& folder) {
    QList<BackupEntry> out;
    const QFileInfoList files =
        QDir(folder).entryInfoList({"*.mdb"}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& fi : files) out.push_back({fi.fileName(), backupTimeText(fi.lastModified())});
    sortNewestFirst(out);
    return out;
}

int backupsToKeep(const QString& text) {
    bool ok = false;
    // Base 10 is fixed: "010" is 10, while "0x10", empty text and numbers too large for int are
    // refused. Zero passes and means that no backup is kept.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw std::runtime_error(u("«%1» не является целым числом.\n"
                                   "Число хранимых резервных копий (параметр rezerv в файле zelvo.ini) "
                                   "задано неверно; старые резервные копии не удалены.")
                                     .arg(text.left(40))
                                     .toStdString());
    if (n < 0)
        throw std::runtime_error(u("Число хранимых резервных копий (параметр rezerv в файле zelvo.ini) "
                                   "не может быть отрицательным: %1.\nСтарые резервные копии не удалены.")
                                     .arg(n)
                                     .toStdString());
    return n;
}

}  // namespace zorvik
