// Work in a child process: its answer comes back whole, and a crash, a throw or a hang there is a
// failure of the work, never of the program.
#include "platform/Isolated.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace zorvik {
namespace {

using Outcome = IsolatedResult::Outcome;

TEST(Isolated, AnswersComeBackAndFailuresStayInTheChild) {
    const QByteArray big(300'000, 'x');  // more than a pipe holds at once
    struct Case {
        const char* what;
        std::function<QByteArray()> work;
        int timeoutMs;
        Outcome outcome;
        QByteArray output;
    };
    const Case cases[] = {
        {"answer", [] { return QByteArray("книга"); }, 10'000, Outcome::Done, QByteArray("книга")},
        {"empty answer", [] { return QByteArray(); }, 10'000, Outcome::Done, QByteArray()},
        {"large answer", [&] { return big; }, 10'000, Outcome::Done, big},
        {"throws", []() -> QByteArray { throw 1; }, 10'000, Outcome::Failed, {}},
#ifdef Q_OS_UNIX
        {"crashes",
         []() -> QByteArray {
             std::raise(SIGSEGV);
             return "never";
         },
         10'000,
         Outcome::Failed,
         {}},
        {"aborts", []() -> QByteArray { std::abort(); }, 10'000, Outcome::Failed, {}},
        {"hangs",
         []() -> QByteArray {
             for (;;) {}
         },
         200,
         Outcome::TimedOut,
         {}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IsolatedResult r = runIsolated(c.work, c.timeoutMs);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.output, c.output);
    }
}

}  // namespace
}  // namespace zorvik
