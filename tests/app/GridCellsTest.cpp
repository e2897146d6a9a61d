// The grids draw their plain cells themselves: what they draw is what the stock delegate and the
// style draw, pixel for pixel, for short and cut texts, left and right aligned, texts with control
// characters, enabled and disabled, and the current row of a focused grid.
#include "platform/Text.h"
#include "store/TTableView.h"
#include "support/ProgramFixture.h"
#include "widgets/TRxDBGrid.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

QImage shot(TRxDBGrid* g) { return g->viewport()->grab().toImage(); }

// How many pixels differ, and where the first is ("-1" when the sizes differ).
QString difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "-1";
    int n = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) first = QPoint(x, y);
    return n == 0 ? "0" : QString("%1, the first at %2,%3").arg(n).arg(first.x()).arg(first.y());
}

// The same grid drawn by its own delegate and lines and by the stock delegate and pen.
void expectSameAsStock(TRxDBGrid* g) {
    QAbstractItemDelegate* own = g->itemDelegate();
    const QImage mine = shot(g);
    QStyledItemDelegate stock;
    g->setItemDelegate(&stock);
    g->setGridStyle(Qt::SolidLine);
    const QImage theirs = shot(g);
    g->setGridStyle(Qt::NoPen);
    g->setItemDelegate(own);
    EXPECT_EQ(difference(mine, theirs), "0");
}

class GridCells : public ::testing::Test {
protected:
    void SetUp() override {
        fx.start();
        // Short and long surnames (the long ones are cut with an ellipsis), amounts aligned right.
        const char* surnames[] = {"Ли",
                                  "Иванов",
                                  "Щукин-Пересветов",
                                  "Большеземельцев-Водопьянов",
                                  "Ёжикова",
                                  "Кузнецова-Малиновская-Оболенская",
                                  "Две\nстроки",
                                  "Таб\tуляция"};
        int i = 0;
        for (const char* s : surnames) {
            const QString account = QString("408178100000000000%1").arg(++i, 2, 10, QLatin1Char('0'));
            fx.addEmployee(u(s), u("Имя"), u("Отчество"), account);
            fx.addPayroll(u(s), u("Имя"), u("Отчество"), 1234567.89 / i, account);
        }
        fx.restart();
    }
    ProgramFixture fx;
};

TEST_F(GridCells, PlainCellsAreDrawnAsTheStockDelegateDrawsThem) {
    for (TRxDBGrid* g : {fx.f1().RxDBGrid1, fx.f1().RxDBGrid2, fx.f1().RxDBGrid3}) {
        SCOPED_TRACE(g->objectName().toStdString());
        g->resize(520, 200);
        for (int c = 1; c < g->model()->columnCount(); ++c) g->setColumnWidth(c, 40 + 15 * c);
        ASSERT_GT(g->model()->rowCount(), 3);
        expectSameAsStock(g);
        g->setEnabled(false);
        expectSameAsStock(g);
        g->setEnabled(true);
        // Scrolled to the right and down, the headers hidden: the lines follow.
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        g->verticalScrollBar()->setValue(1);
        expectSameAsStock(g);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        expectSameAsStock(g);
    }
}

TEST_F(GridCells, TheCurrentRowOfAFocusedGridIsDrawnTheStockWay) {
    fx.f1().activateWindow();
    TRxDBGrid* g = fx.f1().RxDBGrid1;
    g->resize(520, 200);
    g->setFocus();
    g->dataView().MoveTo(2);
    expectSameAsStock(g);
}

// The row indicator column draws its boxes itself: as a stock header with the grid's style sheet
// draws them, the current row's box as every other.
TEST_F(GridCells, TheRowIndicatorsAreTheStockHeadersBoxes) {
    for (TRxDBGrid* g : {fx.f1().RxDBGrid1, fx.f1().RxDBGrid3}) {
        SCOPED_TRACE(g->objectName().toStdString());
        g->resize(520, 200);
        g->dataView().MoveTo(2);
        QHeaderView* own = g->verticalHeader();
        QHeaderView stock(Qt::Vertical);
        stock.setModel(g->model());
        stock.setSelectionModel(g->selectionModel());
        stock.setHighlightSections(true);
        stock.setStyleSheet(g->styleSheet());
        stock.setSectionResizeMode(QHeaderView::Fixed);
        stock.setDefaultSectionSize(own->defaultSectionSize());
        own->grab();  // lays the grid out
        stock.resize(own->size());
        for (int offset : {0, 1}) {
            own->setOffset(offset);
            stock.setOffset(offset);
            const QImage mine = own->grab().toImage();
            const QImage theirs = stock.grab().toImage();
            EXPECT_EQ(difference(mine, theirs), "0") << "offset " << offset;
        }
    }
}

}  // namespace
