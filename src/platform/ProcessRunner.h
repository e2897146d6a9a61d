#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorvik {

// One program to start: its arguments go to it one by one, never through a shell.
struct ProcessRequest {
    QString program;
    QStringList args;
    QString workingDir;
    // Set (or replaced) in the program's environment on top of this program's own.
    QList<QPair<QString, QString>> environment;
};

// How a run ended. The callers decide what the exit code means; most look at their files instead.
struct ProcessOutcome {
    enum class Status { Finished, FailedToStart, Crashed };
    Status status = Status::Finished;
    int exitCode = 0;
    // Why it did not start or how it crashed, as the system tells it.
    QString error;
    // The program's own error output, for a message that explains a failure.
    QString errorOutput;

    bool started() const { return status != Status::FailedToStart; }
};

// Starts a program and waits for it to end, without time limit.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessOutcome runAndWait(const ProcessRequest& request) = 0;
};

class QtProcessRunner final : public ProcessRunner {
public:
    ProcessOutcome runAndWait(const ProcessRequest& request) override;
};

}  // namespace zorvik
