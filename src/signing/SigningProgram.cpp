/*
 * Finds the signing program, starts it on a list file, and puts failures into words for the clerk.
 * It may be a native executable or a Windows one run through Wine; kind() decides this from the
 * disk at each call, and request(), run() and keyFile() follow it. sign() and removeSignatures()
 * go through run(), which checks the preconditions and then waits for the process. A SigningRun
 * tells whether and how the program ran, not whether the file was signed; the caller has to check
 * the file.
 */
#include "signing/SigningProgram.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "signing/WineRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorvik {
namespace {

const char* kProgramKey = "Software\\Infocrypt\\Sbersign50";
// Where a 32-bit program's machine keys live in a 64-bit prefix.
const char* kProgramKey32 = "Software\\Wow6432Node\\Infocrypt\\Sbersign50";
// Name of the registry value from which keyFile() takes the key file's path.
const char* kKeyFileValue = "dev_sys";

// A Windows executable begins with the DOS header's "MZ".
bool isWindowsExecutable(const QString& path) {
    // A file that cannot be opened or is shorter than two bytes counts as not a Windows
    // executable.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}

// The last lines of a program's error output, without Wine's own "fixme" chatter.
QString lastLines(const QString& errorOutput) {
    QStringList lines;
    for (const QString& l : errorOutput.split('\n', Qt::SkipEmptyParts)) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.contains(QLatin1String(":fixme:"))) lines << t;
    }
    // Keeps at most three lines: of five, mid(2) leaves the third to the fifth. With fewer than
    // three, max() holds the start at 0.
    return lines.mid(std::max<qsizetype>(0, lines.size() - 3)).join('\r');
}

}  // namespace

// Members are initialized in the order of their declaration, so the class must declare setup_
// before prefix_ and both before folder_. The parameter is moved from, which is why the later
// initializers read setup_.
SigningProgram::SigningProgram(ProcessRunner& runner, SigningSetup setup)
    : runner_(runner),
      setup_(std::move(setup)),
      prefix_(WinePrefix::find(setup_.winePrefixSetting)),
      folder_(linuxFolder(setup_.programFolder, prefix_, setup_.workingFolder)) {}

SigningProgram::Kind SigningProgram::kind() const {
    if (folder_.isEmpty()) return Kind::Missing;
    // The native executable wins when both are present. The names are appended directly, so
    // folder_ has to end with a separator.
    const QFileInfo native(folder_ + "sbersign");
    if (native.isFile() && native.isExecutable()) return Kind::Native;
    const QString exe = folder_ + "sbersign.exe";
    if (!QFileInfo(exe).isFile()) return Kind::Missing;
    // A file with the .exe name but without the "MZ" mark is started directly, without Wine.
    return isWindowsExecutable(exe) ? Kind::Windows : Kind::Native;
}

QString SigningProgram::program() const {
    const QFileInfo native(folder_ + "sbersign");
    // Must keep the same preference as kind(), or request() would combine one program with the
    // other's way of starting. When neither file exists, the .exe path is returned.
    if (!folder_.isEmpty() && native.isFile() && native.isExecutable()) return native.filePath();
    return folder_ + "sbersign.exe";
}

QStringList SigningProgram::arguments(const QString& command, const QString& fileName, Kind kind) {
    // The path is relative and resolves against the working folder set in request(). For a Windows
    // program the second argument is ZELVO\L012.dbf, for a native one ZELVO/L012.dbf.
    return {command,
            (kind == Kind::Windows ? QStringLiteral("ZELVO\\") : QStringLiteral("ZELVO/")) + fileName};
}

QString SigningProgram::wineProgram() const {
    QString wine = setup_.wineCommand.trimmed();
    if (wine.isEmpty()) wine = QStringLiteral("wine");
    // A command containing a slash is taken as a path and not searched for; a bare name is looked
    // up in PATH. Both give an empty string when nothing executable is found, which run() reports
    // as NoWine.
    if (wine.contains('/')) return QFileInfo(wine).isExecutable() ? wine : QString();
    return QStandardPaths::findExecutable(wine);
}

ProcessRequest SigningProgram::request(const QString& command, const QString& fileName) const {
    const Kind k = kind();
    ProcessRequest r;
    r.workingDir = setup_.workingFolder;
    if (k == Kind::Windows) {
        r.program = wineProgram();
        // Wine takes the Windows program as its first argument, followed by that program's own
        // arguments.
        r.args = QStringList{program()} + arguments(command, fileName, k);
        // The same prefix against which folder_ was resolved and whose registry keyFile() reads.
        r.environment = {{QStringLiteral("WINEPREFIX"), prefix_.folder()}};
    } else {
        r.program = program();
        r.args = arguments(command, fileName, k);
    }
    return r;
}

SigningRun SigningProgram::sign(const QString& fileName) { return run(QStringLiteral("/s"), fileName); }

SigningRun SigningProgram::removeSignatures(const QString& fileName) {
    return run(QStringLiteral("/e"), fileName);
}

SigningRun SigningProgram::run(const QString& command, const QString& fileName) {
    SigningRun r;
    const Kind k = kind();
    if (k == Kind::Missing) {
        // A folder such as C:\Bank can be resolved only through a prefix, so when the prefix does
        // not exist, that is reported rather than a missing program.
        const bool driveNeedsPrefix = hasDriveLetter(setup_.programFolder) && !prefix_.exists();
        r.problem = driveNeedsPrefix ? SigningRun::Problem::NoPrefix : SigningRun::Problem::NoProgram;
        return r;
    }
    if (k == Kind::Windows) {
        if (wineProgram().isEmpty()) {
            r.problem = SigningRun::Problem::NoWine;
            return r;
        }
        // Wine would make a new, empty prefix, without the bank's program and its key.
        if (!prefix_.exists()) {
            r.problem = SigningRun::Problem::NoPrefix;
            return r;
        }
    }
    // Reached once the program, and for a Windows one also Wine and the prefix, have been found.
    // The call returns after the process has ended.
    r.outcome = runner_.runAndWait(request(command, fileName));
    if (!r.outcome.started()) r.problem = SigningRun::Problem::NotStarted;
    return r;
}

QString SigningProgram::keyFile(const Registry& reg) const {
    QString path;
    // A missing program also takes this branch, and the path is returned as it is stored. The
    // value name is appended to the key here, while WineRegistry takes the two apart.
    if (kind() != Kind::Windows) {
        if (!regReadText(reg, Hive::LocalMachine, QString::fromLatin1(kProgramKey) + "\\" + kKeyFileValue,
                         path))
            return {};
        return path;
    }
    const WineRegistry wine(prefix_.folder());
    if (!wine.readString(Hive::LocalMachine, QString::fromLatin1(kProgramKey), kKeyFileValue, path) &&
        !wine.readString(Hive::LocalMachine, QString::fromLatin1(kProgramKey32), kKeyFileValue, path))
        return {};
    // A path with a drive letter is translated through the prefix, an absolute Linux path is kept,
    // and anything else gives an empty result, which the caller treats as no key file.
    if (hasDriveLetter(path)) return prefix_.toLinuxPath(path);
    return path.startsWith('/') ? path : QString();
}

QString SigningProgram::problemText(const SigningRun& run) const {
    switch (run.problem) {
        case SigningRun::Problem::None:
            return {};
        case SigningRun::Problem::NoProgram:
            return u("В папке «%1» нет программы подписи sbersign.exe.\rУкажите её папку в окне «Настройка "
                     "организации», поле «Путь к программе SBERSIGN».")
                .arg(setup_.programFolder);
        case SigningRun::Problem::NoWine:
            return u("Программа подписи %1 — программа для Windows, её запускает Wine, а Wine («%2») не "
                     "найден: "
                     "установите Wine (в Debian и Ubuntu — пакет wine) или укажите его команду строкой wine= "
                     "в разделе [Options] файла zelvo.ini.")
                .arg(QDir::toNativeSeparators(program()),
                     setup_.wineCommand.trimmed().isEmpty() ? QStringLiteral("wine") : setup_.wineCommand);
        // run() gives this both for a Windows program without a prefix and for a drive-letter
        // folder that could not be resolved.
        case SigningRun::Problem::NoPrefix:
            return u("Не найдена папка Wine «%1», в которой установлена программа подписи (в ней нет файла "
                     "system.reg).\rЗапустите программу подписи через Wine хотя бы раз или укажите эту папку "
                     "строкой wineprefix= в разделе [Options] файла zelvo.ini.")
                .arg(prefix_.folder());
        case SigningRun::Problem::NotStarted:
            // The request is built with empty arguments just to learn which program was to be
            // started: Wine for a Windows program, otherwise the program itself.
            return u("Не удалось запустить %1: %2")
                .arg(request(QString(), QString()).program, run.outcome.error);
    }
    return {};
}

// Empty when the program ended normally with code 0 and left no error lines. Error output is added
// even after code 0, so a text here does not by itself mean failure; checkRun shows it once the
// file has proved the run unsuccessful.
QString SigningProgram::outcomeText(const ProcessOutcome& outcome) {
    QString text;
    // A crash is tested first, so its exit code is not reported as the program's own.
    if (outcome.status == ProcessOutcome::Status::Crashed)
        text = u("Программа подписи завершилась аварийно.");
    else if (outcome.exitCode != 0)
        text = u("Программа подписи завершилась с ошибкой (код %1).").arg(outcome.exitCode);
    const QString said = lastLines(outcome.errorOutput);
    if (!said.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\r")) + u("Её сообщение: ") + said;
    return text;
}

}  // namespace zorvik
