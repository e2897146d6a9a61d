/*
 * Runs a function in a forked child and carries its bytes back to the parent through a pipe. The
 * parent reads until the pipe closes or the time is up, then collects the child's exit status, and
 * only an exit with status 0 makes the bytes an answer. On systems other than Unix the function
 * runs in this process and the time limit is not applied.
 */
#include "platform/Isolated.h"

#include <QElapsedTimer>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorvik {

#ifdef Q_OS_UNIX

namespace {

// A pipe may take fewer bytes than it is offered, so the rest is offered again from where the last
// write stopped.
void writeAll(int fd, const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += n;
    }
}

}  // namespace

IsolatedResult runIsolated(const std::function<QByteArray()>& work, int timeoutMs) {
    IsolatedResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        // The child only computes and writes its answer; _exit skips every destructor and
        // handler of the parent's state it shares.
        ::close(fds[0]);
        QByteArray out;
        try {
            // An exception must not unwind into the parent's copied stack frames; the nonzero
            // status makes the parent report Failed.
            out = work();
        } catch (...) {
            ::_exit(3);
        }
        writeAll(fds[1], out);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    char buffer[65536];
    // The pipe is drained before waitpid: a child whose answer is larger than the pipe holds stays
    // blocked in write until the parent reads.
    for (;;) {
        // The time left is worked out anew on each turn, so neither signals nor an answer that
        // trickles in extend the limit. With 2500 ms and a silent child, the polls wait about
        // 1000, 1000 and 500 ms.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child closed its end: done, or gone
        result.output.append(buffer, qsizetype(n));
    }
    ::close(fds[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting also after a kill keeps the child from staying behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (timedOut) {
        result.outcome = IsolatedResult::Outcome::TimedOut;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.outcome = IsolatedResult::Outcome::Done;
    }
    // Bytes read before a crash or a timeout may be only part of the answer, so they are dropped.
    if (result.outcome != IsolatedResult::Outcome::Done) result.output.clear();
    return result;
}

#else

IsolatedResult runIsolated(const std::function<QByteArray()>& work, int) {
    IsolatedResult result;
    try {
        result.output = work();
        result.outcome = IsolatedResult::Outcome::Done;
    } catch (...) {}
    return result;
}

#endif

}  // namespace zorvik
