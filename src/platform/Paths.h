#pragma once
#include <QString>

namespace zorvik {

// The program folder and the fixed places in it. Every path ends in "/" when it is a folder.
// `dir` holds what the clerk keeps (database, settings, lists); `shared` what comes with the
// program (the help book). They are one folder for a build or a portable copy, two for a
// program installed in a system prefix.
struct ProgramFolder {
    QString dir;     // with a trailing "/"
    QString shared;  // with a trailing "/"

    explicit ProgramFolder(QString d = {}, QString sharedDir = {});

    QString lists() const { return dir + "ZELVO/"; }
    QString archive() const { return dir + "ARCHIV/"; }
    QString archiveYear(int year) const { return archive() + QString::number(year) + "/"; }
    QString backup() const { return dir + "BACKUP/"; }
    QString database() const { return dir + "baza.mdb"; }
    QString scratchDatabase() const { return dir + "baza2.mdb"; }
    QString settings() const { return dir + "zelvo.ini"; }
    QString help() const { return shared + "help/"; }
};

// Where an installed program keeps the clerk's data: $XDG_DATA_HOME/zorvik, by default
// ~/.local/share/zorvik.
QString userDataFolder(const QString& xdgDataHome, const QString& home);

// Chooses the folders for a run. explicitFolder (from --folder) must be an existing, writable
// folder. Otherwise the data stays beside the executable unless the executable is installed in a
// system prefix (<prefix>/bin with <prefix>/share/zorvik beside it) or its folder is not writable;
// then it is the user's data folder, made when missing. On failure, error says why in Russian.
// Why a folder given with --folder cannot hold the data, in Russian; empty when it can.
QString explicitFolderError(const QString& explicitFolder);

struct FolderChoice {
    ProgramFolder folder;
    QString error;
};
FolderChoice chooseProgramFolder(const QString& explicitFolder, const QString& executableDir,
                                 const QString& xdgDataHome, const QString& home);
FolderChoice chooseProgramFolder(const QString& explicitFolder);  // from this process and its environment

}  // namespace zorvik
