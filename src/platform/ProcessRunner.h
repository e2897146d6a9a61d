#pragma once
#include <QString>
#include <QStringList>

namespace zorvik {

// Starts a program with an argument list (never through a shell) and waits for it to end.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Returns false when the program could not be started. The exit code is not examined.
    virtual bool runAndWait(const QString& program, const QStringList& args, const QString& workingDir) = 0;
};

class QtProcessRunner final : public ProcessRunner {
public:
    bool runAndWait(const QString& program, const QStringList& args, const QString& workingDir) override;
};

}  // namespace zorvik
