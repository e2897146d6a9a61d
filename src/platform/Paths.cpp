/*
 * Decides where the program keeps its data and where it finds the files that came with it. The
 * choice goes from the folder given explicitly, to the executable's own folder, to the user's data
 * folder, and stops at the first case that applies, even when that case ends in an error. A failed
 * choice carries its reason in error and leaves the folder's paths unset.
 */
#include "platform/Paths.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvik {
namespace {

// An empty path stays empty: a slash alone would name the root folder, and the ProgramFolder
// constructor tests for emptiness.
QString withSlash(QString d) {
    if (!d.isEmpty() && !d.endsWith('/')) d += '/';
    return d;
}

QString clean(const QString& d) { return QDir::cleanPath(QDir(d).absolutePath()); }

// <prefix>/share/zorvik of an executable in <prefix>/bin, when it is there.
QString installedShare(const QString& executableDir) {
    const QString exe = clean(executableDir);
    if (QFileInfo(exe).fileName() != "bin") return {};
    // For /usr/bin this gives /usr/share/zorvik.
    const QString share = clean(exe + "/../share/zorvik");
    return QFileInfo(share).isDir() ? share : QString();
}

}  // namespace

ProgramFolder::ProgramFolder(QString d, QString sharedDir)
    : dir(withSlash(std::move(d))), shared(withSlash(std::move(sharedDir))) {
    // Without a shared folder of its own, the help is looked for beside the data.
    if (shared.isEmpty()) shared = dir;
}

QString explicitFolderError(const QString& explicitFolder) {
    const QFileInfo fi(clean(explicitFolder));
    if (!fi.isDir()) return u("Папка данных «%1» не найдена.").arg(explicitFolder);
    if (!fi.isWritable()) return u("В папку данных «%1» нельзя записывать.").arg(explicitFolder);
    return {};
}

QString userDataFolder(const QString& xdgDataHome, const QString& home) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const QString base =
        (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)) ? xdgDataHome : home + "/.local/share";
    return QDir::cleanPath(base + "/zorvik");
}

FolderChoice chooseProgramFolder(const QString& explicitFolder, const QString& executableDir,
                                 const QString& xdgDataHome, const QString& home) {
    const QString exe = clean(executableDir);
    const QString share = installedShare(exe);
    // The help comes with the program: beside it in a portable folder, in <prefix>/share/zorvik
    // when installed.
    const QString shared = QFileInfo(exe + "/help").isDir() || share.isEmpty() ? exe : share;
    FolderChoice c;
    // An explicit folder that fails the check is an error; there is no silent fall back to another
    // place, where the clerk's data would seem to be missing.
    if (!explicitFolder.isEmpty()) {
        c.error = explicitFolderError(explicitFolder);
        if (c.error.isEmpty()) c.folder = ProgramFolder(clean(explicitFolder), shared);
        return c;
    }
    if (share.isEmpty() && QFileInfo(exe).isWritable()) {
        c.folder = ProgramFolder(exe, shared);
        return c;
    }
    // Without this check an empty home would make userDataFolder return /.local/share/zorvik, a
    // folder at the root of the disk. An absolute XDG_DATA_HOME is enough on its own, so home may
    // then be empty.
    if (home.isEmpty() && (xdgDataHome.isEmpty() || !QDir::isAbsolutePath(xdgDataHome))) {
        c.error = u("Не найдена домашняя папка пользователя (переменная HOME): негде хранить данные.");
        return c;
    }
    const QString data = userDataFolder(xdgDataHome, home);
    // mkpath also succeeds when the folder already exists, so whether it can be written to is
    // asked separately.
    if (!QDir().mkpath(data) || !QFileInfo(data).isWritable()) {
        c.error = u("Не удалось создать папку данных «%1».").arg(data);
        return c;
    }
    c.folder = ProgramFolder(data, shared);
    return c;
}

FolderChoice chooseProgramFolder(const QString& explicitFolder) {
    return chooseProgramFolder(explicitFolder, QCoreApplication::applicationDirPath(),
                               qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

}  // namespace zorvik
