#include "widgets/TRxDBGrid.h"

#include "platform/Money.h"
#include "store/TDataStore.h"
#include "widgets/Look.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zorvik {

GridModel::GridModel(TTableView& view, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), view_(view), columns_(std::move(columns)), shown_(liveCount()) {
    connect(&view_, &TTableView::reset, this, [this] {
        beginResetModel();
        shown_ = liveCount();
        endResetModel();
    });
    // One row added while the rest is held back: the grid makes room for it alone.
    connect(&view_, &TTableView::rowInserted, this, [this](int row) {
        if (liveCount() != shown_ + 1 || row > shown_) {
            beginResetModel();
            shown_ = liveCount();
            endResetModel();
            return;
        }
        beginInsertRows({}, row, row);
        ++shown_;
        endInsertRows();
    });
    connect(&view_, &TTableView::rowChanged, this, [this](int row) {
        if (!enabled_) return;
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        else if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    // Filtering, sorting, adding and removing rows: the grid keeps its place and its current
    // row, which is followed by its "key 1".
    connect(&view_, &TTableView::layoutAboutToChange, this, [this] {
        emit layoutAboutToBeChanged();
        movedFrom_ = persistentIndexList();
        movedKeys_.clear();
        const int n = std::min(shown_, liveCount());
        for (const QModelIndex& i : std::as_const(movedFrom_))
            movedKeys_.push_back(i.row() < n ? view_.valueAt(i.row(), 0).toLongLong() : -1);
    });
    connect(&view_, &TTableView::layoutChanged, this, [this] {
        QModelIndexList to;
        to.reserve(movedFrom_.size());
        // A selected row holds several indexes: each key is looked up once.
        qint64 lastKey = -1;
        int lastRow = -1;
        for (int k = 0; k < movedFrom_.size(); ++k) {
            const qint64 key = enabled_ ? movedKeys_[k] : -1;
            if (key != lastKey) {
                lastKey = key;
                lastRow = key < 0 ? -1 : view_.IndexOfKey(key);
            }
            to.push_back(lastRow < 0 ? QModelIndex() : index(lastRow, movedFrom_[k].column()));
        }
        changePersistentIndexList(movedFrom_, to);
        movedFrom_.clear();
        movedKeys_.clear();
        shown_ = liveCount();
        emit layoutChanged();
    });
}

void GridModel::setEnabledSource(bool on) {
    beginResetModel();
    enabled_ = on;
    shown_ = liveCount();
    endResetModel();
}

int GridModel::liveCount() const { return enabled_ && view_.Active() ? view_.RecordCount() : 0; }

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // The rows as the view holds them now, however many the grid was last told of.
    if (!index.isValid() || index.row() >= std::min(shown_, liveCount())) return {};
    const GridColumn& c = columns_[index.column()];
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(c.align);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const QVariant& v = view_.valueAt(index.row(), c.field);
    if (!v.isValid() || v.isNull()) return QString();
    if (c.money) return amountTwoDecimals(v.toDouble());
    // A text read at load points into the view's own blocks: the grid hands out a copy.
    QString text = v.toString();
    text.detach();
    return text;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && section < columns_.size()) {
        if (role == Qt::DisplayRole) return columns_[section].title;
        if (role == Qt::ForegroundRole) return gridTitleColor();
        if (role == Qt::FontRole) return gridTitleFont(QFont());
    }
    if (o == Qt::Vertical && role == Qt::DisplayRole) return QString();
    return {};
}

// The sections of both headers: yellow boxes with a grey border.
const QColor kSectionBorder(0xa0, 0xa0, 0xa0);

// The row indicator column: fixed width and no text, so its size never depends on the rows
// (a stock header measures up to 200 rows after every reset of the model).
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);  // as the stock header: a click selects the row
        setHighlightSections(true);
    }
    QSize sizeHint() const override { return QSize(12, defaultSectionSize()); }

    // Rows filtered, sorted or moved: every section is of one size and never hidden, so only the
    // count follows the model. The stock header walks all its sections before and after every
    // such change, which on a hundred thousand rows costs more than drawing the screen.
    void setModel(QAbstractItemModel* model) override {
        if (model == this->model()) return;
        if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
        QHeaderView::setModel(model);
        if (!model) return;
        disconnect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, nullptr);
        disconnect(model, &QAbstractItemModel::layoutChanged, this, nullptr);
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            initializeSections();
            viewport()->update();
        });
    }

protected:
    // Every section is the same empty box of the grid's style sheet, whatever its state: drawn
    // straight, not through the style sheet's rules (a screen of them costs as much as the rows).
    void paintSection(QPainter* p, const QRect& rect, int) const override {
        if (!rect.isValid()) return;
        p->fillRect(rect, kSectionBorder);
        p->fillRect(rect.adjusted(1, 1, -1, -1), QColor(Qt::yellow));
    }
};

// A plain cell (the grid's model gives only a text and its alignment; neither selected nor
// current) is drawn straight with the painter as the style would draw it: the stock delegate lays
// its text out three times through the style, which is most of what drawing a screen of rows
// costs. Every other cell is drawn the stock way.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        constexpr QStyle::State special =
            QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
        if ((option.state & special) || (option.features & ~QStyleOptionViewItem::Alternate) ||
            option.direction != Qt::LeftToRight || !option.widget)
            return QStyledItemDelegate::paint(p, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return;
        // A control character or a line break is shown as the stock delegate shows it.
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                return c.unicode() < 0x20 || c.category() == QChar::Separator_Line ||
                       c.category() == QChar::Separator_Paragraph;
            }))
            return QStyledItemDelegate::paint(p, option, index);
        const QVariant a = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment align = a.isValid() ? a.value<Qt::Alignment>() : option.displayAlignment;
        // The text's room: the cell less the style's margin for the focus frame.
        const int margin =
            option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
        if (room.width() <= 0) return;
        const QFontMetrics& fm = option.fontMetrics;
        const QStaticText& whole = laidOut(text, option.font);
        const bool fits = std::ceil(whole.size().width()) <= room.width();
        const QString shown = fits ? text : fm.elidedText(text, option.textElideMode, room.width());
        // Glyphs may sit between pixels: a right or centred text starts where the style's line
        // would put it, to the fraction.
        qreal x = room.left();
        if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal width =
                fits ? whole.size().width() : QFontMetricsF(option.font).horizontalAdvance(shown);
            x = align & Qt::AlignRight ? room.left() + room.width() - width
                                       : room.left() + (room.width() - width) / 2;
        }
        int y = room.top() + fm.ascent();
        if (align & Qt::AlignBottom)
            y = room.bottom() + 1 - fm.descent();
        else if (!(align & Qt::AlignTop))
            y = room.top() + (room.height() - fm.height()) / 2 + fm.ascent();
        QPalette::ColorGroup cg =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(option.state & QStyle::State_Active)) cg = QPalette::Inactive;
        p->save();
        p->setClipRect(option.rect, Qt::IntersectClip);
        p->setFont(option.font);
        p->setPen(option.palette.color(cg, QPalette::Text));
        if (fits)
            p->drawStaticText(QPointF(x, y - fm.ascent()), whole);
        else
            p->drawText(QPointF(x, y), shown);
        p->restore();
    }

private:
    // Texts laid out once, by text: the same names come back screen after screen (the first
    // rows of a search as it narrows, first names and patronymics everywhere).
    const QStaticText& laidOut(const QString& text, const QFont& font) const {
        if (font != laidOutFont_) {
            laidOut_.clear();
            laidOutFont_ = font;
        }
        auto it = laidOut_.constFind(text);
        if (it == laidOut_.cend()) {
            if (laidOut_.size() >= kLaidOutMost) laidOut_.clear();
            QStaticText t(text);
            t.setTextFormat(Qt::PlainText);
            t.prepare(QTransform(), font);
            it = laidOut_.insert(text, t);
        }
        return *it;
    }
    static constexpr qsizetype kLaidOutMost = 4096;
    mutable QHash<QString, QStaticText> laidOut_;
    mutable QFont laidOutFont_;
};

class GridFooter : public QWidget {
public:
    explicit GridFooter(TRxDBGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(Qt::yellow));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::red);
        QHeaderView* h = grid_->horizontalHeader();
        const int offset = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
        for (int c = 0; c < grid_->footerTexts_.size(); ++c) {
            if (grid_->isColumnHidden(c) || grid_->footerTexts_[c].isEmpty()) continue;
            QRect r(offset + h->sectionViewportPosition(c) + 2, 0, h->sectionSize(c) - 4, height());
            const int need = p.fontMetrics().horizontalAdvance(grid_->footerTexts_[c]) + 4;
            if (need > r.width()) r.setLeft(r.right() - need);  // a long sum reaches to the left
            p.drawText(r, Qt::AlignVCenter | Qt::AlignHCenter, grid_->footerTexts_[c]);
        }
    }

private:
    TRxDBGrid* grid_;
};

TRxDBGrid::TRxDBGrid(TTableView& view, QVector<GridColumn> columns, QWidget* parent)
    : QTableView(parent), view_(view) {
    model_ = new GridModel(view, columns, this);
    setModel(model_);
    footerTexts_.resize(columns.size());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setItemDelegate(new GridDelegate(this));
    // The grid lines are drawn by paintEvent below; the table keeps the room for them.
    setGridStyle(Qt::NoPen);
    setVerticalHeader(new IndicatorHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);  // the row indicator
    // Rows of one height: the header need not measure twenty thousand of them after a filter.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A stored width is applied as it is, however narrow, whatever the font's own minimum.
    horizontalHeader()->setMinimumSectionSize(5);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    // The rows filtered, sorted or moved: the titles stay as they are and are not drawn again.
    disconnect(model_, &QAbstractItemModel::layoutAboutToBeChanged, horizontalHeader(), nullptr);
    disconnect(model_, &QAbstractItemModel::layoutChanged, horizontalHeader(), nullptr);
    setWordWrap(false);
    // Names, accounts and amounts need no kerning or ligatures: the cells skip the shaping step,
    // which is most of what painting a screen of them costs.
    QFont f = font();
    f.setStyleStrategy(QFont::PreferNoShaping);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, windowsColor(16776176));
    setPalette(pal);
    setStyleSheet(
        QString("QHeaderView::section { background-color: yellow; border: 1px solid %1; padding: 2px; }"
                "QTableCornerButton::section { background-color: yellow; }")
            .arg(kSectionBorder.name()));
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        setColumnHidden(i, !columns[i].visible);
    }
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // Column order is fixed: the column dragged to a new place goes back.
        QSignalBlocker block(horizontalHeader());
        horizontalHeader()->moveSection(to, from);
        emit columnMoved(from, to);
    });
    // When the rows change under it, the current row keeps its place on the screen.
    connect(model_, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        const QModelIndex cur = currentIndex();
        placeOffset_ = cur.isValid() ? rowViewportPosition(cur.row()) : -1;
        if (placeOffset_ >= viewport()->height()) placeOffset_ = -1;
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
        const QModelIndex cur = currentIndex();
        if (placeOffset_ < 0 || !cur.isValid() || cur.row() != view_.currentIndex()) return;
        updateGeometries();
        const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            verticalScrollBar()->setValue(std::max(0, cur.row() - placeOffset_ / rowHeight));
        else
            verticalScrollBar()->setValue(std::max(0, cur.row() * rowHeight - placeOffset_));
    });
    // A row added: the rows above it stay as they were drawn, only those from it down are drawn
    // again (the stock table draws every row it shows whenever the count changes).
    disconnect(verticalHeader(), SIGNAL(sectionCountChanged(int, int)), this,
               SLOT(rowCountChanged(int, int)));
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first) { insertedAt_ = first; });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { insertedAt_ = -1; });
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, [this](int from, int to) {
        if (insertedAt_ < 0) return rowCountChanged(from, to);
        // Rows of one height, scrolled a row at a time, the scroll bar shown already: the one row
        // more moves the end of the scroll bar by one; anything else is laid out as usual (the
        // stock layout draws every row again).
        QScrollBar* bar = verticalScrollBar();
        if (to == from + 1 && bar->maximum() > 0 && verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            bar->setMaximum(bar->maximum() + 1);
        else
            updateGeometries();
        QRect moved = viewport()->rect();
        moved.setTop(std::max(0, rowViewportPosition(insertedAt_)));
        viewport()->update(moved);
    });
    connect(&view_, &TTableView::currentChanged, this, [this] { syncSelectionFromView(); });
    connect(&view_, &TTableView::reset, this, [this] { syncSelectionFromView(); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (syncing_ || !cur.isValid()) return;
        if (view_.RecNo() != cur.row() + 1) view_.MoveTo(cur.row() + 1);
    });
    connect(this, &QTableView::clicked, this, [this] { emit cellClicked(); });
}

void TRxDBGrid::followDataSource(TDataStore& store) {
    connect(&store, &TDataStore::dataSourcesChanged, this, [this](bool on) {
        model_->setEnabledSource(on);
        syncSelectionFromView();
    });
}

int TRxDBGrid::visibleColumnCount() const {
    int n = 0;
    for (int i = 0; i < model_->columnCount(); ++i) n += isColumnHidden(i) ? 0 : 1;
    return n;
}

namespace {
// Room beside a cell's text (the item's margins and the focus frame) and beside a title (the
// section's padding and border, as the style sheet above sets them, and a little slack).
constexpr int kCellMargin = 10;
constexpr int kTitleMargin = 14;
}  // namespace

int TRxDBGrid::defaultColumnWidth(int column, int documented) const {
    const QFontMetrics cells(font());
    // Titles are measured bold: the grids' titles may be drawn bold, and then they still fit.
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    const QFontMetrics titles(titleFont);
    const double digit = cells.horizontalAdvance(QLatin1Char('0'));
    int w = std::max(documented, int(std::ceil(documented * digit / 6.0)));
    if (column >= 0 && column < model_->columns().size()) {
        const GridColumn& c = model_->columns()[column];
        w = std::max(w, titles.horizontalAdvance(c.title) + kTitleMargin);
        if (!c.longest.isEmpty()) w = std::max(w, cells.horizontalAdvance(c.longest) + kCellMargin);
    }
    return w;
}

QString TRxDBGrid::cutCellText(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return {};
    const int room = columnWidth(index.column()) - kCellMargin;
    return fontMetrics().horizontalAdvance(text) > room ? text : QString();
}

bool TRxDBGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString whole = cutCellText(indexAt(help->pos()));
        if (whole.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), whole, viewport(), visualRect(indexAt(help->pos())));
        return true;
    }
    return QTableView::viewportEvent(e);
}

void TRxDBGrid::syncSelectionFromView() {
    if (syncing_) return;
    syncing_ = true;
    int row = view_.currentIndex();
    if (row >= 0 && row < model_->rowCount()) {
        int col = 1;
        while (col < model_->columnCount() && isColumnHidden(col)) ++col;
        QModelIndex idx = model_->index(row, std::min(col, model_->columnCount() - 1));
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void TRxDBGrid::setFooterVisible(bool on) {
    if (on && !footer_) {
        footer_ = new GridFooter(this);
        footer_->show();
    }
    if (footer_) footer_->setVisible(on);
    updateGeometries();
}

void TRxDBGrid::setFooterText(int column, const QString& text) {
    if (column < 0 || column >= footerTexts_.size()) return;
    footerTexts_[column] = text;
    if (footer_) footer_->update();
}

QString TRxDBGrid::footerText(int column) const {
    return column >= 0 && column < footerTexts_.size() ? footerTexts_[column] : QString();
}

// The table sets its own margins for the headers here; the footer's strip goes under the rows,
// above the horizontal scroll bar.
void TRxDBGrid::updateGeometries() {
    QTableView::updateGeometries();
    const int bottom = footer_ && footer_->isVisibleTo(this) ? fontMetrics().height() + 8 : 0;
    const QMargins m = viewportMargins();
    if (m.bottom() != bottom) setViewportMargins(m.left(), m.top(), m.right(), bottom);
    layoutFooter();
}

void TRxDBGrid::layoutFooter() {
    if (!footer_) return;
    const int h = fontMetrics().height() + 8;
    QRect vp = viewport()->geometry();
    footer_->setGeometry(vp.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                         vp.bottom() + 1,
                         vp.width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0), h);
    footer_->update();
}

void TRxDBGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    layoutFooter();
}

void TRxDBGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (footer_ && dx) footer_->update();
}

namespace {
// Calls line(at) with the last pixel of each shown section of the header between from and to.
template <class Line>
void forSectionEnds(const QHeaderView* h, int from, int to, const Line& line) {
    const int first = std::max(h->visualIndexAt(from), 0);
    int last = h->visualIndexAt(to);
    if (last < 0) last = h->count() - 1;
    for (int v = first; v <= last; ++v) {
        const int s = h->logicalIndex(v);
        if (!h->isSectionHidden(s)) line(h->sectionViewportPosition(s) + h->sectionSize(s) - 1);
    }
}
}  // namespace

// The lines between the cells, where the stock table draws them, as filled rectangles: the stock
// pen draws a vertical line a pixel at a time and hands each few dozen pixels to a thread pool,
// which costs more than the rest of the rows. With a pen of its own set, the table draws them.
void TRxDBGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (!showGrid() || gridStyle() != Qt::NoPen) return;
    QHeaderView* rows = verticalHeader();
    QHeaderView* cols = horizontalHeader();
    if (rows->count() == 0 || cols->count() == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const int lastY = rows->length() - rows->offset() - 1;  // the bottom of the last row
    const int lastX = cols->length() - cols->offset() - 1;
    QPainter p(viewport());
    for (QRect area : e->region()) {
        area.setBottom(std::min(area.bottom(), lastY));
        area.setRight(std::min(area.right(), lastX));
        if (!area.isValid()) continue;
        forSectionEnds(rows, area.top(), area.bottom(),
                       [&](int y) { p.fillRect(QRect(area.left(), y, area.width(), 1), color); });
        forSectionEnds(cols, area.left(), area.right(),
                       [&](int x) { p.fillRect(QRect(x, area.top(), 1, area.height()), color); });
    }
}

void TRxDBGrid::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    QTableView::keyPressEvent(e);
}

}  // namespace zorvik
