#pragma once
// Work on a hostile file by a library we cannot mend (a C parser that can overrun its buffers on a
// damaged file) runs in a child process: a crash, an overrun caught by the system or a hang there
// ends the child, never the program, and cannot touch the clerk's open database.
#include <QByteArray>

#include <functional>

namespace zorvik {

struct IsolatedResult {
    enum class Outcome { Done, Failed, TimedOut };
    Outcome outcome = Outcome::Failed;
    QByteArray output;  // what the work returned, for Done
};

// Runs work in a child process and hands back what it returned; a child that crashes, exits
// otherwise or outlives timeoutMs is Failed or TimedOut (and killed). Where there are no child
// processes of this kind, the work runs in this process.
IsolatedResult runIsolated(const std::function<QByteArray()>& work, int timeoutMs);

}  // namespace zorvik
