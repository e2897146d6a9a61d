#pragma once
// The printed list for the bank: what it shows, and its pages.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class QPainter;
class QPaintDevice;

namespace zorvik {

struct ReportRow {
    QString number, account, surname, name, patronymic;
    double amount = 0;
    QString note;
};

struct ReportData {
    QString bank, organization, ogrn, account, contract, contractDate;
    QString orderNumber, orderDate, kindCode, kindText;
    QString chiefAccountant, payrollAccountant;
    bool filial = false;  // accounts opened in the receiving branch
    QVector<ReportRow> rows;
    double total = 0;
};

// The kinds of credit, "01 - заработная плата" to "07 - прочие выплаты".
QStringList kindsOfCredit();

// "Одна тысяча двести тридцать четыре рубля 50 копеек".
QString amountInWords(double amount);

// The printed list laid out on pages: the head on the first page, the column headings on every
// page, a row per employee, the total row, then the count, the total in figures and in words and
// the signature lines, and the sheet number at the foot of each page. Rows are measured once, so
// a list of thousands is laid out and painted page by page without a text document.
class ReportPages {
public:
    // device gives the font metrics; page is its printable area in its own pixels.
    ReportPages(const ReportData& data, const QPaintDevice* device, QSizeF page);
    int count() const { return int(pages_.size()); }
    // Paints one page (0-based) with the painter active on the device.
    void paint(QPainter& painter, int page) const;

private:
    struct Page {
        int firstRow = 0, endRow = 0;  // rows [first, end); the total row is rows.size()
        bool closing = false;          // the count, the words and the signatures
    };
    struct Line {
        QString text;
        const QFont* font;
        int flags;
        double height;
    };
    QString cell(int row, int column) const;
    double measure(const QString& text, const QFont& font, double width, int flags) const;
    void paintRow(QPainter& p, int row, double y) const;

    const ReportData& d_;
    const QPaintDevice* device_;
    QSizeF page_;
    double pt_;  // one typographic point in device pixels
    QFont normal_, bold_, title_, small_, italic_;
    std::vector<double> columnLeft_;  // columns' left edges, and the right edge last
    std::vector<Line> head_, closing_;
    double headHeight_ = 0, closingHeight_ = 0, headingHeight_ = 0, footHeight_ = 0;
    std::vector<double> rowHeight_;  // employee rows, then the total row
    std::vector<Page> pages_;
};

}  // namespace zorvik
