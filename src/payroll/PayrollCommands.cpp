#include "payroll/PayrollCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "payroll/TForm3.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "store/Fields.h"
#include "widgets/TRxCalcEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>
#include <vector>

namespace zorvik {
namespace {

using namespace fields;
constexpr const char* kSort = kSortBySurname;

QString fullName(const TTableView& v) {
    return v.Text(u(kSurname)) + " " + v.Text(u(kName)) + " " + v.Text(u(kPatronymic));
}

// Posts of one command go to the database in one transaction, committed when the command ends
// (or fails: the rows already posted stay, as the clerk saw them added).
class Batch {
public:
    explicit Batch(TTableView& v) : v_(v) { v_.BeginBatch(); }
    ~Batch() {
        if (open_) {
            try {
                v_.EndBatch();
            } catch (...) {}  // the failure in flight is the one reported
        }
    }
    void commit() {
        open_ = false;
        v_.EndBatch();
    }

    // A long run waits for the clerk at every employee. Rows must not sit uncommitted while the
    // program waits for a person, so what was posted since the last commit is committed before
    // each wait; a wait with nothing new posted costs nothing.
    void posted() { dirty_ = true; }
    void beforeWaiting() {
        if (!dirty_) return;
        v_.EndBatch();
        v_.BeginBatch();
        dirty_ = false;
    }

private:
    TTableView& v_;
    bool open_ = true;
    bool dirty_ = false;
};

}  // namespace

// "Добавить всех" asks about one employee after another; the list under the question, its count
// and total are not painted at every question but once, as they stand, when the run ends, however
// it ends. The grid is still told of every row (it holds the list as it stands all along), and a
// duplicate question lets painting go for the rest of the run, so the entries it asks about show.
// Meanwhile each shows a still picture of itself as the run found it: whatever paints the window
// around them (it goes inactive under the amount window) draws the picture, not an empty place,
// and nothing under the picture is painted.
class PaintingHeld {
public:
    explicit PaintingHeld(std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets) {
            if (!w->updatesEnabled()) continue;
            QLabel* still = nullptr;
            if (w->isVisible() && w->parentWidget()) {
                still = new QLabel(w->parentWidget());
                // As the window shows it: with what lies behind it (a tab's pane, say).
                QWidget* window = w->window();
                still->setPixmap(window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())));
                still->setGeometry(w->geometry());
                still->setAutoFillBackground(true);  // opaque: what lies under it is not painted
                still->show();                       // the last child is the topmost
            }
            w->setUpdatesEnabled(false);
            held_.push_back({w, still});
        }
    }
    ~PaintingHeld() { release(); }
    PaintingHeld(const PaintingHeld&) = delete;
    PaintingHeld& operator=(const PaintingHeld&) = delete;
    void release() {
        for (auto& [w, still] : held_) {
            w->setUpdatesEnabled(true);
            delete still;
        }
        held_.clear();
    }

private:
    std::vector<std::pair<QWidget*, QLabel*>> held_;
};

PayrollCommands::PayrollCommands(TForm1& f1, TForm3& form3) : QObject(&f1), f1_(f1), form3_(form3) {
    Prompter& p = f1.prompter();
    onClick(f1.BitBtn14, this, p, [this] { BitBtn14Click(); });
    onClick(f1.Button13, this, p, [this] { Button13Click(); });
    onClick(f1.Button8, this, p, [this] { Button8Click(); });
    onClick(f1.BitBtn11, this, p, [this] { BitBtn11Click(); });
    onTrigger(f1.N2, this, p, [this] { N2Click(); });
    onTrigger(f1.N5, this, p, [this] { N5Click(); });
    onTrigger(f1.N6, this, p, [this] { N6Click(); });
    onTrigger(f1.N1, this, p, [this] { N1Click(); });
    connect(f1.RxDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { RxDBGrid2DblClick(); });
    connect(f1.RxDBGrid2, &TRxDBGrid::enterPressed, this, [this] { RxDBGrid2KeyDown(); });
    connect(f1.RxDBGrid3, &QAbstractItemView::doubleClicked, this, [this] { RxDBGrid3DblClick(); });
    connect(f1.RxDBGrid3, &TRxDBGrid::deletePressed, this, [this] { RxDBGrid3KeyDown(); });
    connect(f1.Edit10, &QLineEdit::textChanged, this,
            [this, &p] { runGuarded(p, [this] { Edit10Change(); }); });
}

void PayrollCommands::RxDBGrid2DblClick() { f1_.BitBtn14->click(); }
void PayrollCommands::RxDBGrid2KeyDown() { f1_.BitBtn14->click(); }
void PayrollCommands::N6Click() { f1_.BitBtn14->click(); }
void PayrollCommands::RxDBGrid3DblClick() { f1_.N2->trigger(); }
void PayrollCommands::N1Click() { f1_.Button8->click(); }
void PayrollCommands::RxDBGrid3KeyDown() { f1_.Button8->click(); }

QString PayrollCommands::EmployeeFullName() const { return fullName(f1_.BookName()); }

bool PayrollCommands::DuplicateCheck(PaintingHeld* held) {
    TTableView& z = f1_.Zarplata();
    const QString account = f1_.BookName().Text(u(kAccount));
    // Most employees are not on the list yet: look first, filter only to show the entries found.
    if (!z.HasAccount(account) && !z.Filtered()) return true;
    const int at = z.RecNo();
    z.SetAccountFilter(account);
    // Inside the batch of "Добавить всех" the grid would be told only at its end: it is told now,
    // so it shows the entries with that account, not blank lines, and the whole list afterwards.
    z.ShowHeldBack();
    auto unfilter = [&] {
        z.ClearFilter();
        z.MoveTo(at);
        z.ShowHeldBack();
    };
    bool go = true;
    if (z.RecordCount() > 0) {
        // The question is asked while the list shows the entries with that account, and not
        // under the amount window still up from the last employee.
        if (held) held->release();
        form3_.hide();
        try {
            go = f1_.prompter().yesNo(
                u("Сотрудник с таким номером счёта уже существует. Действительно добавить?"), u("Внимание"),
                MsgIcon::Warning);
        } catch (...) {
            unfilter();
            throw;
        }
    }
    unfilter();
    return go;
}

void PayrollCommands::PrepareAmountWindow(bool addingAll) {
    form3_.Button3->hide();
    form3_.Button4->setVisible(addingAll);
    form3_.Button1->show();
    form3_.Label2->setText(EmployeeFullName());
    form3_.RxCalcEdit1->clear();
    f1_.AmountMode = AmountUse::Adding;
}

void PayrollCommands::InsertCurrentEmployee() {
    TTableView& b = f1_.BookName();
    TTableView& z = f1_.Zarplata();
    double amount = 0;
    parseAmount(form3_.RxCalcEdit1->text(), amount);
    z.Insert();
    try {
        z.SetValue(u(kSurname), b.Value(u(kSurname)));
        z.SetValue(u(kName), b.Value(u(kName)));
        z.SetValue(u(kPatronymic), b.Value(u(kPatronymic)));
        z.SetValue(u(kAccount), b.Value(u(kAccount)));
        z.SetValue(u(kAmount), amount);
        z.Post();
    } catch (...) {
        z.Cancel();
        throw;
    }
    z.SetSort(u(kSort));
}

void PayrollCommands::BringListUpToDate() {
    f1_.UpdatePayrollCount();
    f1_.RenumberPayroll();
    f1_.RecomputeTotal();
}

void PayrollCommands::BitBtn14Click() {
    TTableView& b = f1_.BookName();
    TTableView& z = f1_.Zarplata();
    if (b.RecordCount() == 0) return;  // no employee to add
    if (!DuplicateCheck()) return;
    PrepareAmountWindow(false);
    f1_.platform().modal->exec(form3_);
    if (f1_.AmountResult == AmountAnswer::Accepted) {
        // The list grid is told where its cursor ends, not every stop on the way.
        z.DisableControls();
        try {
            Batch batch(z);
            InsertCurrentEmployee();
            f1_.UpdatePayrollCount();
            f1_.RenumberPayroll();
            batch.commit();
            f1_.RecomputeTotal();
            if (z.RecordCount() > 0) z.Last();
        } catch (...) {
            z.EnableControls();
            throw;
        }
        z.EnableControls();
        f1_.RxDBGrid3->setFocus();
    }
    // Repeated Enter presses walk down the employee list.
    if (b.RecNo() < b.RecordCount()) b.MoveTo(b.RecNo() + 1);
    f1_.RxDBGrid2->setFocus();
}

void PayrollCommands::Button13Click() {
    TTableView& b = f1_.BookName();
    TTableView& z = f1_.Zarplata();
    const int first = b.RecNo();
    const int last = b.RecordCount();
    if (first == 0) return;
    // The employee grid is told where the run ends, not every employee on the way; the list grid
    // is told of each row added, at its place, so it shows the list as it stands at every
    // question without reading and laying out all of it again (the commits before each question
    // leave it alone). The amount window names each employee it asks about.
    struct HoldBack {
        TTableView& v;
        explicit HoldBack(TTableView& view) : v(view) { v.DisableControls(); }
        ~HoldBack() { v.EnableControls(); }
    } holdEmployees(b), holdList(z);
    PaintingHeld held{f1_.RxDBGrid3, f1_.Label23, f1_.Label19, f1_.Label8};
    // The amount window stays up from one employee to the next and goes when the run ends.
    struct Kept {
        TForm3& f;
        explicit Kept(TForm3& form) : f(form) { f.setKept(true); }
        ~Kept() { f.setKept(false); }
    } kept(form3_);
    Batch batch(z);
    for (int i = first; i <= last; ++i) {
        b.MoveTo(i);
        PrepareAmountWindow(true);
        batch.beforeWaiting();
        if (!DuplicateCheck(&held)) {
            BringListUpToDate();
            break;
        }
        batch.beforeWaiting();
        if (form3_.isVisible()) form3_.askedAgain();
        f1_.platform().modal->ask(form3_);
        const AmountAnswer result = f1_.AmountResult;
        if (result == AmountAnswer::Accepted) {
            InsertCurrentEmployee();
            batch.posted();
            z.ShowInserted(z.Key());
            f1_.UpdatePayrollCount();
            if (i == last) BringListUpToDate();
        } else if (result == AmountAnswer::Skipped) {
            if (i == last) BringListUpToDate();
        } else {
            BringListUpToDate();
            break;
        }
    }
    batch.commit();
}

void PayrollCommands::N2Click() {
    TTableView& z = f1_.Zarplata();
    if (z.RecordCount() == 0) return;  // no entry to change
    f1_.AmountMode = AmountUse::Changing;
    form3_.Label2->setText(fullName(z));
    form3_.RxCalcEdit1->setValue(roundHundredths(z.Number(u(kAmount))));
    form3_.Button3->move(form3_.Button1->pos());
    form3_.Button3->show();
    form3_.Button1->hide();
    form3_.Button4->hide();
    f1_.platform().modal->exec(form3_);
}

void PayrollCommands::Button8Click() {
    TTableView& z = f1_.Zarplata();
    if (z.RecordCount() == 0) {
        f1_.prompter().message(u("Нечего удалять"), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    if (!f1_.prompter().yesNo(u("Действительно хотите удалить зачисление на ЗП?"), u("Подтвердите удаление"),
                              MsgIcon::Question))
        return;
    Batch batch(z);
    z.Delete();
    f1_.UpdatePayrollCount();
    f1_.RenumberPayroll();
    batch.commit();
    f1_.RecomputeTotal();
    f1_.UpdatePayrollCount();
}

bool PayrollCommands::ConfirmDeleteAll() {
    return f1_.prompter().yesNo(u("Будет удалён весь список сотрудников на заработную плату. Продолжить?"),
                                u("Внимание"), MsgIcon::Warning);
}

void PayrollCommands::DeleteAll() {
    f1_.store().DeleteAllPayroll();
    f1_.ShowEmptyPayroll();
}

void PayrollCommands::N5Click() {
    if (ConfirmDeleteAll()) DeleteAll();
}

void PayrollCommands::BitBtn11Click() {
    if (!ConfirmDeleteAll()) return;
    DeleteAll();
    TSettingsStore ini(f1_.folder().settings());
    // A value that is not a number reads as 0.
    const int formed = ini.optionInt("sformirovan", 0);
    const int current = ini.optionInt("NDBF", 0);
    int next = formed == current ? current + 1 : current;
    if (next < 1 || next >= 1000) next = 1;  // list numbers run from 1 to 999
    const QString text = QString::number(next);
    f1_.Label8->setText(text);
    ini.setOption("NDBF", text);
    ini.setOption("otkrit", text);
}

void PayrollCommands::Edit10Change() { f1_.BookName().SetSurnameFilter(f1_.Edit10->text()); }

}  // namespace zorvik
