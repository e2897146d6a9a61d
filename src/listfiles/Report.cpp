/*
 * Lays out the bank's list on pages, paints it, and spells amounts in Russian words. The
 * ReportPages constructor does the layout: column edges, head and closing lines, row heights, and
 * from these the row range of each page. paint() then draws by those results, so both passes must
 * use the same fonts, paddings and wrapping, or text would outgrow its box. ReportPages refers to
 * the ReportData and the device it was given without copying them, so both must outlive it.
 */
#include "listfiles/Report.h"

#include "platform/Money.h"
#include "platform/Text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace zorvik {
namespace {

// The word form for n: one, few (2-4) or many.
const char* plural(qint64 n, const char* one, const char* few, const char* many) {
    // The last two digits are looked at first, since 11 to 14 take the third form whatever their
    // last digit: 12 gives many, 22 few, 21 one and 111 many.
    const qint64 m100 = n % 100, m10 = n % 10;
    if (m100 >= 11 && m100 <= 14) return many;
    if (m10 == 1) return one;
    if (m10 >= 2 && m10 <= 4) return few;
    return many;
}

// Words for 0 to 999, with an empty list for 0. Gender matters only for a final 1 or 2: 342 ends
// in "два", or in "две" when feminine is set. From 10 to 19 one word covers both tens and units.
QStringList triad(int n, bool feminine) {
    static const char* hundreds[] = {"",        "сто",      "двести",  "триста",    "четыреста",
                                     "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};
    static const char* tens[] = {"",          "",           "двадцать",  "тридцать",    "сорок",
                                 "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
    static const char* teens[] = {"десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
                                  "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    static const char* units[] = {"",     "один",  "два",  "три",    "четыре",
                                  "пять", "шесть", "семь", "восемь", "девять"};
    QStringList w;
    if (n / 100) w << u(hundreds[n / 100]);
    const int t = n % 100;
    if (t >= 10 && t < 20) {
        w << u(teens[t - 10]);
    } else {
        if (t / 10) w << u(tens[t / 10]);
        const int d = t % 10;
        if (d == 1 && feminine)
            w << u("одна");
        else if (d == 2 && feminine)
            w << u("две");
        else if (d)
            w << u(units[d]);
    }
    return w;
}

}  // namespace

// The order carries meaning: PaymentOrderCommands derives the code from the position, so the
// number at the start of each text must match its place in the list.
QStringList kindsOfCredit() {
    return {u("01 - заработная плата"),
            u("02 - стипендия учащимся"),
            u("03 - пенсия социальная"),
            u("04 - пенсия НПФ (кроме НПФ Сбербанка)"),
            u("05 - пособия и другие выплаты по безработице"),
            u("06 - пособия на детей"),
            u("07 - прочие выплаты")};
}

// The amount is turned into whole kopecks first, so rubles and kopecks come from one integer. For
// 2001.01 that is 200101: 2001 rubles and 1 kopeck. The thousands group is 2 and feminine, giving
// "две тысячи", the remainder gives "один", and the result is "Две тысячи один рубль 01 копейка".
QString amountInWords(double amount) {
    const double rounded = roundHundredths(amount);
    // The sign is read after rounding, so a negative amount that rounds to zero gets no minus.
    const bool negative = rounded < 0;
    const qint64 cents = qint64(std::llround(std::fabs(rounded) * 100));
    const qint64 rubles = cents / 100;
    const int kop = int(cents % 100);
    QStringList words;
    if (rubles == 0) {
        words << u("ноль");
    } else {
        struct Scale {
            qint64 size;
            const char *one, *few, *many;
            bool feminine;
        };
        const Scale scales[] = {{1000000000000LL, "триллион", "триллиона", "триллионов", false},
                                {1000000000LL, "миллиард", "миллиарда", "миллиардов", false},
                                {1000000LL, "миллион", "миллиона", "миллионов", false},
                                {1000LL, "тысяча", "тысячи", "тысяч", true}};
        qint64 rest = rubles;
        for (const Scale& s : scales) {
            // Each step cuts out one three-digit group: 1234567 gives 1 for millions and 234 for
            // thousands, and 567 is left for the line after the loop. A group of zero adds neither
            // a number nor its scale word.
            const int n = int((rest / s.size) % 1000);
            if (n) words << triad(n, s.feminine) << u(plural(n, s.one, s.few, s.many));
        }
        words << triad(int(rest % 1000), false);
    }
    QString text = (negative ? u("минус ") : QString()) + words.join(' ') + ' ' +
                   u(plural(rubles, "рубль", "рубля", "рублей")) + ' ' +
                   QString("%1").arg(kop, 2, 10, QChar('0')) + ' ' +
                   u(plural(kop, "копейка", "копейки", "копеек"));
    text[0] = text[0].toUpper();
    return text;
}

// ---- pages ----

namespace {

const char* const kHeadings[7] = {"№ п/п",    "Номер счета", "Фамилия",   "Имя",
                                  "Отчество", "Сумма",       "Примечание"};
// Shares of the width: an account number on one line, the names wide enough for most.
const double kColumnShare[7] = {0.045, 0.165, 0.17, 0.15, 0.17, 0.10, 0.20};

// Wrapped at words; a word wider than the cell is broken where it must be.
int wrapping(const QFontMetricsF& fm, const QString& text, double width) {
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > width) return Qt::TextWrapAnywhere;
    return Qt::TextWordWrap;
}

QFont reportFont(double points, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // The hint lets Qt pick another sans serif where DejaVu Sans is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}  // namespace

ReportPages::ReportPages(const ReportData& data, const QPaintDevice* device, QSizeF page)
    : d_(data),
      device_(device),
      page_(page),
      pt_(device->logicalDpiY() / 72.0),
      normal_(reportFont(9)),
      bold_(reportFont(9, true)),
      title_(reportFont(12, true)),
      small_(reportFont(7)),
      italic_(reportFont(9, false, true)) {
    const double width = page_.width();
    double left = 0;
    for (double share : kColumnShare) {
        columnLeft_.push_back(left);
        left += share * width;
    }
    columnLeft_.push_back(width);

    // A Line points at one of the font members instead of holding a copy, so the font passed in
    // must be a member and the object must stay where it was built. An empty text makes a gap of 6
    // points; other lines get 2 points on top of the text height.
    auto line = [&](std::vector<Line>& to, const QString& text, const QFont& font, int flags) {
        to.push_back(
            {text, &font, flags, text.isEmpty() ? 6 * pt_ : measure(text, font, width, flags) + 2 * pt_});
    };
    line(head_, d_.bank, normal_, Qt::AlignLeft);
    line(head_, u("Список на зачисление денежных средств на счета сотрудников"), title_, Qt::AlignHCenter);
    // A list without its payment order leaves a place to write it in by hand.
    auto orBlank = [](const QString& value, int width) {
        return value.isEmpty() ? QString(width, '_') : value;
    };
    line(head_,
         u("К платежному поручению № ") + orBlank(d_.orderNumber, 10) + u(" от ") + orBlank(d_.orderDate, 12),
         normal_, Qt::AlignLeft);
    line(head_,
         u("Вид зачисления: ") + orBlank(d_.kindCode, 30) +
             (d_.kindText.isEmpty() ? QString() : " - " + d_.kindText),
         normal_, Qt::AlignLeft);
    line(head_, u("Организация: ") + d_.organization + u(", ОГРН ") + d_.ogrn + u(", счёт № ") + d_.account,
         normal_, Qt::AlignLeft);
    line(head_, u("По договору № ") + d_.contract + u(" от ") + d_.contractDate, normal_, Qt::AlignLeft);
    if (d_.filial)
        line(head_, u("Счета физических лиц открыты в филиале-получателе."), italic_, Qt::AlignLeft);
    line(head_, QString(), normal_, 0);
    for (const Line& l : head_) headHeight_ += l.height;

    line(closing_, QString(), normal_, 0);
    line(closing_, u("Количество сотрудников: ") + QString::number(d_.rows.size()), normal_, Qt::AlignLeft);
    line(closing_, u("Итого: ") + amountScreenText(d_.total), normal_, Qt::AlignLeft);
    line(closing_, u("Итого прописью: ") + amountInWords(d_.total), normal_, Qt::AlignLeft);
    line(closing_, QString(), normal_, 0);
    line(closing_, u("Главный бухгалтер ____________________ ") + d_.chiefAccountant, normal_, Qt::AlignLeft);
    line(closing_, QString(), normal_, 0);
    line(closing_, u("Бухгалтер по зарплате ____________________ ") + d_.payrollAccountant, normal_,
         Qt::AlignLeft);
    for (const Line& l : closing_) closingHeight_ += l.height;

    // paintRow uses the same paddings; change both together, or the heights measured here no
    // longer fit the painted text.
    const double padX = 2 * pt_, padY = 1.5 * pt_;
    for (int c = 0; c < 7; ++c)
        headingHeight_ = std::max(
            headingHeight_, measure(u(kHeadings[c]), bold_, columnLeft_[c + 1] - columnLeft_[c] - 2 * padX,
                                    Qt::AlignHCenter) +
                                2 * padY);
    footHeight_ = QFontMetricsF(small_, device_).height() + 4 * pt_;

    const int total = int(d_.rows.size());
    rowHeight_.resize(size_t(total) + 1);
    // The loop goes one past the employees: index total is the total row, measured in bold as it
    // is painted. A row is at least one line high even when its cells are empty.
    for (int r = 0; r <= total; ++r) {
        double h = 0;
        for (int c = 0; c < 7; ++c) {
            const QString text = cell(r, c);
            if (!text.isEmpty())
                h = std::max(h, measure(text, r == total ? bold_ : normal_,
                                        columnLeft_[c + 1] - columnLeft_[c] - 2 * padX, Qt::AlignLeft));
        }
        rowHeight_[size_t(r)] = std::max(h, QFontMetricsF(normal_, device_).height()) + 2 * padY;
    }

    // Rows go down the page until the next does not fit; the closing part goes after the total
    // row, or on a page of its own when it does not fit under it.
    const double bottom = page_.height() - footHeight_;
    Page cur;
    double y = headHeight_ + headingHeight_;
    for (int r = 0; r <= total; ++r) {
        // With a bottom of 100, a head of 30, headings of 10 and rows of 20, rows 0 to 2 end
        // exactly at 100 and fit; row 3 opens the next page at y = 10. Without the second
        // condition a row taller than the page would leave an empty page before it.
        if (y + rowHeight_[size_t(r)] > bottom && r > cur.firstRow) {
            cur.endRow = r;
            pages_.push_back(cur);
            cur = Page{r, r, false};
            y = headingHeight_;
        }
        y += rowHeight_[size_t(r)];
    }
    cur.endRow = total + 1;
    if (y + closingHeight_ > bottom) {
        pages_.push_back(cur);
        // The row range is empty, so paint() draws no column headings on this page.
        cur = Page{total + 1, total + 1, false};
    }
    cur.closing = true;
    pages_.push_back(cur);
}

// row runs from 0 to rows.size(); the last value is the total row, which has text in columns 1 and
// 5 only.
QString ReportPages::cell(int row, int column) const {
    if (row == int(d_.rows.size())) {
        if (column == 1) return u("ИТОГО:");
        if (column == 5) return amountTwoDecimals(d_.total);
        return {};
    }
    const ReportRow& r = d_.rows[row];
    switch (column) {
        case 0:
            return r.number;
        case 1:
            return r.account;
        case 2:
            return r.surname;
        case 3:
            return r.name;
        case 4:
            return r.patronymic;
        case 5:
            return amountTwoDecimals(r.amount);
        default:
            return r.note;
    }
}

// The height of the text in that width, wrapped as it is painted.
double ReportPages::measure(const QString& text, const QFont& font, double width, int flags) const {
    const QFontMetricsF fm(font, device_);
    // Text that fits is one line high. Otherwise it is laid out in a rectangle of practically
    // unlimited height, so that only the width forces wrapping.
    if (fm.horizontalAdvance(text) <= width) return fm.height();
    return fm.boundingRect(QRectF(0, 0, width, 1e9), flags | wrapping(fm, text, width), text).height();
}

void ReportPages::paintRow(QPainter& p, int row, double y) const {
    // A negative row means the column headings, which have a height of their own and no entry in
    // rowHeight_.
    const bool heading = row < 0;
    const bool total = row == int(d_.rows.size());
    const double h = heading ? headingHeight_ : rowHeight_[size_t(row)];
    const double padX = 2 * pt_, padY = 1.5 * pt_;
    p.setFont(heading || total ? bold_ : normal_);
    for (int c = 0; c < 7; ++c) {
        const QRectF box(columnLeft_[c], y, columnLeft_[c + 1] - columnLeft_[c], h);
        if (heading) p.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
        p.drawRect(box);
        const QString text = heading ? u(kHeadings[c]) : cell(row, c);
        if (text.isEmpty()) continue;
        const int align = heading ? Qt::AlignHCenter : (c == 0 || c == 5) ? Qt::AlignRight : Qt::AlignLeft;
        const QRectF inner = box.adjusted(padX, padY, -padX, -padY);
        const QFontMetricsF fm(p.font(), device_);
        // No wrap flag for text that fits: measure() counted it as a single line, and a rounding
        // difference must not break it into a second one.
        const int wrap = fm.horizontalAdvance(text) <= inner.width() ? 0 : wrapping(fm, text, inner.width());
        p.drawText(inner, align | Qt::AlignTop | wrap, text);
    }
}

// index must be from 0 to count() - 1. Pages can be painted in any order, since each starts at y =
// 0 and the painter's state is restored at the end.
void ReportPages::paint(QPainter& p, int index) const {
    const Page& pg = pages_[size_t(index)];
    p.save();
    p.setPen(QPen(Qt::black, 0.5 * pt_));
    const double width = page_.width();
    double y = 0;
    auto draw = [&](const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            if (!l.text.isEmpty()) {
                p.setFont(*l.font);
                const QFontMetricsF fm(*l.font, device_);
                p.drawText(QRectF(0, y, width, l.height),
                           l.flags | Qt::AlignTop | wrapping(fm, l.text, width), l.text);
            }
            y += l.height;
        }
    };
    if (index == 0) draw(head_);
    if (pg.endRow > pg.firstRow) {
        paintRow(p, -1, y);
        y += headingHeight_;
        for (int r = pg.firstRow; r < pg.endRow; ++r) {
            paintRow(p, r, y);
            y += rowHeight_[size_t(r)];
        }
    }
    if (pg.closing) draw(closing_);
    p.setFont(small_);
    // The constructor left footHeight_ out of the space it filled with rows, which makes room for
    // the sheet number.
    p.drawText(QRectF(0, page_.height() - footHeight_, width, footHeight_), Qt::AlignRight | Qt::AlignBottom,
               u("Лист %1 из %2").arg(index + 1).arg(count()));
    p.restore();
}

}  // namespace zorvik
