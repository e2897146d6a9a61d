/*
 * Hooks test failures into the scripted doubles: an unscripted box or window fails at the moment
 * it appears, and leftover answers or scripts fail when the strict object is destroyed.
 */
#include "support/StrictDoubles.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace zorvik::test {

namespace {

// Names follow the order of this table: Yes with No gives "Да/Нет".
std::string buttonsText(int buttons) {
    std::string s;
    for (auto [flag, name] : {std::pair{Ok, "ОК"}, {Cancel, "Отмена"}, {Yes, "Да"}, {No, "Нет"}})
        if (buttons & flag) s += s.empty() ? name : std::string("/") + name;
    return s;
}

}  // namespace

void makeStrict(ScriptedPrompter& prompter) {
    prompter.onUnscripted = [](const PromptRecord& r) {
        ADD_FAILURE() << (r.buttons == Ok ? "a message" : "a question") << " nobody scripted: \""
                      << r.text.toStdString() << "\" (caption \"" << r.caption.toStdString() << "\", "
                      << buttonsText(r.buttons) << ")";
    };
}

void makeStrict(ScriptedModalRunner& modal) {
    modal.onUnscripted = [](const QDialog& d) {
        ADD_FAILURE() << "a modal window nobody scripted: " << d.objectName().toStdString() << " \""
                      << d.windowTitle().toStdString() << "\"";
    };
}

void expectAllUsed(const ScriptedPrompter& prompter) {
    // EXPECT rather than ASSERT, so a leftover answer does not keep the window scripts from being
    // checked.
    EXPECT_EQ(prompter.pendingAnswers(), 0) << "scripted answers never asked for";
}

void expectAllUsed(const ScriptedModalRunner& modal) {
    EXPECT_EQ(modal.pending(), 0) << "window scripts for windows never shown";
}

// The base is built first, so prompter and modal exist when their handlers are set.
StrictPlatform::StrictPlatform(ProgramFolder folder) : ScriptedPlatform(std::move(folder)) {
    makeStrict(prompter);
    makeStrict(modal);
}

// Runs before the base destroys its members, while both queues can still be read.
StrictPlatform::~StrictPlatform() {
    expectAllUsed(prompter);
    expectAllUsed(modal);
}

}  // namespace zorvik::test
