// What the clerk must read fits in the font in use: the grids' default columns, the value labels
// and the main window's layout, over the usual font, a larger one and scaled screens (a scaled
// screen gives the same logical font a larger size in pixels, which is what is measured here).
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "widgets/TValueLabel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// The application font for one test; the usual one comes back afterwards.
class AppFont {
public:
    explicit AppFont(const QFont& f) : saved_(QApplication::font()) { QApplication::setFont(f); }
    ~AppFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

struct FontCase {
    const char* name;
    double scale;   // of the usual point size; 0 when pointSize is given
    int pointSize;  // an absolute size
};

const FontCase kFonts[] = {
    {"usual font", 1.0, 0},      {"larger font (12 pt)", 0, 12}, {"screen at 125 %", 1.25, 0},
    {"screen at 150 %", 1.5, 0}, {"screen at 200 %", 2.0, 0},
};

QFont fontFor(const FontCase& c) {
    QFont f = QApplication::font();
    if (c.pointSize > 0)
        f.setPointSize(c.pointSize);
    else
        f.setPointSizeF(f.pointSizeF() * c.scale);
    return f;
}

// The widest value each column must show whole at its default width.
QString sampleFor(const QString& title) {
    if (title == u("Фамилия")) return u("Большеземельцев");  // 15 letters
    if (title == u("Номер счёта")) return "40817810000000000000";
    if (title == u("Сумма")) return u("9 999 999,99");
    if (title == u("№ п/п")) return "100000";
    return {};
}

struct GridCase {
    int grid;
    QList<int> documented;
};
const GridCase kGrids[] = {
    {1, {100, 100, 100, 100, 130}},  // no useful documented widths: the picker's
    {2, {100, 100, 100, 100, 130}},
    {3, {100, 100, 100, 50, 130, 50}},
};

TRxDBGrid* gridOf(TForm1& f, int g) { return g == 1 ? f.RxDBGrid1 : g == 2 ? f.RxDBGrid2 : f.RxDBGrid3; }

// A cell's text needs its width plus the item's margins (3 pixels a side in the usual styles);
// a title its width plus the section's padding and border.
constexpr int kCellRoom = 6;
constexpr int kTitleRoom = 8;

int textWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// Visible labels, buttons and grids placed on a parent; containers are looked into.
QList<QWidget*> readables(QWidget* parent) {
    QList<QWidget*> out;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden()) continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<TRxDBGrid*>(w))
            out << w;
    }
    return out;
}

// Nothing on a tab overlaps, passes its parent's edge or has less room than its text needs.
void expectNothingCut(QWidget* parent, const std::string& where) {
    const QList<QWidget*> ws = readables(parent);
    for (QWidget* w : ws) {
        const std::string name = w->objectName().toStdString() + " " + where;
        EXPECT_GE(w->x(), 0) << name;
        EXPECT_LE(w->geometry().right(), parent->contentsRect().right()) << name;
        EXPECT_LE(w->geometry().bottom(), parent->height()) << name;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap()) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height()) << name;
            } else {
                EXPECT_LE(textWidth(l, l->text()), l->contentsRect().width())
                    << name << " \"" << l->text().toStdString() << "\"";
            }
        }
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(textWidth(b, b->text()) + 6, b->width()) << name;
        }
        for (QWidget* o : ws) {
            if (o != w && o->objectName() < w->objectName()) {
                EXPECT_FALSE(o->geometry().intersects(w->geometry()))
                    << name << " overlaps " << o->objectName().toStdString();
            }
        }
    }
}

}  // namespace

TEST(FitsTheFont, DefaultColumnsShowTitlesAndLongestValuesWhole) {
    for (const FontCase& fc : kFonts) {
        AppFont font(fontFor(fc));
        ProgramFixture fx;
        fx.start();
        for (const GridCase& gc : kGrids) {
            TRxDBGrid* g = gridOf(fx.f1(), gc.grid);
            QFont titleFont = g->horizontalHeader()->font();
            titleFont.setBold(true);
            const QFontMetrics titles(titleFont);
            for (int k = 1; k <= gc.documented.size(); ++k) {
                const QString title = g->model()->headerData(k, Qt::Horizontal).toString();
                const std::string where = std::string(fc.name) + ", grid " + std::to_string(gc.grid) + " \"" +
                                          title.toStdString() + "\"";
                const int w = g->ColumnWidth(k);
                EXPECT_GE(w, gc.documented[k - 1]) << where;
                EXPECT_GE(w, titles.horizontalAdvance(title) + kTitleRoom) << where;
                if (!sampleFor(title).isEmpty()) {
                    EXPECT_GE(w, g->fontMetrics().horizontalAdvance(sampleFor(title)) + kCellRoom) << where;
                }
            }
        }
    }
}

TEST(FitsTheFont, AtTheSmallDocumentedFontTheDocumentedWidthsStay) {
    QFont small = QApplication::font();
    small.setPixelSize(8);  // digits of about 5 pixels: the documented pixels hold the texts
    AppFont font(small);
    ProgramFixture fx;
    fx.start();
    EXPECT_EQ(fx.f1().RxDBGrid3->ColumnWidth(2), 100);
    EXPECT_EQ(fx.f1().RxDBGrid3->ColumnWidth(5), 130);
}

TEST(FitsTheFont, StoredWidthsWinInEveryFont) {
    for (const FontCase& fc : kFonts) {
        AppFont font(fontFor(fc));
        ProgramFixture fx;
        fx.folder.write("zelvo.ini",
                        "[RXDBGrid1]\r\ncol0=41\r\ncol4=42\r\n[RXDBGrid2]\r\ncol0=43\r\n[RXDBGrid3]\r\ncol3="
                        "44\r\ncol5=45\r\n");
        fx.start();
        TForm1& f = fx.f1();
        EXPECT_EQ(f.RxDBGrid1->ColumnWidth(1), 41) << fc.name;
        EXPECT_EQ(f.RxDBGrid1->ColumnWidth(5), 42) << fc.name;
        EXPECT_EQ(f.RxDBGrid2->ColumnWidth(1), 43) << fc.name;
        EXPECT_EQ(f.RxDBGrid3->ColumnWidth(4), 44) << fc.name;
        EXPECT_EQ(f.RxDBGrid3->ColumnWidth(6), 45) << fc.name;
        // A key that is missing still gets the width for the font.
        EXPECT_EQ(f.RxDBGrid3->ColumnWidth(5), f.RxDBGrid3->defaultColumnWidth(5, 130)) << fc.name;
        fx.stop();
        TSettingsStore ini(fx.folder.path("zelvo.ini"));
        EXPECT_EQ(ini.ReadInteger("RXDBGrid3", "col3", 0), 44) << fc.name;
    }
}

void showLongestValues(TForm1& f) {
    f.Label15->setText("100000");
    f.Label23->setText("100000");
    f.Label8->setText("999");
    f.Label19->setText(u("9999999999,99 руб."));
    f.Panel1->setText(u("30 сентября 2026, Воскресенье"));
    f.RxClock1->setText("23:59:59");
}

TEST(FitsTheFont, ValueLabelsHoldTheirLongestValues) {
    for (const FontCase& fc : kFonts) {
        AppFont font(fontFor(fc));
        ProgramFixture fx;
        fx.start();
        TForm1& f = fx.f1();
        showLongestValues(f);
        for (QLabel* l : {f.Label15, f.Label23, f.Label8, f.Label19, f.Panel1, f.RxClock1})
            EXPECT_LE(textWidth(l, l->text()), l->contentsRect().width())
                << fc.name << " " << l->objectName().toStdString();
    }
}

TEST(FitsTheFont, NothingOnTheMainWindowIsCut) {
    struct Size {
        const char* name;
        int w, h;
    };
    // The documented client size, and a 1366 x 768 screen maximized (less the title and menu).
    const Size sizes[] = {{"1018 x 672", 1018, 672}, {"1366 x 768 maximized", 1366, 700}};
    // At 150 % and 200 % the desktop scales the whole window, not only its font, so the window
    // is laid out in the same logical pixels as at the usual size; a larger font alone is the
    // harder case, and up to 125 % it must fit the documented size.
    for (const FontCase& fc : {kFonts[0], kFonts[1], kFonts[2]}) {
        AppFont font(fontFor(fc));
        ProgramFixture fx;
        fx.start();
        TForm1& f = fx.f1();
        showLongestValues(f);
        f.showNormal();
        for (const Size& s : sizes) {
            for (int tab = 0; tab < 2; ++tab) {
                f.PageControl1->setCurrentIndex(tab);
                f.PageControl1->resize(s.w, s.h);
                QApplication::processEvents();
                f.ApplyLayout();
                const std::string where = std::string(fc.name) + ", " + s.name;
                expectNothingCut(f.PageControl1->currentWidget(), where);
                if (tab == 0) expectNothingCut(f.GroupBox1, where);
            }
            const std::string where = std::string(fc.name) + ", " + s.name;
            for (QLabel* l : {f.RxClock1, f.Panel1}) {
                EXPECT_LE(l->geometry().right(), f.PageControl1->width()) << where;
                EXPECT_GT(l->x(), f.PageControl1->tabBar()->geometry().right()) << where;
            }
            EXPECT_FALSE(f.RxClock1->geometry().intersects(f.Panel1->geometry())) << where;
        }
    }
}

TEST(FitsTheFont, AtTheUsualFontTheDocumentedPlacesStay) {
    ProgramFixture fx;
    fx.start();
    TForm1& f = fx.f1();
    f.showNormal();
    const int W = 1018, H = 672, Half = 479;
    f.PageControl1->resize(W, H);
    f.ApplyLayout();
    EXPECT_EQ(f.RxDBGrid2->geometry(), QRect(8, 24, Half, H - 180));
    // The buttons between the grids stand clear of the left grid, which the documented
    // "width + 3" of a grid at 8 pixels would not; the right grid keeps its right edge.
    EXPECT_GT(f.BitBtn14->x(), f.RxDBGrid2->geometry().right());
    EXPECT_GT(f.RxDBGrid3->x(), f.Button13->geometry().right());
    EXPECT_EQ(f.RxDBGrid3->geometry().right(), Half + 50 + Half - 1);
    EXPECT_EQ(f.Label23->x(), W - 60);
    EXPECT_EQ(f.Label22->x(), W - 200);
    EXPECT_EQ(f.Label19->x(), Half + 210);
    EXPECT_EQ(f.BitBtn9->x(), W - 687);
    EXPECT_EQ(f.BitBtn13->x(), W - 87);
    EXPECT_EQ(f.Panel1->x(), W - 400);
    EXPECT_EQ(f.RxClock1->x(), W - 100);
}

TEST(FitsTheFont, ACutCellShowsItsWholeTextAsATooltip) {
    ProgramFixture fx;
    fx.start();
    fx.addEmployee(u("Большеземельцев"), u("Константин"), u("Константинович"), "40817810000000000001");
    TRxDBGrid* g = fx.f1().RxDBGrid1;
    const QModelIndex surname = g->model()->index(0, 1);
    EXPECT_EQ(g->cutCellText(surname), QString());  // whole at the default width
    g->SetColumnWidth(1, 30);                       // the clerk narrows the column
    EXPECT_EQ(g->cutCellText(surname), u("Большеземельцев"));
    EXPECT_EQ(g->cutCellText(g->model()->index(0, 5)), QString());
    // Hovering the cut cell shows the tooltip.
    g->show();
    const QPoint at = g->visualRect(surname).center();
    QHelpEvent help(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), u("Большеземельцев"));
    QToolTip::hideText();
}
