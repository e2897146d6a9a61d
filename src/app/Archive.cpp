#include "app/Archive.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace zorvik {

bool moveReplacing(const QString& file, const QString& folder) {
    QDir().mkpath(folder);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(file.toStdU16String()),
                            std::filesystem::path((folder + QFileInfo(file).fileName()).toStdU16String()), ec);
    return !ec;
}

void archivePastYears(const ProgramFolder& folder, const QDate& today) {
    QDir lists(folder.lists());
    const QFileInfoList files =
        lists.entryInfoList({"*.dbf", "*.DBF"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare("dbf", Qt::CaseInsensitive) != 0) continue;
        const int year = fi.lastModified().date().year();
        if (year < today.year()) moveReplacing(fi.absoluteFilePath(), folder.archiveYear(year));
    }
}

}  // namespace zorvik
