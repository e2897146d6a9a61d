/*
 * Drives the amount window (TForm3) as a clerk would and checks its texts, the main form's
 * AmountResult and the stored payroll rows. A script is queued with fx.modal().then first, and
 * only then is BitBtn14, Button13 or N2 fired, because firing it opens the window and the script
 * runs while it is up. Scripts write what they saw into captured locals, which are compared once
 * the click has returned. The last test does without scripts and shows the window through
 * QtModalRunner, so that a real event loop has to end.
 */
#include "PayrollSupport.h"
#include "platform/ModalRunner.h"

#include <QTimer>
#include <QWindow>

using namespace zorvik;
using namespace zorvik::test;

namespace {

using AmountWindow = PayrollTab;

// Finds the window as a child of the main form, whether it is showing or not. The pointer is
// dereferenced at once, so the form must already own a child named TForm3.
TForm3& theWindow(ProgramFixture& fx) { return *fx.f1().findChild<TForm3*>("TForm3"); }

TEST_F(AmountWindow, HasItsCaptionAndTitle) {
    TForm3& f = theWindow(fx);
    EXPECT_EQ(f.windowTitle(), u("Сумма"));
    EXPECT_EQ(f.Label1->text(), u("Введите сумму заработной платы"));
    EXPECT_EQ(f.Button1->text(), u("ОК"));
    // Two buttons carry the same text: Button1 accepts an added amount and Button3 a changed one.
    // SkipIsShownOnlyWhenAddingAll checks that one of them is visible at a time.
    EXPECT_EQ(f.Button3->text(), u("ОК"));
    EXPECT_EQ(f.Button4->text(), u("Пропустить"));
    EXPECT_EQ(f.Button2->text(), u("Отмена"));
    EXPECT_EQ(f.RxCalcEdit1->accessibleName(), u("Введите сумму заработной платы"));
}

TEST_F(AmountWindow, EnterMovesToOkAndASecondEnterAccepts) {
    employees({u("Антонов")});
    QStringList focus;
    fx.modal().then([&](QDialog& d) {
        TForm3& f = form3(d);
        QTest::keyClicks(f.RxCalcEdit1, "1500.456");  // a point types as the comma
        // Focus is noted before and after the first Enter, which gives the pair RxCalcEdit1,
        // Button1 compared below.
        focus << d.focusWidget()->objectName();
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        focus << d.focusWidget()->objectName();
        EXPECT_TRUE(d.isVisible()) << "the first Enter only moves the focus";
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(f.RxCalcEdit1->text(), "1500.46") << "the amount is normalised";
    });
    fx.find<QPushButton>("BitBtn14")->click();
    EXPECT_EQ(focus, QStringList({"RxCalcEdit1", "Button1"}));
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"1500.46"});
    EXPECT_EQ(fx.f1().AmountResult, AmountAnswer::Accepted);
}

TEST_F(AmountWindow, RefusesAZeroAmount) {
    employees({u("Антонов")});
    // "0,001" is not zero as typed, yet it is refused: an amount that rounds to 0,00 counts as
    // zero. The empty text and a lone comma are refused in the same way.
    const char* zeros[] = {"", "0", "0,00", "0,001", ","};
    for (const char* z : zeros) {
        fx.prompter().clear();
        bool stayedOpen = false;
        fx.modal().then([&](QDialog& d) {
            TForm3& f = form3(d);
            QTest::keyClicks(f.RxCalcEdit1, z);
            // The answer has to be waiting before the click, since the click itself raises the
            // message.
            fx.prompter().answer(Ok);
            f.Button1->click();
            stayedOpen = d.isVisible();
            EXPECT_EQ(d.focusWidget(), f.RxCalcEdit1) << "back to the amount for typing";
            // A refused amount leaves the window open, so the script has to cancel it to end the
            // round.
            f.Button2->click();
        });
        book().MoveTo(1);
        fx.find<QPushButton>("BitBtn14")->click();
        EXPECT_TRUE(stayedOpen) << z;
        // ASSERT rather than EXPECT, because records()[0] is read next. The count covers this
        // round alone, as the prompter was cleared at its start.
        ASSERT_EQ(fx.prompter().records().size(), 1) << z;
        const PromptRecord& r = fx.prompter().records()[0];
        EXPECT_EQ(r.text, u("Сумма не может быть = 0!"));
        EXPECT_EQ(r.caption, u("Внимание"));
        EXPECT_EQ(r.icon, MsgIcon::None);
        EXPECT_EQ(r.buttons, int(Ok));
        EXPECT_EQ(pay().RecordCount(), 0) << z;
    }
}

TEST_F(AmountWindow, RefusesAZeroAmountWhenChangingToo) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 100, "1");
    fx.modal().then([this](QDialog& d) {
        TForm3& f = form3(d);
        f.RxCalcEdit1->clear();
        fx.prompter().answer(Ok);
        f.Button3->click();
        // The script ends without giving an accepted answer, so the entry must still hold its 100.
        EXPECT_TRUE(d.isVisible());
    });
    fx.f1().N2->trigger();
    EXPECT_EQ(fx.prompter().texts(), QStringList{u("Сумма не может быть = 0!")});
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"100"});
}

TEST_F(AmountWindow, NormalisesToTheShortestRoundedText) {
    struct Case {
        const char* typed;
        const char* text;
        // The window's text and the stored value are checked apart. Both use a point and drop
        // trailing zeros, so "1500,10" becomes "1500.1".
        const char* stored;
    };
    const Case cases[] = {
        {"1500,456", "1500.46", "1500.46"},
        {"1500,10", "1500.1", "1500.1"},
        {"1500,005", "1500", "1500"},    // half to even
        {"-250,5", "-250.5", "-250.5"},  // negative amounts are taken as they are
    };
    employees({u("Антонов")});
    for (const Case& c : cases) {
        // The same employee is added in each round. An entry left from the last one would raise
        // the duplicate question and put a second value in the column.
        fx.f1().store().DeleteAllPayroll();
        QString text;
        fx.modal().then([&](QDialog& d) {
            TForm3& f = form3(d);
            QTest::keyClicks(f.RxCalcEdit1, c.typed);
            f.Button1->click();
            // Read after the answer, when the window has put its rounded text back into the edit.
            text = f.RxCalcEdit1->text();
        });
        fx.find<QPushButton>("BitBtn14")->click();
        EXPECT_EQ(text, c.text) << c.typed;
        EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{c.stored}) << c.typed;
    }
}

TEST_F(AmountWindow, ClosingByTheTitleBarIsCancel) {
    employees({u("Антонов"), u("Борисов")});
    fx.modal().then(typeAndEnter("10"));
    fx.find<QPushButton>("BitBtn14")->click();
    // Starts the second half from Accepted, so that the Cancelled checked below must come from
    // closing the window and is not left over.
    ASSERT_EQ(fx.f1().AmountResult, AmountAnswer::Accepted);
    fx.modal().then([](QDialog& d) {
        QTest::keyClicks(form3(d).RxCalcEdit1, "20");
        d.close();
    });
    fx.find<QPushButton>("BitBtn14")->click();
    EXPECT_EQ(fx.f1().AmountResult, AmountAnswer::Cancelled);
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"10"});
}

TEST_F(AmountWindow, EscapeIsCancelInAddAll) {
    employees({u("Антонов"), u("Борисов")});
    fx.modal().then([](QDialog& d) { QTest::keyClick(form3(d).RxCalcEdit1, Qt::Key_Escape); });
    fx.find<QPushButton>("Button13")->click();
    EXPECT_EQ(fx.modal().shown(), 1);  // a second window would fail on the strict runner
    EXPECT_EQ(pay().RecordCount(), 0);
}

// Answering only hides the window: the next showing reuses its native window and what it
// painted, and a close through the title bar still counts as "Отмена".
TEST_F(AmountWindow, AnAnswerKeepsTheNativeWindowForTheNextShowing) {
    employees({u("Антонов"), u("Борисов"), u("Васильев")});
    QList<const void*> shownIn, leftAfter;
    // Wraps a script so that the native handle is noted before and after it answers. The script is
    // captured by value, as the wrapper runs later, when Button13 is clicked.
    auto answer = [&](ScriptedModalRunner::Script s) {
        return [&, s](QDialog& d) {
            shownIn << d.windowHandle()->handle();
            s(d);
            leftAfter << d.windowHandle()->handle();
        };
    };
    fx.modal().then(answer(typeAndEnter("1")));
    fx.modal().then(answer(press("Button4")));
    fx.modal().then(answer([](QDialog& d) { d.close(); }));
    fx.find<QPushButton>("Button13")->click();
    ASSERT_EQ(shownIn.size(), 3);
    EXPECT_NE(shownIn[0], nullptr);
    EXPECT_EQ(shownIn[1], shownIn[0]);
    EXPECT_EQ(shownIn[2], shownIn[0]);
    // Only the first two answers, accept and skip, are checked for the handle left behind; the
    // third closes through the title bar.
    EXPECT_EQ(leftAfter[0], shownIn[0]);
    EXPECT_EQ(leftAfter[1], shownIn[0]);
    EXPECT_EQ(fx.f1().AmountResult, AmountAnswer::Cancelled);
    EXPECT_EQ(fx.payrollColumn("Фамилия"), QStringList{u("Антонов")});
}

TEST_F(AmountWindow, ShowSelectsTheWholeAmount) {
    fx.addPayroll(u("Антонов"), u("Имя"), u("Отчество"), 1234.5, "1");
    QString selected, focus;
    fx.modal().then([&](QDialog& d) {
        selected = form3(d).RxCalcEdit1->selectedText();
        focus = d.focusWidget()->objectName();
        QTest::keyClicks(form3(d).RxCalcEdit1, "77");  // typing replaces the selection
        QTest::keyClick(d.focusWidget(), Qt::Key_Enter);
        // An existing entry is being changed, so Enter moves on to Button3 and not to Button1.
        EXPECT_EQ(d.focusWidget(), form3(d).Button3);
        QTest::keyClick(d.focusWidget(), Qt::Key_Enter);
    });
    fx.f1().N2->trigger();
    EXPECT_EQ(selected, u("1234,5"));
    EXPECT_EQ(focus, "RxCalcEdit1");
    EXPECT_EQ(fx.payrollColumn("Сумма"), QStringList{"77"});
    EXPECT_EQ(fx.find<QLabel>("Label19")->text(), u("77,00 руб."));
}

TEST_F(AmountWindow, SkipIsShownOnlyWhenAddingAll) {
    employees({u("Антонов"), u("Борисов")});
    // Gives N2 an entry to change; without one no window would open.
    fx.addPayroll(u("Яковлев"), u("Имя"), u("Отчество"), 5, "1");
    QList<Seen> seen;
    fx.modal().then(press("Button2", &seen));  // single add
    fx.find<QPushButton>("BitBtn14")->click();
    fx.modal().then(press("Button2", &seen));  // change
    fx.f1().N2->trigger();
    fx.modal().then(press("Button4", &seen));  // add all
    fx.modal().then(press("Button2", &seen));
    // Back to the first of two employees, so that the run asks twice: the first is skipped and the
    // second cancelled.
    book().MoveTo(1);
    fx.find<QPushButton>("Button13")->click();
    fx.modal().then(press("Button2", &seen));  // single add after add all
    fx.find<QPushButton>("BitBtn14")->click();
    fx.modal().then(press("Button2", &seen));  // change after add all
    fx.f1().N2->trigger();
    ASSERT_EQ(seen.size(), 6);
    // In the order of showing: single add, change, two windows of add all, single add, change. The
    // last two repeat the first two to show that add all leaves no skip button behind.
    const bool skip[] = {false, false, true, true, false, false};
    const bool ok[] = {true, false, true, true, true, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].skip, skip[i]) << i;
        EXPECT_EQ(seen[i].ok, ok[i]) << i;
        EXPECT_EQ(seen[i].changeOk, !ok[i]) << i;
        EXPECT_TRUE(seen[i].cancel) << i;
    }
    EXPECT_EQ(pay().RecordCount(), 1);
}

// Shown by the real modal loop, every way of answering ends the loop with the answer: asked
// through exec, or through ask while kept (the window stays up for the next question, and is
// not shown anew for it) or not.
TEST_F(AmountWindow, EveryAnswerEndsTheRealModalLoop) {
    TForm3& f = theWindow(fx);
    struct Case {
        const char* how;
        QPushButton* button;  // none: closed through the title bar
        int result;
        AmountAnswer answer;
    } cases[] = {
        {"ОК", f.Button1, QDialog::Accepted, AmountAnswer::Accepted},
        {"Пропустить", f.Button4, QDialog::Accepted, AmountAnswer::Skipped},
        {"Отмена", f.Button2, QDialog::Rejected, AmountAnswer::Cancelled},
        {"title bar", nullptr, QDialog::Rejected, AmountAnswer::Cancelled},
    };
    enum Way { Exec, Ask, AskKept };
    QtModalRunner runner;
    for (Way way : {Exec, Ask, AskKept}) {
        f.setKept(way == AskKept);
        // Counts the show events of one way of asking, over its four questions.
        Events shown(&f, QEvent::Show);
        for (const Case& c : cases) {
            const std::string name = std::string(c.how) + " / " + std::to_string(int(way));
            // Starts from an answer other than the expected one, so a stale value cannot pass.
            fx.f1().AmountResult =
                c.answer == AmountAnswer::Cancelled ? AmountAnswer::Accepted : AmountAnswer::Cancelled;
            // The amount must not be zero, or Button1 would refuse it and the loop would go on.
            f.RxCalcEdit1->setText("1");
            // A zero timer fires once the loop started below is running, so the answer comes from
            // inside it.
            QTimer::singleShot(0, &f, [&] { c.button ? c.button->click() : void(f.close()); });
            // Should the loop not end, this ends it the way Qt itself closes a dialog.
            bool stuck = false;
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, &f, [&] {
                stuck = true;
                // The qualified call runs QDialog's own done and passes by any override in TForm3.
                f.QDialog::done(QDialog::Rejected);
                f.hide();
            });
            guard.start(5000);
            EXPECT_EQ(way == Exec ? runner.exec(f) : runner.ask(f), c.result) << name;
            EXPECT_FALSE(stuck) << name;
            EXPECT_EQ(f.isVisible(), way == AskKept) << name;
            EXPECT_EQ(fx.f1().AmountResult, c.answer) << name;
        }
        // Kept, the window is shown once for all four questions; otherwise once for each.
        EXPECT_EQ(shown.count, way == AskKept ? 1 : 4) << int(way);
        // Ends the keeping, which also takes down the window that the kept round left on screen.
        f.setKept(false);
        EXPECT_FALSE(f.isVisible());
    }
}

}  // namespace
