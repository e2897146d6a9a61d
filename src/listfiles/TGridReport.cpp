#include "listfiles/TGridReport.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/Money.h"
#include "settings/TSettingsStore.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zorvik {
namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TGridReport::TGridReport(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TGridReport");
    setWindowTitle(u("Печать списка"));
    resize(900, 700);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    PrintButton = new QPushButton(u("Печать..."), this);
    PrintButton->setObjectName("PrintButton");
    PdfButton = new QPushButton(u("Сохранить в PDF..."), this);
    PdfButton->setObjectName("PdfButton");
    CloseButton = new QPushButton(u("Закрыть"), this);
    CloseButton->setObjectName("CloseButton");
    bar->addWidget(PrintButton);
    bar->addWidget(PdfButton);
    bar->addStretch();
    bar->addWidget(CloseButton);
    lay->addLayout(bar);
    PreviewWidget = new QPrintPreviewWidget(this);
    PreviewWidget->setObjectName("PreviewWidget");
    PreviewWidget->setAccessibleName(u("Предварительный просмотр"));
    lay->addWidget(PreviewWidget);
    connect(PreviewWidget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { render(p); });
    Prompter& pr = main_.prompter();
    onClick(PrintButton, this, pr, [this] { print(); });
    onClick(PdfButton, this, pr, [this] { savePdf(); });
    onClick(CloseButton, this, pr, [this] { accept(); });
}

ReportData TGridReport::Collect(const QString& orderNumber, const QString& orderDate, const QString& kindCode) const {
    ReportData d;
    const TForm2* f2 = main_.Form2;
    if (f2) {
        d.bank = f2->LabeledEdit5->text();
        d.organization = f2->LabeledEdit1->text();
        d.ogrn = f2->LabeledEdit12->text();
        d.account = f2->LabeledEdit7->text();
        d.contract = f2->LabeledEdit4->text();
        d.contractDate = f2->MaskEdit1->shownText().trimmed() == ".  ." ? QString() : f2->MaskEdit1->shownText();
        d.chiefAccountant = f2->LabeledEdit9->text();
        d.payrollAccountant = f2->LabeledEdit10->text();
    }
    d.filial = TSettingsStore(main_.folder().settings()).option("filial", "f") == "t";
    d.orderNumber = orderNumber;
    d.orderDate = orderDate;
    d.kindCode = kindCode;
    for (const QString& k : kindsOfCredit())
        if (k.startsWith(kindCode + " - ")) d.kindText = k.mid(kindCode.size() + 3);
    TTableView& z = const_cast<TForm1&>(main_).Zarplata();
    const int fNum = z.FieldIndex(u("№ п/п")), fAcc = z.FieldIndex(u("Номер счёта")),
              fSur = z.FieldIndex(u("Фамилия")), fName = z.FieldIndex(u("Имя")), fPat = z.FieldIndex(u("Отчество")),
              fSum = z.FieldIndex(u("Сумма")), fNote = z.FieldIndex(u("Примечание"));
    Totaliser total;
    for (int i = 0; i < z.RecordCount(); ++i) {
        const auto& v = z.visibleRow(i).values;
        ReportRow r{v[fNum].toString(), v[fAcc].toString(), v[fSur].toString(), v[fName].toString(),
                    v[fPat].toString(), roundHundredths(v[fSum].toDouble()), v[fNote].toString()};
        total.add(r.amount);
        d.rows.push_back(r);
    }
    d.total = total.total();
    return d;
}

void TGridReport::SetData(const ReportData& data) {
    data_ = data;
    PreviewWidget->updatePreview();
}

void TGridReport::Preview() {
    PreviewWidget->updatePreview();
    main_.platform().modal->exec(*this);
}

void TGridReport::render(QPrinter* printer) const {
    printer->setPageOrientation(QPageLayout::Landscape);
    QTextDocument doc;
    doc.setHtml(reportHtml(data_));
    doc.print(printer);
}

QString TGridReport::WritePdf(const QString& path) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    render(&printer);
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0) return u("не удалось записать файл ") + path;
    return {};
}

void TGridReport::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u("Печать списка"));
    if (main_.platform().modal->exec(dialog) != QDialog::Accepted) return;
    render(&printer);
}

void TGridReport::savePdf() {
    const QString path =
        main_.platform().files->saveFile(this, u("Сохранить список в PDF"), u("Документ PDF|*.pdf"), u("список.pdf"));
    if (path.isEmpty()) return;
    const QString err = WritePdf(path);
    if (!err.isEmpty()) main_.prompter().message(u("Не удалось сохранить PDF: ") + err, u("Ошибка"), MsgIcon::Error);
}

}  // namespace zorvik
