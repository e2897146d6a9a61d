#pragma once
// The printed list: a print preview of the payroll list for the bank, from which the clerk prints
// it or saves a PDF.
#include "listfiles/Report.h"

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace zorvik {

class TForm1;

class TGridReport : public QDialog {
    Q_OBJECT
public:
    explicit TGridReport(TForm1& main);

    // The report of the payroll list as it is now, with these payment order details.
    ReportData Collect(const QString& orderNumber, const QString& orderDate, const QString& kindCode) const;
    void SetData(const ReportData& data);
    const ReportData& Data() const { return data_; }
    // Shows the preview modally.
    void Preview();
    // Empty on success, otherwise the reason. The file gets the mode of the user's new files.
    QString WritePdf(const QString& path) const;
    // What the save dialog proposes: the list's name with ".pdf", in the lists folder.
    QString SuggestedPdfPath() const;

    QPrintPreviewWidget* PreviewWidget;
    QPushButton *PrintButton, *PdfButton, *CloseButton;

private:
    bool render(QPrinter* printer) const;  // false when the printer could not be painted on
    void print();
    void savePdf();
    TForm1& main_;
    ReportData data_;
};

}  // namespace zorvik
