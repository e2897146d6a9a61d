#include "app/Archive.h"

#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zorvik {

bool moveReplacing(const QString& file, const QString& folder) {
    QDir().mkpath(folder);
    return replaceFile(file, folder + QFileInfo(file).fileName()).isEmpty();
}

QFileInfoList listFilesIn(const QString& folder) {
    const QFileInfoList all =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QFileInfoList out;
    for (const QFileInfo& fi : all) {
        const QString name = fi.fileName();
        if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) continue;
        if (name.startsWith(QLatin1String(".~"))) continue;
        out << fi;
    }
    return out;
}

void archivePastYears(const ProgramFolder& folder, const QDate& today) {
    for (const QFileInfo& fi : listFilesIn(folder.lists())) {
        const int year = fi.lastModified().date().year();
        if (year < today.year()) moveReplacing(fi.absoluteFilePath(), folder.archiveYear(year));
    }
}

}  // namespace zorvik
