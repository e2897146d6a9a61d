// Forms a list or compacts the database over and over, until the test kills it.
//   fault_child form FOLDER      - rewrites ZELVO/f0001001.dbf with 20 or 21 employees in turn
//   fault_child compact FOLDER   - the "Сжатие базы данных" command, again and again
//   fault_child form-stuck FOLDER - forms ZELVO/f0001001.dbf and stops for good in the middle,
//                                  once its temporary file is on disk; says "ready" then
//   fault_child settings FOLDER P - writes keys P0..P99 of section "Both" of zelvo.ini, then ends
//   fault_child add-all FOLDER   - "Добавить всех" from the first employee: amounts 1001,25 to
//                                  1003,25 for three, then "ready" with the fourth amount window
//                                  open, waiting for good
//   fault_child add-stuck FOLDER  - puts Борисов, Васильев, Григорьев on the payroll list, makes a
//                                  backup copy, adds Антонов in front and waits; says "ready" then
#include "app/TForm1.h"
#include "listfiles/BankListFile.h"
#include "payroll/TForm3.h"
#include "platform/Platform.h"
#include "program/Program.h"
#include "settings/TSettingsStore.h"
#include "support/BankListSamples.h"
#include "support/ScriptedPlatform.h"
#include "widgets/TRxCalcEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>

using namespace zorvik;

// The clock the list's header asks for its date: once the temporary list is on disk it tells
// the test and waits for the kill.
class StuckClock final : public Clock {
public:
    explicit StuckClock(QString lists) : lists_(std::move(lists)) {}
    QDateTime now() const override {
        if (!QDir(lists_).entryList({".~*.dbf"}, QDir::Files | QDir::Hidden).isEmpty()) {
            std::printf("ready\n");
            std::fflush(stdout);
            for (;;) std::getchar();
        }
        return QDateTime(QDate(2026, 12, 30), QTime(10, 0));
    }

private:
    QString lists_;
};

std::vector<BankListRow> employees(int n) {
    std::vector<BankListRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString::number(i), QString("408178100%1").arg(i, 11, 10, QChar('0')),
                        QString::fromUtf8("Ёжиков"), QString::fromUtf8("Иван"), QString::fromUtf8("Ильич"),
                        1000.0 + i});
    return rows;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    ProgramFolder folder(QString::fromLocal8Bit(argv[2]));
    if (mode == "form") {
        BankListHeader h = test::sampleBankListHeader();
        h.paymentOrderNumber = "1";
        h.paymentOrderDate = "30.12.2026";
        std::printf("ready\n");
        std::fflush(stdout);
        for (int i = 0;; ++i) writeBankList(folder.lists() + "f0001001.dbf", h, employees(20 + i % 2));
    }
    if (mode == "form-stuck") {
        BankListHeader h = test::sampleBankListHeader();
        h.paymentOrderNumber = "2";
        h.paymentOrderDate = "30.12.2026";
        StuckClock clock(folder.lists());
        writeBankList(folder.lists() + "f0001001.dbf", h, employees(5), &clock);
        return 3;  // never reached: the clock stops the forming
    }
    if (mode == "settings" && argc == 4) {
        TSettingsStore s(folder.settings());
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        for (int i = 0; i < 100; ++i) s.WriteString("Both", prefix + QString::number(i), QString::number(i));
        return 0;
    }
    if (mode == "add-all") {
        ScriptedPlatform sp(folder);
        Program program(sp.platform());
        for (int i = 1; i <= 3; ++i)
            sp.modal.then([i](QDialog& d) {
                auto& f = static_cast<TForm3&>(d);
                f.RxCalcEdit1->setText(QString("100%1,25").arg(i));
                f.Button1->click();
            });
        sp.modal.then([](QDialog&) {
            std::printf("ready\n");
            std::fflush(stdout);
            for (;;) std::getchar();
        });
        program.form1().BookName().MoveTo(1);
        program.form1().Button13->click();
        return 3;  // never reached: the fourth window waits
    }
    if (mode == "add-stuck") {
        ScriptedPlatform sp(folder);
        Program program(sp.platform());
        TForm1& f = program.form1();
        const char* surnames[] = {"Борисов", "Васильев", "Григорьев", "Антонов"};
        QVector<TEmployeeRec> employees;
        for (const char* s : surnames)
            employees.push_back({QString::fromUtf8(s),
                                 QString::fromUtf8("Иван"),
                                 QString::fromUtf8("Ильич"),
                                 {},
                                 QString::fromUtf8(s).toUpper()});
        f.store().InsertEmployees(employees);
        f.SortBoth();
        TTableView& book = f.BookName();
        for (const char* s : surnames) {
            for (int i = 1; i <= book.RecordCount(); ++i) {
                book.MoveTo(i);
                if (book.Text(QString::fromUtf8("Фамилия")) == QString::fromUtf8(s)) break;
            }
            sp.modal.then([](QDialog& d) {
                auto& amount = static_cast<TForm3&>(d);
                amount.RxCalcEdit1->setText("100");
                amount.Button1->click();
            });
            f.BitBtn14->click();
            if (QString::fromUtf8(s) == QString::fromUtf8("Григорьев"))
                f.n18->click();  // 1, 2, 3 in the file
        }
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) std::getchar();
    }
    if (mode == "compact") {
        ScriptedPlatform sp(folder);
        Program program(sp.platform());
        TSettingsStore(folder.settings()).setOption("rezerv", "2");
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            program.form1().N13->trigger();
            sp.clock.advance(1);
            sp.prompter.clear();
        }
    }
    return 2;
}
