// The payment order window "Введите данные": the number's filter, Enter, today's date, the kinds
// of credit and their codes, OK and Cancel.
#include "FormingFixture.h"
#include "widgets/TDateEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Needs only a started program: the window is shown on its own, without organization, payroll or
// the forming button. Checks made inside a script see the window while it is open, those after
// show() what it left behind.
class PaymentOrderWindow : public ::testing::Test {
protected:
    FormingFixture fx;
    void SetUp() override { fx.start(); }
    // Shows the window through the program's modal runner and plays the user with script.
    int show(std::function<void(TForm9&)> script) {
        // The script has to be queued before exec, which returns only once the window is closed. A
        // script may leave the window open; the runner then closes it. The cast holds because
        // form9() is the dialog being run.
        fx.modal().then([&](QDialog& d) {
            auto& w = static_cast<TForm9&>(d);
            // Without an active window QApplication::focusWidget() would not report the focused
            // field, and the focus checks in the scripts would fail.
            QApplication::setActiveWindow(&w);  // as the window system does for a new modal window
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            script(w);
        });
        return fx.sp.platform().modal->exec(fx.form9());
    }
};

TEST_F(PaymentOrderWindow, OffersTheSevenKindsAndStoresTheChosenCode) {
    const char* kinds[] = {"01 - заработная плата",
                           "02 - стипендия учащимся",
                           "03 - пенсия социальная",
                           "04 - пенсия НПФ (кроме НПФ Сбербанка)",
                           "05 - пособия и другие выплаты по безработице",
                           "06 - пособия на детей",
                           "07 - прочие выплаты"};
    show([&](TForm9& w) {
        EXPECT_EQ(w.windowTitle(), u("Введите данные"));
        ASSERT_EQ(w.ComboBox1->count(), 7);
        EXPECT_FALSE(w.ComboBox1->isEditable());
        for (int i = 0; i < 7; ++i) EXPECT_EQ(w.ComboBox1->itemText(i), u(kinds[i]));
        EXPECT_EQ(w.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(w.KindCode, "01");
        // Counts down so that each step changes the index; starting with 0, the current one, would
        // change nothing and signal nothing. It also ends on the first kind, from which two
        // presses of Down reach "03".
        for (int i = 6; i >= 0; --i) {
            w.ComboBox1->setCurrentIndex(i);
            EXPECT_EQ(w.KindCode, QString("0%1").arg(i + 1));
        }
        w.ComboBox1->setFocus();
        QTest::keyClick(w.ComboBox1, Qt::Key_Down);  // by keyboard, as a clerk picks it
        QTest::keyClick(w.ComboBox1, Qt::Key_Down);
        EXPECT_EQ(w.KindCode, "03");
    });
    // The code outlives the window, although this showing was closed without OK: the form keeps it
    // until the next showing resets it.
    EXPECT_EQ(fx.form9().KindCode, "03");
}

// The first showing changes the number, the kind and the date and confirms with OK, so the second
// can tell what is reset from what is kept.
TEST_F(PaymentOrderWindow, EveryShowingStartsFromTodayAndTheFirstKind) {
    show([](TForm9& w) {
        EXPECT_EQ(w.Edit11->text(), "1");
        EXPECT_EQ(w.MaskEdit1->shownText(), "05.03.2024");
        w.Edit11->setText("44");
        w.ComboBox1->setCurrentIndex(4);
        w.MaskEdit1->setShownText("01.01.2020");
        w.Button1->click();
    });
    // Moves the program's clock between the showings: the date must be read anew each time, not
    // once when the form is created.
    fx.clock().set(QDateTime(QDate(2031, 12, 9), QTime(23, 59)));
    show([](TForm9& w) {
        EXPECT_EQ(w.MaskEdit1->shownText(), "09.12.2031");
        EXPECT_EQ(w.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(w.KindCode, "01");
        EXPECT_EQ(w.Edit11->text(), "44");  // the number stays as last typed
    });
}

TEST_F(PaymentOrderWindow, TheNumberTakesDigitsTheDecimalSeparatorAndBackspaceOnly) {
    show([](TForm9& w) {
        w.Edit11->clear();
        // The separator comes from the locale, so the test holds for a comma as well as a point.
        // The letter, the minus and the space are dropped while the digits around them stay: with
        // a comma the result is "12,34".
        QTest::keyClicks(w.Edit11, "12a" + QLocale().decimalPoint() + "3-4 ");
        for (const char* s : {"ы", "№", "."}) {
            // Where the point is the locale's own separator it would rightly be accepted, so it is
            // left out of the refused signs.
            if (QLocale().decimalPoint() == u(s)) continue;
            // Built by hand because keyClicks types Latin-1 text, which has no "ы" or "№". The
            // filter is given the event's text, as the unknown key code says nothing.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u(s));
            QApplication::sendEvent(w.Edit11, &press);
        }
        EXPECT_EQ(w.Edit11->text(), "12" + QLocale().decimalPoint() + "34");
        QTest::keyClick(w.Edit11, Qt::Key_Backspace);
        EXPECT_EQ(w.Edit11->text(), "12" + QLocale().decimalPoint() + "3");
    });
}

// The keyboard path is number, OK, confirm: the first key only moves the focus to Button1, past
// MaskEdit1, and Return on the button then accepts. The rounds reuse one form, so the focus must
// also be back in the number at each showing.
TEST_F(PaymentOrderWindow, EnterAndTabFromTheNumberPassOverTheDateToOk) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        // Reset in each round; otherwise the Confirmed left by the first key would hide a failure
        // of the other two.
        fx.f1().Confirmed = OrderAnswer::Cancelled;
        const int result = show([&](TForm9& w) {
            EXPECT_EQ(QApplication::focusWidget(), w.Edit11);
            QTest::keyClick(w.Edit11, key);
            EXPECT_EQ(QApplication::focusWidget(), w.Button1);
            EXPECT_TRUE(w.isVisible());  // Enter in the number does not confirm yet
            QTest::keyClick(w.Button1, Qt::Key_Return);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(fx.f1().Confirmed, OrderAnswer::Confirmed);
    }
}

// The other side of the keyboard path above: the date is passed over when tabbing, but must stay
// reachable by mouse and by shortcut. The focus reason given to setFocus is what tells these
// apart.
TEST_F(PaymentOrderWindow, AClickOrTheLabelsShortcutLeavesTheDateEditable) {
    show([](TForm9& w) {
        QTest::mouseClick(w.MaskEdit1, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(QApplication::focusWidget(), w.MaskEdit1);
        w.Edit11->setFocus();
        w.MaskEdit1->setFocus(Qt::ShortcutFocusReason);  // as Alt+Д on the label "Дата" does
        EXPECT_EQ(QApplication::focusWidget(), w.MaskEdit1);
        // Selecting everything lets the typed digits replace today's date from the first position;
        // the dots are not typed, and OrderDate() still returns them.
        w.MaskEdit1->selectAll();
        QTest::keyClicks(w.MaskEdit1, "31122023");
        EXPECT_EQ(w.OrderDate(), "31.12.2023");
    });
}

TEST_F(PaymentOrderWindow, OkConfirmsAndCancelDoesNot) {
    struct Case {
        const char* what;
        std::function<void(TForm9&)> act;
        OrderAnswer confirmed;
    } cases[] = {
        {"ОК", [](TForm9& w) { w.Button1->click(); }, OrderAnswer::Confirmed},
        {"Отмена", [](TForm9& w) { w.Button2->click(); }, OrderAnswer::Cancelled},
        {"Escape", [](TForm9& w) { QTest::keyClick(&w, Qt::Key_Escape); }, OrderAnswer::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the opposite of the expected answer, so a window that never touched
        // Confirmed would fail in each case.
        fx.f1().Confirmed =
            c.confirmed == OrderAnswer::Confirmed ? OrderAnswer::Cancelled : OrderAnswer::Confirmed;
        show([&](TForm9& w) {
            EXPECT_EQ(w.Button1->text(), u("ОК"));
            EXPECT_EQ(w.Button2->text(), u("Отмена"));
            c.act(w);
            // Checked inside the script, before the runner could close the window, so it is the
            // button or key itself that closed it.
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(fx.f1().Confirmed, c.confirmed);
    }
}

}  // namespace
