#pragma once
// Wine as this program meets it when the bank's signing program is a Windows executable: the
// prefix (Wine's C: drive, its drive links and its registry files) and Windows paths turned into
// the Linux paths they stand for.
#include <QProcessEnvironment>
#include <QString>

namespace zorvik {

class WinePrefix {
public:
    explicit WinePrefix(QString folder) : folder_(std::move(folder)) {}
    // The prefix Wine itself would use: the setting `wineprefix` when it is set, else WINEPREFIX
    // of the environment, else ~/.wine. A leading "~/" is the home folder.
    static WinePrefix find(const QString& setting,
                           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    // The folder, without a trailing separator.
    const QString& folder() const { return folder_; }
    // Wine has set the prefix up: its machine registry file is there.
    bool exists() const;
    QString systemRegistryFile() const { return folder_ + "/system.reg"; }

    // The Linux path of a Windows path "X:\…" through the prefix's dosdevices/ drive links; Z: is
    // the root "/" even without a prefix. Each name is matched without case when the exact one is
    // missing, as Windows programs spell them. Empty when the drive is not known. A trailing
    // separator is kept.
    QString toLinuxPath(const QString& windowsPath) const;

private:
    QString folder_;
};

// "C:\…" or "c:/…": a path with a drive letter.
bool hasDriveLetter(const QString& path);

// The signing program's folder as stored in the settings (a Windows path from a settings file
// brought along, or a Linux path) as a Linux path. The stored text ends with its separator and the
// program's name follows it directly, so no separator is added here. A relative folder is taken
// from base (ending with "/"). Empty when a Windows drive cannot be found.
QString linuxFolder(const QString& stored, const WinePrefix& prefix, const QString& base);

}  // namespace zorvik
