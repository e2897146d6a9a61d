// Every window is reachable by keyboard in reading order, and a screen reader finds a name on
// every control it shows.
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "widgets/TRxDBGrid.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zorvik;
using namespace zorvik::test;

namespace {

QString nameOf(QWidget* w) {
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

bool takesTab(QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled(); }

// Controls the Tab key stops at. A control that hands its focus to a part (a tab widget to its
// tab bar) counts as that part; a composite control (a field with a button inside) counts once.
QList<QWidget*> tabStops(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!takesTab(w) || w->window() != window || w->focusProxy()) continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (takesTab(p) && !p->focusProxy()) inner = true;
        if (!inner) out << w;
    }
    return out;
}

QRect rectIn(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// A unit of reading: one control, or a group box with the controls that lie inside its frame.
struct Unit {
    QRect rect;
    QWidget* control = nullptr;
    QList<Unit> members;
};

bool sameLine(const QRect& a, const QRect& b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 >= std::min(a.height(), b.height());
}

// Reading order: lines from the top (units whose heights overlap by half share a line), each
// line from the left; inside a group box the same.
QList<QWidget*> readingOrder(QList<Unit> units) {
    std::sort(units.begin(), units.end(),
              [](const Unit& a, const Unit& b) { return a.rect.top() < b.rect.top(); });
    QList<QList<Unit>> lines;
    for (const Unit& u : units) {
        bool placed = false;
        if (!lines.isEmpty())
            for (const Unit& o : lines.last())
                if (sameLine(o.rect, u.rect)) placed = true;
        if (placed)
            lines.last() << u;
        else
            lines.append({u});
    }
    QList<QWidget*> out;
    for (QList<Unit>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Unit& a, const Unit& b) {
            return a.rect.left() != b.rect.left() ? a.rect.left() < b.rect.left()
                                                  : a.rect.top() < b.rect.top();
        });
        for (const Unit& u : line) {
            if (u.control)
                out << u.control;
            else
                out << readingOrder(u.members);
        }
    }
    return out;
}

QList<QWidget*> expectedOrder(QWidget* window) {
    QList<QGroupBox*> boxes;
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isVisible() && g->window() == window) boxes << g;
    QList<Unit> top;
    QMap<QGroupBox*, Unit> blocks;
    for (QWidget* w : tabStops(window)) {
        const QRect r = rectIn(w, window);
        QGroupBox* box = nullptr;
        for (QGroupBox* g : boxes)
            if (rectIn(g, window).contains(r.center()) &&
                (!box || rectIn(box, window).contains(rectIn(g, window))))
                box = g;
        if (box) {
            blocks[box].rect = rectIn(box, window);
            blocks[box].members << Unit{r, w, {}};
        } else {
            top << Unit{r, w, {}};
        }
    }
    for (const Unit& b : blocks) top << b;
    return readingOrder(top);
}

// Walks Tab from the first control until the focus comes back to it.
QList<QWidget*> walkTab(QWidget* window, QWidget* first) {
    QList<QWidget*> stops = tabStops(window);
    auto stopOf = [&](QWidget* f) -> QWidget* {
        for (QWidget* w = f; w; w = w->parentWidget())
            if (stops.contains(w)) return w;
        return f;
    };
    QList<QWidget*> seen;
    first->setFocus(Qt::TabFocusReason);
    QWidget* f = stopOf(QApplication::focusWidget());
    for (int i = 0; f && i <= stops.size() + 2; ++i) {
        if (!seen.isEmpty() && f == seen.first()) break;
        seen << f;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        f = stopOf(QApplication::focusWidget());
    }
    return seen;
}

QStringList names(const QList<QWidget*>& ws) {
    QStringList out;
    for (QWidget* w : ws) out << nameOf(w);
    return out;
}

void show(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Every window the program made, the main window first.
QList<QWidget*> windows(ProgramFixture& fx) {
    QList<QWidget*> out{&fx.f1()};
    for (QDialog* d : fx.f1().findChildren<QDialog*>())
        if (d->isWindow() && d->parentWidget() == &fx.f1()) out << d;
    return out;
}

}  // namespace

TEST(Reachable, TabGoesInReadingOrderInEveryWindow) {
    ProgramFixture fx;
    fx.start();
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    for (QWidget* w : windows(fx)) {
        QList<std::function<void()>> states{[] {}};
        if (w == &fx.f1())
            states = {[&] { fx.f1().PageControl1->setCurrentIndex(0); },
                      [&] { fx.f1().BitBtn2->click(); },  // changing an employee: other buttons
                      [&] {
                          fx.f1().BitBtn8->click();
                          fx.f1().PageControl1->setCurrentIndex(1);
                      }};
        for (const auto& state : states) {
            show(w);
            state();
            QApplication::processEvents();
            QList<QWidget*> expected = expectedOrder(w);
            // The payment order window passes from the number straight to "ОК", over the date
            // and the kind of credit, as documented; Shift+Tab and the mouse still reach them.
            if (w->objectName() == "TForm9")
                expected.removeIf([](QWidget* x) {
                    return x->objectName() == "MaskEdit1" || x->objectName() == "ComboBox1";
                });
            ASSERT_FALSE(expected.isEmpty()) << nameOf(w).toStdString();
            const QString walked = names(walkTab(w, expected.first())).join(' ');
            if (qEnvironmentVariableIsSet("ZORVIK_PRINT_TAB"))
                printf("%s: %s\n", qPrintable(nameOf(w)), qPrintable(walked));
            EXPECT_EQ(walked.toStdString(), names(expected).join(' ').toStdString())
                << nameOf(w).toStdString() << "\n walked:   " << walked.toStdString()
                << "\n expected: " << names(expected).join(' ').toStdString();
        }
        if (w != &fx.f1()) w->hide();
    }
}

TEST(Reachable, EveryVisibleControlHasANameForScreenReaders) {
    ProgramFixture fx;
    fx.start();
    for (QWidget* window : windows(fx)) {
        for (int tab = 0; tab < (window == &fx.f1() ? 2 : 1); ++tab) {
            show(window);
            if (window == &fx.f1()) fx.f1().PageControl1->setCurrentIndex(tab);
            QApplication::processEvents();
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->window() != window) continue;
                // A label that shows nothing yet (the amount window's name before it is set)
                // has nothing to read.
                auto* label = qobject_cast<QLabel*>(w);
                const bool control =
                    takesTab(w) ||
                    (label && (!label->text().isEmpty() || w->inherits("zorvik::TValueLabel")));
                if (!control) continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                ASSERT_NE(a, nullptr) << nameOf(w).toStdString();
                EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                    << nameOf(window).toStdString() << ": " << nameOf(w).toStdString() << " ("
                    << w->metaObject()->className() << ") has no name";
                // A grid announces its column titles.
                if (auto* view = qobject_cast<QAbstractItemView*>(w);
                    view && a->tableInterface() && view->model()) {
                    for (int c = 0; c < view->model()->columnCount(); ++c) {
                        const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
                        EXPECT_EQ(a->tableInterface()->columnDescription(c), title)
                            << nameOf(w).toStdString();
                    }
                }
            }
        }
        if (window != &fx.f1()) window->hide();
    }
}

TEST(Reachable, ValueLabelsSayWhatTheyAreAndTheirValue) {
    ProgramFixture fx;
    fx.start();
    fx.addEmployee(u("Петров"), u("Пётр"), u("Петрович"), "40817810000000000001");
    fx.addEmployee(u("Сидоров"), u("Сидор"), u("Сидорович"), "40817810000000000002");
    fx.addPayroll(u("Петров"), u("Пётр"), u("Петрович"), 1500.5, "40817810000000000001");
    TForm1& f = fx.f1();
    f.UpdateEmployeeCount();
    f.UpdatePayrollCount();
    f.RecomputeTotal();
    auto spoken = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(spoken(f.Label15), u("Сотрудников: 2"));
    EXPECT_EQ(spoken(f.Label23), u("Сотрудников в списке: 1"));
    EXPECT_EQ(spoken(f.Label19), u("Итого: 1500,50 руб."));
    EXPECT_EQ(spoken(f.Label8), u("Номер списка: 1"));
    EXPECT_TRUE(spoken(f.Panel1).startsWith(u("Сегодня: ")));
    EXPECT_TRUE(spoken(f.RxClock1).startsWith(u("Текущее время: ")));
    // The name follows the value.
    f.ShowEmptyPayroll();
    EXPECT_EQ(spoken(f.Label19), u("Итого: 0,00 руб."));
    EXPECT_EQ(spoken(f.Label23), u("Сотрудников в списке: 0"));
}
