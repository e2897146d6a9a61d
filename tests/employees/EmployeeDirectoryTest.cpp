/*
 * Drives the employee card and its grid through the running program: adding, changing, deleting,
 * sorting and the warnings on the way. Each test gets a freshly started program, fills the edits
 * or writes rows straight into the table, presses real buttons, then compares the stored columns,
 * the card, the buttons and the recorded prompts. Answers to prompts have to be queued before the
 * click that raises them. The card is in one of two states, browsing or changing, told apart by
 * which buttons are shown, and most tests end by checking that it is back to browsing and empty.
 */
#include "platform/Text.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages.

using namespace zorvik;
using namespace zorvik::test;

namespace {

class EmployeeDirectory : public ::testing::Test {
public:
    void SetUp() override { fx.start(); }

    QLineEdit* edit(const char* name) { return fx.find<QLineEdit>(name); }
    QPushButton* btn(const char* name) { return fx.find<QPushButton>(name); }
    // The note is the only field with a default, as it is the only one an employee may lack. It is
    // written even when empty, so text left from an earlier fill cannot slip into the next
    // employee.
    void fill(const char* surname, const char* name, const char* patronymic, const char* account,
              const char* note = "") {
        edit("Edit1")->setText(u(surname));
        edit("Edit2")->setText(u(name));
        edit("Edit3")->setText(u(patronymic));
        edit("Edit4")->setText(u(account));
        edit("Edit8")->setText(u(note));
    }
    // The order is surname, name, patronymic, account, note; the expected lists below depend on
    // it.
    QStringList card() {
        QStringList out;
        for (const char* n : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit8"}) out << edit(n)->text();
        return out;
    }
    void expectBrowsing() {
        EXPECT_FALSE(btn("BitBtn6")->isVisible());
        EXPECT_FALSE(btn("BitBtn8")->isVisible());
        EXPECT_TRUE(btn("BitBtn7")->isVisible());
        EXPECT_TRUE(btn("BitBtn2")->isEnabled());
    }
    void expectChanging() {
        EXPECT_TRUE(btn("BitBtn6")->isVisible());
        EXPECT_TRUE(btn("BitBtn8")->isVisible());
        EXPECT_FALSE(btn("BitBtn7")->isVisible());
        EXPECT_FALSE(btn("BitBtn2")->isEnabled());
        // Cancel takes the exact place of the add button, which works only because the two are
        // never shown together.
        EXPECT_EQ(btn("BitBtn8")->pos(), btn("BitBtn7")->pos());
    }
    // Rows count from 0 here, while MoveTo counts from 1. The click goes to the viewport because
    // visualRect gives its coordinates relative to that, not to the whole grid.
    void clickRow(TRxDBGrid* grid, int row) {
        QModelIndex idx = grid->model()->index(row, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    }

    ProgramFixture fx;
};

TEST_F(EmployeeDirectory, AddsWithoutANoteAndClearsTheCard) {
    fill("Петров", "Пётр", "Петрович", "40817810000000000001");
    btn("BitBtn7")->click();
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    ASSERT_EQ(fx.f1().BookName().RecordCount(), 1);
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Петров")});
    EXPECT_EQ(fx.employeeColumn("Имя"), QStringList{u("Пётр")});
    EXPECT_EQ(fx.employeeColumn("Отчество"), QStringList{u("Петрович")});
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList{u("40817810000000000001")});
    // QString() compares equal to an empty text, so this accepts a note stored either as missing
    // or as empty.
    EXPECT_EQ(fx.employeeColumn("Примечание"), QStringList{QString()});
    EXPECT_EQ(card(), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(fx.find<QLabel>("Label15")->text(), "1");
    EXPECT_EQ(fx.f1().focusWidget(), fx.f1().RxDBGrid1);
}

TEST_F(EmployeeDirectory, MapsTheNoteAndTheAccountToTheirOwnColumns) {
    fill("Петров", "Пётр", "Петрович", "40817810000000000001", "карточка");
    btn("BitBtn7")->click();
    EXPECT_EQ(fx.employeeColumn("Примечание"), QStringList{u("карточка")});
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList{u("40817810000000000001")});
}

TEST_F(EmployeeDirectory, RefusesAnEmployeeWithARequiredFieldEmpty) {
    const char* required[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (const char* empty : required) {
        // Records pile up across the loop, so without this the size check of 1 would fail on the
        // second field.
        fx.prompter().clear();
        fill("Петров", "Пётр", "Петрович", "40817810000000000001", "карточка");
        edit(empty)->clear();
        fx.prompter().answer(Ok);
        btn("BitBtn7")->click();
        ASSERT_EQ(fx.prompter().records().size(), 1) << empty;
        const PromptRecord& r = fx.prompter().records()[0];
        EXPECT_EQ(r.text, u("Заполнены не все необходимые данные сотрудника"));
        EXPECT_EQ(r.caption, u("Предупреждение"));
        EXPECT_EQ(r.icon, MsgIcon::Warning);
        EXPECT_EQ(r.buttons, int(Ok));
        // Stays 0 through all four rounds, since no refusal may leave a half-made row behind.
        EXPECT_EQ(fx.f1().BookName().RecordCount(), 0) << empty;
        EXPECT_EQ(edit("Edit8")->text(), u("карточка")) << "the card stays filled in";
    }
}

TEST_F(EmployeeDirectory, ListsEmployeesBySurname) {
    // Entered in reverse order, so the expected list can come only from sorting, not from the
    // order of adding.
    fill("Яковлев", "Яков", "Яковлевич", "1");
    btn("BitBtn7")->click();
    fill("Абрамов", "Абрам", "Абрамович", "2");
    btn("BitBtn7")->click();
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Абрамов"), u("Яковлев")}));
    EXPECT_EQ(fx.f1().RxDBGrid1->model()->index(0, 1).data().toString(), u("Абрамов"));
    EXPECT_EQ(fx.find<QLabel>("Label15")->text(), "2");
}

TEST_F(EmployeeDirectory, ChangesAnEmployeeAndSortsAgain) {
    fx.addEmployee(u("Абрамов"), u("Абрам"), u("Абрамович"), "1", u("книжка"));
    fx.addEmployee(u("Борисов"), u("Борис"), u("Борисович"), "2");
    // Sorting first makes the position predictable: record 1 is then the surname that begins with
    // А.
    fx.f1().SortBoth();
    fx.f1().BookName().MoveTo(1);
    btn("BitBtn2")->click();
    EXPECT_EQ(card(), QStringList({u("Абрамов"), u("Абрам"), u("Абрамович"), "1", u("книжка")}));
    expectChanging();
    edit("Edit1")->setText(u("Воробьёв"));
    edit("Edit4")->setText("11");
    edit("Edit8")->clear();
    btn("BitBtn6")->click();
    // The new surname begins with В and so moves behind the one with Б: the changed row goes from
    // first to second. That is why the account and the note are also looked up in second place.
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Борисов"), u("Воробьёв")}));
    EXPECT_EQ(fx.employeeColumn("Номер счёта"), QStringList({"2", "11"}));
    EXPECT_EQ(fx.employeeColumn("Примечание")[1], QString());
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 2);
    EXPECT_EQ(card(), QStringList({"", "", "", "", ""}));
    expectBrowsing();
}

// A stored empty text and a value never set are different things to the card. The surname, set to
// an empty text, shows as "0"; the name, patronymic and note, never set, show as nothing.
TEST_F(EmployeeDirectory, ShowsEmptyNameTextsAsZeroAndMissingOnesAsNothing) {
    TTableView& b = fx.f1().BookName();
    b.Insert();
    b.SetValue(u("Фамилия"), QString(""));  // an empty text
    b.SetValue(u("Номер счёта"), u("5"));   // "Имя", "Отчество", "Примечание" missing
    b.Post();
    btn("BitBtn2")->click();
    EXPECT_EQ(card(), QStringList({"0", "", "", "5", ""}));
}

// A QLineEdit cuts text to its maxLength, so with the usual limit of 30 this name of 40 letters
// would lose 10 on loading, and saving would store the cut form. The limit therefore has to be
// lifted for the change and put back afterwards.
TEST_F(EmployeeDirectory, ChangingKeepsALongImportedNameWhole) {
    const QString longName = QString(u("Ш")).repeated(40);
    fx.addEmployee(longName, u("Иван"), u("Иванович"), "1");
    btn("BitBtn2")->click();
    EXPECT_EQ(edit("Edit1")->text(), longName);
    btn("BitBtn6")->click();
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{longName});
    EXPECT_EQ(edit("Edit1")->maxLength(), 30) << "a new employee is limited again";
}

// Leaving a change by any of these routes must drop the typed surname, and a click on the row
// being changed counts as leaving too. The lambdas capture nothing and get the fixture as an
// argument.
TEST_F(EmployeeDirectory, EveryWayOutOfAChangeLeavesTheEmployeeAsItWas) {
    struct Case {
        const char* name;
        std::function<void(EmployeeDirectory&)> leave;
    };
    const Case cases[] = {
        {"Отменить изменения", [](EmployeeDirectory& t) { t.btn("BitBtn8")->click(); }},
        {"click on another row", [](EmployeeDirectory& t) { t.clickRow(t.fx.f1().RxDBGrid1, 1); }},
        {"click on the same row", [](EmployeeDirectory& t) { t.clickRow(t.fx.f1().RxDBGrid1, 0); }},
        {"arrow key to another row",
         [](EmployeeDirectory& t) { QTest::keyClick(t.fx.f1().RxDBGrid1, Qt::Key_Down); }},
        {"switching tabs", [](EmployeeDirectory& t) { t.fx.f1().PageControl1->setCurrentIndex(1); }},
    };
    for (const Case& c : cases) {
        fx.restart();
        TTableView& b = fx.f1().BookName();
        // Rows are added only if the restarted program shows none, so every case begins with the
        // same two employees and never with duplicates.
        if (b.RecordCount() == 0) {
            fx.addEmployee(u("Абрамов"), u("Абрам"), u("Абрамович"), "1");
            fx.addEmployee(u("Борисов"), u("Борис"), u("Борисович"), "2");
            fx.f1().SortBoth();
        }
        // The last case leaves another tab open; the card and grid are used on this one.
        fx.f1().PageControl1->setCurrentIndex(0);
        b.MoveTo(1);
        btn("BitBtn2")->click();
        edit("Edit1")->setText(u("Изменённый"));
        c.leave(*this);
        EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Абрамов"), u("Борисов")})) << c.name;
        EXPECT_EQ(card(), QStringList({"", "", "", "", ""})) << c.name;
        // isVisibleTo ignores whether the tab itself is showing. After the switch of tabs plain
        // isVisible would be false for every button here, and the check on BitBtn7 would fail.
        EXPECT_FALSE(btn("BitBtn6")->isVisibleTo(fx.f1().TabSheet1)) << c.name;
        EXPECT_FALSE(btn("BitBtn8")->isVisibleTo(fx.f1().TabSheet1)) << c.name;
        EXPECT_TRUE(btn("BitBtn7")->isVisibleTo(fx.f1().TabSheet1)) << c.name;
        EXPECT_TRUE(btn("BitBtn2")->isEnabled()) << c.name;
        // Saving now changes nobody.
        btn("BitBtn6")->click();
        // click() also acts on a hidden button, so this shows that the abandoned change is not
        // still waiting to be saved.
        EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList({u("Абрамов"), u("Борисов")})) << c.name;
    }
}

TEST_F(EmployeeDirectory, RefusesToChangeOrDeleteInAnEmptyDirectory) {
    // One answer for each of the two refusals below.
    fx.prompter().answer(Ok);
    fx.prompter().answer(Ok);
    btn("BitBtn2")->click();
    btn("BitBtn1")->click();
    ASSERT_EQ(fx.prompter().records().size(), 2);
    EXPECT_EQ(fx.prompter().records()[0].text, u("Нечего менять"));
    EXPECT_EQ(fx.prompter().records()[1].text, u("Нечего удалять"));
    for (const PromptRecord& r : fx.prompter().records()) {
        EXPECT_EQ(r.caption, u("Ошибка"));
        EXPECT_EQ(r.icon, MsgIcon::Warning);
        EXPECT_EQ(r.buttons, int(Ok));
    }
    expectBrowsing();
}

TEST_F(EmployeeDirectory, DeletesTheCurrentEmployeeOnYes) {
    fx.addEmployee(u("Абрамов"), u("Абрам"), u("Абрамович"), "1");
    fx.addEmployee(u("Борисов"), u("Борис"), u("Борисович"), "2");
    fx.addPayroll(u("Абрамов"), u("Абрам"), u("Абрамович"), 100, "1");
    fx.f1().SortBoth();
    fx.f1().BookName().MoveTo(1);
    // The deletion starts in the middle of a change on purpose: it must also end the change, which
    // the empty card and expectBrowsing confirm.
    btn("BitBtn2")->click();
    fx.prompter().answer(Yes);
    btn("BitBtn1")->click();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.text, u("Действительно хотите удалить сотрудника?"));
    EXPECT_EQ(r.caption, u("Подтвердите удаление"));
    EXPECT_EQ(r.icon, MsgIcon::Question);
    EXPECT_EQ(r.buttons, Yes | No);
    EXPECT_EQ(fx.employeeColumn("Фамилия"), QStringList{u("Борисов")});
    EXPECT_EQ(fx.find<QLabel>("Label15")->text(), "1");
    EXPECT_EQ(card(), QStringList({"", "", "", "", ""}));
    expectBrowsing();
    // The payroll entry carries the same name and account as the deleted employee, yet deletion
    // does not reach across to it.
    EXPECT_EQ(fx.f1().Zarplata().RecordCount(), 1) << "the payroll list keeps its entries";
    EXPECT_EQ(fx.f1().focusWidget(), edit("Edit1"));
}

TEST_F(EmployeeDirectory, NoOnDeleteStillRefreshesTheCountAndFocusesTheSurname) {
    fx.addEmployee(u("Абрамов"), u("Абрам"), u("Абрамович"), "1");  // Label15 not told yet
    // addEmployee writes the row without touching the label, so 1 row stands against a shown "0".
    // The label can reach "1" below only if the delete button recounts even after "Нет".
    ASSERT_EQ(fx.find<QLabel>("Label15")->text(), "0");
    fx.prompter().answer(No);
    btn("BitBtn1")->click();
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 1);
    EXPECT_EQ(fx.find<QLabel>("Label15")->text(), "1");
    EXPECT_EQ(fx.f1().focusWidget(), edit("Edit1"));
}

TEST_F(EmployeeDirectory, MenuItemsPressTheirButtons) {
    fx.addEmployee(u("Абрамов"), u("Абрам"), u("Абрамович"), "1");
    fx.f1().N3->trigger();
    expectChanging();
    EXPECT_EQ(edit("Edit1")->text(), u("Абрамов"));
    fx.f1().N3->trigger();  // "Изменить" is disabled while changing: nothing happens
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    fx.prompter().answer(Yes);
    // Deleting stays possible while a change is open, unlike starting a second change.
    fx.f1().N4->trigger();
    EXPECT_EQ(fx.f1().BookName().RecordCount(), 0);
    expectBrowsing();
}

TEST_F(EmployeeDirectory, CardHasItsLimitsAndHints) {
    for (const char* n : {"Edit1", "Edit2", "Edit3", "Edit4"}) EXPECT_EQ(edit(n)->maxLength(), 30) << n;
    EXPECT_EQ(edit("Edit8")->maxLength(), 50);
    const char* hints[][2] = {
        {"Label12", "Примечание можно использовать, как памятку (пр. у человека два счёта:"},
        {"Label7", "книжка и карточка), можно создать двух человек с одинаковым именем,"},
        {"Label13", "но разными счетами, и для себя подписать в примечании карточка или сбер."},
        {"Label16", "книжка. Поле не обязательное для заполнения."},
    };
    // The four labels read on from one another as a single hint, so a change to one text has to
    // fit its neighbours.
    for (auto& h : hints) EXPECT_EQ(fx.find<QLabel>(h[0])->text(), u(h[1]));
}

}  // namespace
