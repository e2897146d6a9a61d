#pragma once
// Every command runs guarded: an exception ends the command with an error box, never the program.
#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include <functional>

namespace zorvik {

class Prompter;

// Runs fn; an exception is shown (caption "Зорвик", error icon, its message).
void runGuarded(Prompter& prompter, const std::function<void()>& fn);
// Shows the message of the exception in flight; call inside a catch block.
void showCurrentException(Prompter& prompter);

template <class Fn>
void onClick(QAbstractButton* b, QObject* ctx, Prompter& p, Fn fn) {
    QObject::connect(b, &QAbstractButton::clicked, ctx, [&p, fn] { runGuarded(p, fn); });
}
template <class Fn>
void onTrigger(QAction* a, QObject* ctx, Prompter& p, Fn fn) {
    QObject::connect(a, &QAction::triggered, ctx, [&p, fn] { runGuarded(p, fn); });
}

}  // namespace zorvik
