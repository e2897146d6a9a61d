#pragma once
#include <QString>

namespace zorvik {

// The program folder and the fixed places in it. Every path ends in "/" when it is a folder.
struct ProgramFolder {
    QString dir;  // with a trailing "/"

    explicit ProgramFolder(QString d = {});
    static ProgramFolder ofExecutable();

    QString lists() const { return dir + "ZELVO/"; }
    QString archive() const { return dir + "ARCHIV/"; }
    QString archiveYear(int year) const { return archive() + QString::number(year) + "/"; }
    QString backup() const { return dir + "BACKUP/"; }
    QString database() const { return dir + "baza.mdb"; }
    QString scratchDatabase() const { return dir + "baza2.mdb"; }
    QString settings() const { return dir + "zelvo.ini"; }
};

}  // namespace zorvik
