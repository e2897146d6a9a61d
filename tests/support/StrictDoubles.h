#pragma once
// Strict test doubles: a message, a question or a modal window the test did not script fails the
// test with what was shown, and at the end of the test every scripted answer and window script must have
// been used.
#include "support/ScriptedPlatform.h"

namespace zorvik::test {

// Fails the test in progress on every unscripted message, question or modal window.
void makeStrict(ScriptedPrompter& prompter);
void makeStrict(ScriptedModalRunner& modal);
// Fails the test in progress for each scripted answer or window script still queued.
void expectAllUsed(const ScriptedPrompter& prompter);
void expectAllUsed(const ScriptedModalRunner& modal);

// A scripted prompter that is strict and checks its queue when it goes.
class StrictPrompter : public ScriptedPrompter {
public:
    StrictPrompter() { makeStrict(*this); }
    ~StrictPrompter() override { expectAllUsed(*this); }
};

// The scripted platform with a strict prompter and modal runner, checked when it goes.
class StrictPlatform : public ScriptedPlatform {
public:
    explicit StrictPlatform(ProgramFolder folder);
    ~StrictPlatform();
};

}  // namespace zorvik::test
