/*
 * Finds the Wine prefix and turns Windows paths into Linux ones. The prefix is settled once by
 * find; toLinuxPath then resolves the drive through its links and walks the rest name by name on
 * the real disk, so results depend on which files exist at that moment. linuxFolder puts stored
 * settings of either style through the same route.
 */
#include "signing/Wine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorvik {
namespace {

QString withoutTrailingSlash(QString p) {
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p;
}

// One name inside a folder: the exact one, else the first one equal without case.
QString childOf(const QString& folder, const QString& name) {
    // The exact spelling wins even if other spellings exist. When nothing matches it is returned
    // too, so a path to a missing file still comes out whole.
    const QString exact = folder + "/" + name;
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return folder + "/" + e;
    return exact;
}

}  // namespace

bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[1] == ':' && path[0].unicode() < 0x80 && path[0].isLetter();
}

WinePrefix WinePrefix::find(const QString& setting, const QProcessEnvironment& env) {
    QString folder = setting.trimmed();
    if (folder.isEmpty()) folder = env.value("WINEPREFIX");
    if (folder.isEmpty()) folder = "~/.wine";
    const QString home = env.value("HOME", QDir::homePath());
    if (folder == "~")
        folder = home;
    else if (folder.startsWith("~/"))
        folder = home + folder.mid(1);
    return WinePrefix(withoutTrailingSlash(QDir::cleanPath(folder)));
}

bool WinePrefix::exists() const { return QFileInfo(systemRegistryFile()).isFile(); }

QString WinePrefix::toLinuxPath(const QString& windowsPath) const {
    if (!hasDriveLetter(windowsPath)) return {};
    const QChar drive = windowsPath[0].toLower();
    // dosdevices/c: is a link to drive_c, z: to "/"; Wine follows them, so the paths do too.
    QString root = folder_ + "/dosdevices/" + drive + ":";
    if (!QFileInfo::exists(root)) {
        if (drive != 'z') return {};
        root = "/";
    } else {
        // Resolves the link to the real folder, so c: normally yields the path of drive_c instead
        // of one through dosdevices.
        const QString target = QFileInfo(root).canonicalFilePath();
        if (!target.isEmpty()) root = target;
    }
    const QString rest = windowsPath.mid(2);
    QString path = withoutTrailingSlash(root);
    for (const QString& name : rest.split(QRegularExpression(R"([\\/])"), Qt::SkipEmptyParts)) {
        // childOf adds its own "/", so a name under the root comes back as "//home"; the first
        // slash is then removed.
        if (path == "/") path.clear();
        path = childOf(path.isEmpty() ? "/" : path, name);
        if (path.startsWith("//")) path.remove(0, 1);
    }
    if (path.isEmpty()) path = "/";
    // "C:\sign\" keeps its final separator, which the split dropped, and a bare "C:" counts as the
    // root folder of the drive.
    if ((rest.endsWith('\\') || rest.endsWith('/') || rest.isEmpty()) && !path.endsWith('/')) path += '/';
    return path;
}

QString linuxFolder(const QString& stored, const WinePrefix& prefix, const QString& base) {
    QString folder;
    if (hasDriveLetter(stored)) {
        folder = prefix.toLinuxPath(stored);
        if (folder.isEmpty()) return {};
    } else {
        // "sign\" from a Windows settings file is relative with Windows separators.
        folder = stored.contains('\\') && !stored.contains('/') ? QString(stored).replace('\\', '/') : stored;
        if (QDir::isRelativePath(folder)) folder = base + folder;
    }
    return folder;
}

}  // namespace zorvik
