#pragma once
// What a call threw, for the tests of error messages.
#include <QString>

#include <utility>

namespace zorvik::test {

// Runs f and returns the message of the E it threw; "(no error)" when it threw none.
template <class E, class F>
QString messageThrown(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

}  // namespace zorvik::test
