#pragma once
// The bank's signing program sbersign.exe: one list file per run, started and waited for.
// The program and each argument go to the process separately, never through a shell, so a folder
// or a file name with spaces or shell characters can neither break the run nor start anything else.
#include "platform/ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace zorvik {

class SigningProgram {
public:
    // programFolder is the text of "Путь к программе SBERSIGN" (ending with a separator);
    // workingFolder is this program's own folder, which the list file's path is relative to.
    SigningProgram(ProcessRunner& runner, QString programFolder, QString workingFolder);

    // The folder text followed directly by "sbersign.exe"; a relative folder is taken from the
    // working folder, never looked up on the search path.
    QString program() const;
    // "/s" or "/e", then "ZELVO/" + the list file's name.
    static QStringList arguments(const QString& command, const QString& fileName);

    // Adds one signature; false when the program could not be started. The exit code is not
    // examined: the list file itself tells what happened.
    bool sign(const QString& fileName);
    // Removes every signature; false when the program could not be started.
    bool removeSignatures(const QString& fileName);

private:
    bool run(const QString& command, const QString& fileName);
    ProcessRunner& runner_;
    QString programFolder_;
    QString workingFolder_;
};

}  // namespace zorvik
