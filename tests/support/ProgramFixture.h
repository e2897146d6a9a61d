#pragma once
// The whole program on a temporary folder with scripted platform services.
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/Platform.h"
#include "program/Program.h"
#include "support/QtPrint.h"
#include "support/StrictDoubles.h"
#include "support/TestFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace zorvik::test {

class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();

    // Creates the program (windows, create step). With show, also shows the main window, which
    // runs the show and activate steps.
    void start(bool show = true);
    // Closes the main window (widths are written) and destroys the program.
    void stop();
    void restart(bool show = true) {
        stop();
        start(show);
    }

    TestFolder folder;
    StrictPlatform sp;  // checked when the fixture goes, after the program
    ScriptedPrompter& prompter() { return sp.prompter; }
    ScriptedModalRunner& modal() { return sp.modal; }
    FixedClock& clock() { return sp.clock; }
    Program& program() { return *program_; }
    TForm1& f1() { return program_->form1(); }
    TForm2& f2() { return program_->form2(); }

    template <class T>
    T* find(const char* name) {
        T* w = f1().findChild<T*>(QString::fromUtf8(name));
        if (!w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if ((w = top->findChild<T*>(QString::fromUtf8(name)))) break;
        }
        EXPECT_NE(w, nullptr) << "no control " << name;
        return w;
    }

    // Rows of the employee directory / payroll: adds straight to the tables.
    void addEmployee(const QString& surname, const QString& name, const QString& patronymic,
                     const QString& account, const QString& note = {});
    void addPayroll(const QString& surname, const QString& name, const QString& patronymic, double amount,
                    const QString& account);
    QStringList payrollColumn(const char* field);
    QStringList employeeColumn(const char* field);

private:
    std::unique_ptr<Program> program_;
};

}  // namespace zorvik::test
