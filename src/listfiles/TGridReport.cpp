/*
 * Shows the payroll list in a preview window and sends the same pages to paper or to a PDF.
 * Collect builds the report from the main window but does not keep it; SetData stores it in data_,
 * so it has to be called before Preview or WritePdf. The preview, the printer and the PDF file all
 * go through render, which reads only data_, so the three carry the same report. Failures travel
 * up as false or as a reason text, and print and savePdf turn them into messages.
 */
#include "listfiles/TGridReport.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "listfiles/FormingCommands.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/Buttons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace zorvik {
// The main window is the Qt parent and also the source of settings, labels and rows. It is held by
// reference, so it must outlive the dialog.
TGridReport::TGridReport(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TGridReport");
    setWindowTitle(u("Печать списка"));
    resize(900, 700);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    PrintButton = makeButton(this, "PrintButton", u("Печать..."));
    PdfButton = makeButton(this, "PdfButton", u("Сохранить в PDF..."));
    CloseButton = makeButton(this, "CloseButton", u("Закрыть"));
    bar->addWidget(PrintButton);
    bar->addWidget(PdfButton);
    bar->addStretch();
    bar->addWidget(CloseButton);
    lay->addLayout(bar);
    PreviewWidget = new QPrintPreviewWidget(this);
    PreviewWidget->setObjectName("PreviewWidget");
    PreviewWidget->setAccessibleName(u("Предварительный просмотр"));
    lay->addWidget(PreviewWidget);
    // The preview's own parts take the focus too; a screen reader names them as the preview.
    for (QWidget* part : PreviewWidget->findChildren<QWidget*>())
        if (part->focusPolicy() != Qt::NoFocus) part->setAccessibleName(PreviewWidget->accessibleName());
    // The preview widget has no content of its own: it emits this signal with its own printer when
    // it needs the pages, and render paints them.
    connect(PreviewWidget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { render(p); });
    Prompter& pr = main_.prompter();
    onClick(PrintButton, this, pr, [this] { print(); });
    onClick(PdfButton, this, pr, [this] { savePdf(); });
    onClick(CloseButton, this, pr, [this] { accept(); });
}

ReportData TGridReport::Collect(const QString& orderNumber, const QString& orderDate,
                                const QString& kindCode) const {
    // Read from the settings on each call, so a changed option shows in the next report. Only the
    // exact value "t" gives true.
    const bool filial = TSettingsStore(main_.folder().settings()).option("filial", "f") == "t";
    return reportData(organizationOf(main_), {orderNumber, orderDate, kindCode},
                      payrollRows(const_cast<TForm1&>(main_).Zarplata()), filial);
}

void TGridReport::SetData(const ReportData& data) { data_ = data; }

void TGridReport::Preview() {
    // Makes the widget ask for its pages again; without this, a dialog shown a second time could
    // still hold pages painted from earlier data.
    PreviewWidget->updatePreview();
    main_.platform().modal->exec(*this);
}

bool TGridReport::render(QPrinter* printer) const {
    // Set before the painter begins and before the page is measured below, so the first page is
    // already landscape and the layout gets the turned width and height. It also overrides an
    // orientation chosen in the print dialog.
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(printer)) return false;
    const ReportPages pages(data_, printer,
                            printer->pageLayout().paintRectPixels(printer->resolution()).size());
    // begin has already opened the first page, so newPage comes before each later one: three pages
    // call it twice, and no blank sheet follows the last.
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0 && !printer->newPage()) return false;
        pages.paint(painter, i);
    }
    return painter.end();
}

QString TGridReport::WritePdf(const QString& path) const {
    // Written beside the target and renamed into place: a failure never leaves half a PDF, nor
    // destroys an older one of that name.
    const QFileInfo target(path);
    QString error;
    // An empty name means no temporary file could be reserved, and error then holds the reason.
    const QString temp = reserveFileBeside(path, ".pdf", &error);
    if (temp.isEmpty()) return error;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temp);
        printer.setPageSize(QPageSize(QPageSize::A4));
        if (!render(&printer) || printer.printerState() == QPrinter::Error) {
            QFile::remove(temp);
            return u("не удалось записать файл ") + QDir::toNativeSeparators(path);
        }
    }  // the PDF is complete once its printer is gone
    // Catches an output that came out empty though neither render nor the printer state told of an
    // error. It has to wait until the printer is destroyed, when the file is finished.
    if (QFileInfo(temp).size() == 0) {
        QFile::remove(temp);
        return u("не удалось записать файл ") + QDir::toNativeSeparators(path);
    }
    // A file replaced keeps the mode its owner gave it.
    if (target.exists()) QFile::setPermissions(temp, QFile::permissions(path));
    const QString err = replaceFile(temp, path);
    if (!err.isEmpty()) QFile::remove(temp);
    return err;
}

void TGridReport::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u("Печать списка"));
    // The dialog writes the user's choices into the same printer object that render then paints
    // on; cancelling leaves before anything is painted.
    if (main_.platform().modal->exec(dialog) != QDialog::Accepted) return;
    if (!render(&printer) || printer.printerState() == QPrinter::Error)
        main_.prompter().message(u("Не удалось напечатать список: принтер сообщил об ошибке."), u("Ошибка"),
                                 MsgIcon::Error);
}

QString TGridReport::SuggestedPdfPath() const {
    // The list's own name in the lists folder, as its file for the bank is called.
    const TSettingsStore ini(main_.folder().settings());
    // Tells a real number from text that does not parse: " 12 " gives 12, while "12a" or an empty
    // label passes 0 to the name.
    bool isNumber = false;
    const int number = main_.Label8->text().trimmed().toInt(&isNumber);
    const QString list =
        bankListFileName(ini.option("filial", "f"), organizationOf(main_).branch, isNumber ? number : 0);
    // An empty answer from the check means the name can be used, and only its last extension is
    // dropped. Otherwise the label's text makes a plain name, such as "Список 12".
    const QString name = checkListFileName(list).isEmpty()
                             ? QFileInfo(list).completeBaseName()
                             : u("Список %1").arg(main_.Label8->text().trimmed());
    // Joined without a separator, so lists() has to end with one.
    return main_.folder().lists() + name + ".pdf";
}

void TGridReport::savePdf() {
    const QString path = main_.platform().files->saveFile(this, u("Сохранить список в PDF"),
                                                          u("Документ PDF|*.pdf"), SuggestedPdfPath());
    // An empty path means no file was chosen, which is not an error and shows no message.
    if (path.isEmpty()) return;
    const QString err = WritePdf(path);
    if (!err.isEmpty())
        main_.prompter().message(u("Не удалось сохранить PDF: ") + err, u("Ошибка"), MsgIcon::Error);
}

}  // namespace zorvik
