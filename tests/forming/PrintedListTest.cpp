// The printed list: what it shows (read back from its PDF by pdftotext), printing and saving a PDF
// from the preview, and "Печать" on the payroll tab.
#include "FormingFixture.h"
#include "settings/TSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The text of a PDF (or of one page) as pdftotext reads it, runs of white space made one space:
// keeping the lines of the page, or else reading each column as a block.
QString pdfText(const QString& path, int page = 0, bool layout = true) {
    QStringList args = {"-enc", "UTF-8"};
    if (layout) args << "-layout";
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    QProcess p;
    p.start("pdftotext", args << path << "-");
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "(pdftotext failed) " + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

std::vector<PayrollEntry> threeEntries() {
    return {
        {u("Щукин-Пересветов"), u("Ян"), QString(), 99.999, "40817810000000000003"},
        {u("Ёжикова"), u("Алёна"), u("Петровна"), 1500, "40817810000000000002"},
        {u("Антонова"), u("Инна"), u("Сергеевна"), 1234.5, "40817810000000000001"},
    };
}

class PrintedList : public ::testing::Test {
protected:
    FormingFixture fx;
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        fx.start();
        fx.fillOrganization();
        fx.addPayroll(threeEntries());
    }
    QString pdf = fx.folder.path("list.pdf");
};

TEST_F(PrintedList, ThePdfHoldsTheHeadTheRowsTheCountTheTotalAndTheSignatures) {
    fx.form("17", 1);
    ASSERT_EQ(fx.printedCount, 1);
    ASSERT_EQ(fx.report().WritePdf(pdf), QString());
    const QString text = pdfText(pdf);
    const char* expected[] = {
        "Северо-Западный банк ПАО",
        "К платежному поручению № 17 от 05.03.2024",
        "Вид зачисления: 01 - заработная плата",
        "ООО «Ёлочка №1»",
        "ОГРН 1027700132195",
        "40702810900000001234",
        "По договору № 12/ЗП-3 от 01.02.2023",
        "№ п/п",
        "Номер счета",
        "Фамилия",
        "Имя",
        "Отчество",
        "Сумма",
        "Примечание",
        "1 40817810000000000001 Антонова Инна Сергеевна 1234,50",
        "2 40817810000000000002 Ёжикова Алёна Петровна 1500,00",
        "3 40817810000000000003 Щукин-Пересветов Ян 100,00",
        "ИТОГО: 2834,50",
        "Количество сотрудников: 3",
        "Итого: 2834,50 руб.",
        "Итого прописью: Две тысячи восемьсот тридцать четыре рубля 50 копеек",
        "Главный бухгалтер ____________________ Смирнова А.В.",
        "Бухгалтер по зарплате ____________________ Кузнецова О.П.",
    };
    for (const char* e : expected) EXPECT_TRUE(text.contains(u(e))) << e << "\nin: " << text.toStdString();
    EXPECT_FALSE(text.contains(u("филиале-получателе")));

    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("filial", "t");
    fx.form("18", 7);
    ASSERT_EQ(fx.report().WritePdf(pdf), QString());  // replaces the first one
    const QString second = pdfText(pdf);
    EXPECT_TRUE(second.contains(u("Счета физических лиц открыты в филиале-получателе.")));
    EXPECT_TRUE(second.contains(u("Вид зачисления: 07 - прочие выплаты")));
    EXPECT_TRUE(second.contains(u("К платежному поручению № 18 от 05.03.2024")));
}

TEST_F(PrintedList, ALongListRunsOverPagesWithTheHeadingsOnEachAndEveryRowOnce) {
    std::vector<PayrollEntry> more;
    for (int i = 4; i <= 120; ++i)
        more.push_back({u("Яковлев") + QString::number(1000 + i), u("Яков"), u("Яковлевич"), 1,
                        QString("408178100000%1").arg(i, 8, 10, QChar('0'))});
    more.push_back({u("Яя-Константинопольская-Щербак"), u("Ян"), u("Ли"), 1, "40817810000099999999"});
    fx.addPayroll(more);
    fx.form();
    ASSERT_EQ(fx.printedCount, 1);
    ASSERT_EQ(fx.report().WritePdf(pdf), QString());
    const QString first = pdfText(pdf, 1);
    const QRegularExpression sheet(u("Лист 1 из (\\d+)"));
    const QRegularExpressionMatch m = sheet.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    const int pages = m.captured(1).toInt();
    ASSERT_GE(pages, 3);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page);
        EXPECT_TRUE(text.contains(u("Лист %1 из %2").arg(page).arg(pages))) << page;
        if (page < pages) {
            EXPECT_TRUE(text.contains(u("№ п/п Номер счета Фамилия Имя Отчество Сумма Примечание"))) << page;
        }
        EXPECT_EQ(text.contains(u("Итого прописью")), page == pages) << page;
        all += text + ' ';
    }
    EXPECT_EQ(all.count(u("К платежному поручению")), 1);  // the head on the first page only
    for (int i = 1; i <= 120; ++i) {
        const QString account = i <= 3 ? QString("4081781000000000000%1").arg(i)
                                       : QString("408178100000%1").arg(i, 8, 10, QChar('0'));
        EXPECT_EQ(all.count(account), 1) << account.toStdString();
    }
    // A surname wider than its column is wrapped onto a second line, not cut: both parts are there.
    const QString last = pdfText(pdf, pages).remove(' '), name = u("Яя-Константинопольская-Щербак");
    bool wrapped = false;
    for (int k = 5; k + 2 < name.size() && !wrapped; ++k)
        wrapped = last.contains(name.left(k)) && last.contains(name.mid(k));
    EXPECT_TRUE(wrapped) << last.toStdString();
    EXPECT_TRUE(all.contains(u("Количество сотрудников: 121")));
}

TEST_F(PrintedList, PrintingGoesThroughThePrintDialog) {
    const QString printed = fx.folder.path("printer-output.pdf");
    fx.whilePrinting = [&] {
        fx.modal().then([&](QDialog& d) {  // the print dialog, cancelled
            ASSERT_NE(qobject_cast<QPrintDialog*>(&d), nullptr);
            d.done(QDialog::Rejected);
        });
        fx.report().PrintButton->click();
        EXPECT_FALSE(QFileInfo::exists(printed));
        fx.modal().then([&](QDialog& d) {  // and then confirmed on a printer that writes a PDF
            QPrinter* p = static_cast<QPrintDialog&>(d).printer();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(printed);
            d.done(QDialog::Accepted);
        });
        fx.report().PrintButton->click();
    };
    fx.form();
    EXPECT_TRUE(
        pdfText(printed).contains(u("Итого прописью: Две тысячи восемьсот тридцать четыре рубля 50 копеек")));
    EXPECT_EQ(fx.modal().unscripted(), 0);
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST_F(PrintedList, SavingAPdfFromThePreview) {
    const mode_t umaskBefore = umask(022);
    fx.folder.write("old.pdf", "an older file");
    // An older file keeps the mode its owner gave it.
    QFile(fx.folder.path("old.pdf"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    fx.whilePrinting = [&] {
        fx.sp.files.next(QString());  // the clerk cancels the save dialog
        fx.report().PdfButton->click();
        fx.sp.files.next(fx.folder.path("old.pdf"));
        fx.report().PdfButton->click();
        fx.sp.files.next(fx.folder.path("no such folder/list.pdf"));
        fx.prompter().answer(Ok);  // told it was not saved
        fx.report().PdfButton->click();
        fx.sp.files.next(fx.folder.path("new.pdf"));
        fx.report().PdfButton->click();
    };
    fx.form();
    umask(umaskBefore);
    EXPECT_EQ(fx.sp.files.titles, QStringList(4, u("Сохранить список в PDF")));
    // The dialog proposes the list's own name in the lists folder.
    EXPECT_EQ(fx.sp.files.suggestions, QStringList(4, fx.folder.path("ZELVO/f1234001.pdf")));
    // A file for people: a new one gets the mode of the user's new files, not a temporary
    // file's 0600.
    auto mode = [&](const char* name) {
        struct stat st {};
        return ::stat(QFile::encodeName(fx.folder.path(name)).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    EXPECT_EQ(mode("new.pdf"), 0644u);
    EXPECT_EQ(mode("old.pdf"), 0640u);
    EXPECT_TRUE(pdfText(fx.folder.path("new.pdf")).contains(u("Количество сотрудников: 3")));
    EXPECT_TRUE(pdfText(fx.folder.path("old.pdf")).contains(u("Количество сотрудников: 3")));
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(u("Не удалось сохранить PDF: ")));
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(fx.folder.exists("no such folder"));
    EXPECT_EQ(QDir(fx.folder.dir()).entryList({"*.pdf", ".~*"}, QDir::Files | QDir::Hidden),
              QStringList({"new.pdf", "old.pdf"}));
}

TEST_F(PrintedList, ThePrintButtonShowsThePayrollWithThePaymentOrderOfThisListOnly) {
    auto print = [&](const QString& pdfPath = {}) {
        std::optional<ReportData> shown;
        fx.modal().then([&, pdfPath](QDialog& d) {
            shown = static_cast<TGridReport&>(d).Data();
            EXPECT_EQ(d.windowTitle(), u("Печать списка"));
            if (!pdfPath.isEmpty()) {
                EXPECT_EQ(static_cast<TGridReport&>(d).WritePdf(pdfPath), QString());
            }
        });
        fx.f1().BitBtn10->click();
        return shown;
    };
    // A list never formed: the payment order line is left blank to be written in by hand,
    // whatever the payment order window last showed.
    std::optional<ReportData> d = print(pdf);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->orderNumber, QString());
    EXPECT_EQ(d->orderDate, QString());
    EXPECT_EQ(d->kindCode, QString());
    EXPECT_EQ(d->rows.size(), 3);
    EXPECT_EQ(d->rows[0].surname, u("Антонова"));
    EXPECT_EQ(d->organization, u("ООО\u00A0«Ёлочка №1»"));
    EXPECT_EQ(d->chiefAccountant, u("Смирнова А.В."));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u("К платежному поручению № __________ от ____________")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u("Вид зачисления: ______________________________"))) << text.toStdString();

    fx.form("42", 3);
    fx.form("99", 5, false);  // shown again and cancelled: the formed list keeps its order
    fx.addPayroll({{u("Яковлев"), u("Яков"), u("Яковлевич"), 1, "40817810000000000009"}});
    d = print();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->orderNumber, "42");
    EXPECT_EQ(d->kindCode, "03");
    EXPECT_EQ(d->rows.size(), 4);
    EXPECT_DOUBLE_EQ(d->total, 2835.5);

    // The next list, never formed, is blank even after a cancelled forming; its own forming
    // gives it its order, and the first list keeps the first.
    fx.f1().Label8->setText("2");
    fx.form("77", 2, false);
    d = print();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->orderNumber, QString());
    EXPECT_EQ(d->kindCode, QString());
    fx.form("55", 2);
    EXPECT_EQ(print()->orderNumber, "55");
    fx.f1().Label8->setText("1");
    EXPECT_EQ(print()->orderNumber, "42");
    fx.prompter().answer(Cancel);  // "Заменить?" for list 1: the old file stays, and so does its order
    fx.formStopping("13");
    EXPECT_EQ(print()->orderNumber, "42");

    fx.f1().Zarplata().ClearFilter();
    while (fx.f1().Zarplata().RecordCount() > 0) {
        fx.f1().Zarplata().First();
        fx.f1().Zarplata().Delete();
    }
    const int shown = fx.modal().shown();
    fx.prompter().answer(Ok);
    fx.f1().BitBtn10->click();
    EXPECT_EQ(fx.modal().shown(), shown);
    EXPECT_EQ(fx.prompter().texts().last(),
              u("Список сотрудников на заработную плату пуст: печатать нечего."));
}

}  // namespace
