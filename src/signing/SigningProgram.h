#pragma once
// The bank's signing program sbersign.exe: one list file per run, started and waited for.
// The program and each argument go to the process separately, never through a shell, so a folder
// or a file name with spaces or shell characters can neither break the run nor start anything else.
//
// The bank hands out a Windows executable; it is run through Wine, with the prefix's drives and
// registry. A native program in the folder ("sbersign", or a "sbersign.exe" that is no Windows
// executable, as the stand-in of the demo) is run directly.
#include "platform/ProcessRunner.h"
#include "signing/Wine.h"

#include <QString>
#include <QStringList>

namespace zorvik {

class Registry;

// Where the signing program is and how to start it, as the settings tell.
struct SigningSetup {
    // The text of "Путь к программе SBERSIGN" (setting `sbersign`), ending with its separator: a
    // Linux folder or a Windows one ("C:\Program Files\…\", "Z:\home\…\").
    QString programFolder;
    // This program's own folder (ending with "/"): the list file's path is relative to it.
    QString workingFolder;
    // Setting `wine`: the command that runs a Windows program.
    QString wineCommand = QStringLiteral("wine");
    // Setting `wineprefix`: empty for WINEPREFIX of the environment, else ~/.wine.
    QString winePrefixSetting;
};

// Why a run did not take place or how it ended.
struct SigningRun {
    enum class Problem {
        None,        // the program ran; the list file tells what it did
        NoProgram,   // nothing to run in the folder
        NoWine,      // a Windows program, and no Wine to run it
        NoPrefix,    // a Windows program or drive, and no Wine prefix
        NotStarted,  // the system could not start it
    };
    Problem problem = Problem::None;
    ProcessOutcome outcome;
    bool ran() const { return problem == Problem::None; }
};

class SigningProgram {
public:
    SigningProgram(ProcessRunner& runner, SigningSetup setup);

    enum class Kind { Missing, Native, Windows };
    Kind kind() const;
    const WinePrefix& prefix() const { return prefix_; }
    // The folder as a Linux path; empty when its Windows drive is not known.
    QString folder() const { return folder_; }

    // The executable: the folder followed directly by "sbersign.exe" (or "sbersign" when that native
    // program is there); a relative folder is taken from the working folder, never looked up on the
    // search path.
    QString program() const;
    // "/s" or "/e", then "ZELVO" + the separator of the program's system + the list file's name.
    static QStringList arguments(const QString& command, const QString& fileName, Kind kind = Kind::Native);
    // What is started: the program itself, or Wine with the program's path first and WINEPREFIX set.
    ProcessRequest request(const QString& command, const QString& fileName) const;

    // Adds one signature. The exit code is not judged here: the list file itself tells what happened.
    SigningRun sign(const QString& fileName);
    // Removes every signature.
    SigningRun removeSignatures(const QString& fileName);

    // The key file's path from the registry value dev_sys of the signing program: for a Windows
    // program the one in Wine's registry, turned into a Linux path; otherwise the one in reg.
    // Empty when there is none.
    QString keyFile(const Registry& reg) const;

    // The clerk's message for a run that did not take place, below the first line that says what
    // was not done ("Ошибка!\rНе могу подписать файл").
    QString problemText(const SigningRun& run) const;
    // Why a run that took place left the file as it was: a crash, an exit code, or nothing known.
    static QString outcomeText(const ProcessOutcome& outcome);

private:
    SigningRun run(const QString& command, const QString& fileName);
    QString wineProgram() const;
    ProcessRunner& runner_;
    SigningSetup setup_;
    WinePrefix prefix_;
    QString folder_;
};

}  // namespace zorvik
