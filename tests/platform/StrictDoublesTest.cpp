#include "platform/Text.h"
#include "support/StrictDoubles.h"

#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

// What a test did not script fails it, saying what was shown; what it scripted must be used.
TEST(StrictDoubles, AnUnscriptedQuestionFailsWithItsText) {
    StrictPrompter p;
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = p.yesNo(u("Удалить?"), u("Подтвердите"), MsgIcon::Question),
                            "\"Удалить?\" (caption \"Подтвердите\", Да/Нет)");
    EXPECT_FALSE(answer);  // the cautious answer all the same
    p.answer(Yes);
    EXPECT_TRUE(p.yesNo(u("Удалить?"), u("Подтвердите"), MsgIcon::Question));
    EXPECT_EQ(p.texts(), QStringList({u("Удалить?"), u("Удалить?")}));
    EXPECT_EQ(p.unscripted(), 1);
}

// A box with only "ОК" tells the clerk something: a test that did not expect it fails too.
TEST(StrictDoubles, AnUnscriptedMessageFailsWithItsText) {
    StrictPrompter p;
    EXPECT_NONFATAL_FAILURE(p.message(u("Готово"), u("Успех"), MsgIcon::Information),
                            "a message nobody scripted: \"Готово\" (caption \"Успех\", ОК)");
    p.answer(Ok);
    p.message(u("Готово"), u("Успех"), MsgIcon::Information);
    EXPECT_EQ(p.texts(), QStringList({u("Готово"), u("Готово")}));
    EXPECT_EQ(p.unscripted(), 1);
}

TEST(StrictDoubles, AnUnscriptedWindowFailsWithItsNameAndTitle) {
    ScriptedModalRunner modal;
    makeStrict(modal);
    QDialog d;
    d.setObjectName("TForm3");
    d.setWindowTitle(u("Сумма"));
    EXPECT_NONFATAL_FAILURE(modal.exec(d), "TForm3 \"Сумма\"");
    EXPECT_FALSE(d.isVisible());
}

TEST(StrictDoubles, WhatWasScriptedAndNeverUsedFailsAtTheEnd) {
    ScriptedPrompter p;
    p.answer(Ok);
    EXPECT_NONFATAL_FAILURE(expectAllUsed(p), "scripted answers never asked for");
    p.clear();  // forgets the boxes shown, not the answers queued
    EXPECT_EQ(p.pendingAnswers(), 1);
    EXPECT_EQ(p.ask(u("Заменить?"), u("Внимание"), MsgIcon::Warning, Ok | Cancel), Ok);
    expectAllUsed(p);

    ScriptedModalRunner modal;
    modal.then([](QDialog&) {});
    EXPECT_NONFATAL_FAILURE(expectAllUsed(modal), "window scripts for windows never shown");
    QDialog d;
    modal.exec(d);
    expectAllUsed(modal);
}
