/*
 * Finds the ".dbf" files of a folder, moves those last changed in an earlier year into that year's
 * archive folder, and deletes temporary files. archivePastYears takes its candidates from
 * listFilesIn, dates each through listFileYear and hands the old ones to moveReplacing.
 * removeLeftovers works apart from that chain, with its own name pattern.
 */
#include "app/Archive.h"

#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zorvik {

bool moveReplacing(const QString& file, const QString& folder) {
    QDir().mkpath(folder);
    // The name is appended as it is, so folder must end in a slash. An empty result from
    // replaceFile means success.
    return replaceFile(file, folder + QFileInfo(file).fileName()).isEmpty();
}

QFileInfoList listFilesIn(const QString& folder) {
    // Every name, whatever its bytes: Qt's own listing leaves out names it cannot decode.
    QStringList names = fileNamesIn(folder);
    // Plain QString order goes by character code, so "B.dbf" comes before "a.dbf".
    std::sort(names.begin(), names.end());
    const QString dir = folder.endsWith('/') ? folder : folder + '/';
    QFileInfoList out;
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) continue;
        if (name.startsWith(QLatin1String(".~"))) continue;
        if (fileKindOf(dir + name) == FileKind::Folder) continue;
        out << QFileInfo(dir + name);
    }
    return out;
}

std::optional<int> listFileYear(const QFileInfo& fi) {
    if (fileKindOf(fi.absoluteFilePath()) != FileKind::Regular) return std::nullopt;  // a broken link, a FIFO
    const QDateTime changed = fileModified(fi.absoluteFilePath());
    if (!changed.isValid() || changed.date().year() < 1980) return std::nullopt;
    return changed.date().year();
}

void archivePastYears(const ProgramFolder& folder, const QDate& today) {
    for (const QFileInfo& fi : listFilesIn(folder.lists())) {
        const std::optional<int> year = listFileYear(fi);
        // With today in 2024, a list changed in 2023 moves to the 2023 folder; one dated 2024 or
        // later stays.
        if (year && *year < today.year()) moveReplacing(fi.absoluteFilePath(), folder.archiveYear(*year));
    }
}

int removeLeftovers(const ProgramFolder& folder) {
    // QTemporaryFile's six letters and digits stand for XXXXXX.
    static const QRegularExpression ours(
        QStringLiteral("^(\\.~.+-[A-Za-z0-9]{6}\\.(dbf|pdf|DBF|PDF)|\\.~probe-[A-Za-z0-9]{6}|"
                       "\\.~baza-restore-[A-Za-z0-9]{6}\\.mdb|zelvo\\.ini\\.[A-Za-z0-9]{6}|"
                       "baza_d[0-9]{6}_t[0-9]{6}\\.mdb\\.[A-Za-z0-9]{6}|"
                       "\\.~baza_d[0-9]{6}_t[0-9]{6}-[A-Za-z0-9]{6}\\.part)$"));
    QStringList folders = {folder.dir, folder.lists(), folder.archive(), folder.backup()};
    // Just year folders directly under the archive count: "2023" is added, "2023-old" is not.
    for (const QString& year : QDir(folder.archive()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QRegularExpression(QStringLiteral("^[0-9]{4}$")).match(year).hasMatch())
            folders << folder.archive() + year + "/";
    int removed = 0;
    for (const QString& dir : folders) {
        // Names starting with a dot are hidden on Unix, so without QDir::Hidden the ".~"
        // temporaries would be missed there.
        const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& fi : files) {
            // isFile() follows links, hence the separate test for a symbolic link.
            if (fi.isSymLink() || !fi.isFile() || !ours.match(fi.fileName()).hasMatch()) continue;
            if (QFile::remove(fi.absoluteFilePath())) ++removed;
        }
    }
    return removed;
}

}  // namespace zorvik
