#pragma once
// The payroll tab on the whole program, with scripts that play the clerk in the amount window.
#include "payroll/TForm3.h"
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"
#include "widgets/TRxCalcEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace zorvik::test {

// Types any text key by key (QTest::keyClicks knows only ASCII).
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Counts the events of one type a widget gets.
class Events : public QObject {
public:
    Events(QWidget* w, QEvent::Type type) : type_(type) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

struct Paints : Events {
    explicit Paints(QWidget* w) : Events(w, QEvent::Paint) {}
};

inline TForm3& form3(QDialog& d) { return dynamic_cast<TForm3&>(d); }

// What the clerk saw in one showing of the amount window.
struct Seen {
    QString name;
    QString amount;
    bool ok = false, changeOk = false, skip = false, cancel = false;
    QString focus;
};

inline Seen look(QDialog& d) {
    TForm3& f = form3(d);
    Seen s;
    s.name = f.Label2->text();
    s.amount = f.RxCalcEdit1->text();
    s.ok = f.Button1->isVisible();
    s.changeOk = f.Button3->isVisible();
    s.skip = f.Button4->isVisible();
    s.cancel = f.Button2->isVisible();
    s.focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    return s;
}

// Types an amount and presses Enter twice, as a clerk does without the mouse.
inline ScriptedModalRunner::Script typeAndEnter(QString amount, QList<Seen>* seen = nullptr) {
    return [amount, seen](QDialog& d) {
        if (seen) *seen << look(d);
        TForm3& f = form3(d);
        QTest::keyClicks(f.RxCalcEdit1, amount);
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    };
}

inline ScriptedModalRunner::Script press(const char* button, QList<Seen>* seen = nullptr) {
    return [button, seen](QDialog& d) {
        if (seen) *seen << look(d);
        d.findChild<QPushButton*>(button)->click();
    };
}

class PayrollTab : public ::testing::Test {
public:
    void SetUp() override { fx.start(); }

    // Employees "<surname> Имя Отчество" with accounts "<surname>-счёт", sorted, cursor on the first.
    void employees(const QStringList& surnames) {
        for (const QString& s : surnames) fx.addEmployee(s, u("Имя"), u("Отчество"), s + u("-счёт"));
        fx.f1().SortBoth();
        fx.f1().UpdateEmployeeCount();
        fx.f1().BookName().MoveTo(1);
    }
    void showPayrollTab() {
        fx.f1().PageControl1->setCurrentIndex(1);
        QApplication::processEvents();  // the grids get their size
    }
    QString label(const char* name) { return fx.find<QLabel>(name)->text(); }
    TTableView& book() { return fx.f1().BookName(); }
    TTableView& pay() { return fx.f1().Zarplata(); }

    ProgramFixture fx;
};

}  // namespace zorvik::test
