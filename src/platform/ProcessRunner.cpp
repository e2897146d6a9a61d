#include "platform/ProcessRunner.h"

#include <QProcess>

namespace zorvik {

bool QtProcessRunner::runAndWait(const QString& program, const QStringList& args, const QString& workingDir) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1)) return false;
    p.waitForFinished(-1);
    return true;
}

}  // namespace zorvik
