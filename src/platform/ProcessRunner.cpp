/*
 * Runs one program to its end, blocking the caller meanwhile, and sorts the result into not
 * started, crashed or finished with an exit code.
 */
#include "platform/ProcessRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zorvik {

ProcessOutcome QtProcessRunner::runAndWait(const ProcessRequest& request) {
    QProcess p;
    p.setProgram(request.program);
    p.setArguments(request.args);
    p.setWorkingDirectory(request.workingDir);
    if (!request.environment.isEmpty()) {
        // Starts from this program's environment because setProcessEnvironment replaces the whole
        // of it; insert overrides a variable of the same name.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : request.environment) env.insert(name, value);
        p.setProcessEnvironment(env);
    }
    // Its output goes where ours does; its error output is kept to explain a failure.
    p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    ProcessOutcome out;
    p.start();
    if (!p.waitForStarted(-1)) {
        out.status = ProcessOutcome::Status::FailedToStart;
        out.error = p.errorString();
        return out;
    }
    p.waitForFinished(-1);
    out.errorOutput = QString::fromLocal8Bit(p.readAllStandardError());
    // A nonzero exit code is not a crash: the status stays Finished and the caller judges the
    // code.
    if (p.exitStatus() == QProcess::CrashExit) {
        out.status = ProcessOutcome::Status::Crashed;
        out.error = p.errorString();
    }
    out.exitCode = p.exitCode();
    return out;
}

}  // namespace zorvik
