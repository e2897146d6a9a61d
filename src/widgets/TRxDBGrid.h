#pragma once
// A data grid on a table view: whole-row selection, the cursor of the view is the grid's current
// row, fixed column order, and an optional footer row of sums.
#include <QAbstractTableModel>
#include <QTableView>
#include <QVector>

namespace zorvik {

class TTableView;
class TDataStore;

struct GridColumn {
    int field;  // position in the table
    QString title;
    int width = 64;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    bool money = false;    // shown "#0.00"
    QString longest = {};  // the widest value the column must show whole at its default width
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(TTableView& view, QVector<GridColumn> columns, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    const QVector<GridColumn>& columns() const { return columns_; }
    void setEnabledSource(bool on);
    bool sourceEnabled() const { return enabled_; }

private:
    TTableView& view_;
    QVector<GridColumn> columns_;
    bool enabled_ = true;
    // The rows the grid was told of (Qt asks the model for the count only when told of a change);
    // the view's own count otherwise.
    int shown_ = 0;
    int liveCount() const;
    QModelIndexList movedFrom_;  // persistent indexes across a change of the rows
    QVector<qint64> movedKeys_;
};

class TRxDBGrid : public QTableView {
    Q_OBJECT
public:
    // Column 0 is always the hidden "key 1" column; the visible columns start at index 1.
    TRxDBGrid(TTableView& view, QVector<GridColumn> columns, QWidget* parent = nullptr);

    TTableView& dataView() { return view_; }
    void setFooterVisible(bool on);
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const;
    // Width of grid column (model column) index.
    int ColumnWidth(int column) const { return columnWidth(column); }
    void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
    int visibleColumnCount() const;
    // Default width of a column whose width was never stored: the documented pixels, which were
    // meant for a screen font with 6-pixel digits, scaled to the digits of the font in use, and
    // never narrower than the column's title and its longest value need.
    int defaultColumnWidth(int column, int documented) const;
    // The cell's whole text when the column is too narrow to show it, else empty.
    QString cutCellText(const QModelIndex& index) const;
    // Connects the grid to the enable state of its data source.
    void followDataSource(TDataStore& store);

signals:
    void cellClicked();
    void enterPressed();
    void deletePressed();
    void columnMoved(int from, int to);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* e) override;

private:
    void syncSelectionFromView();
    void layoutFooter();
    TTableView& view_;
    GridModel* model_;
    QWidget* footer_ = nullptr;
    QVector<QString> footerTexts_;
    bool syncing_ = false;
    int placeOffset_ = -1;
    int insertedAt_ = -1;  // the row being added, while the model tells of it  // of the current row in the
                           // viewport, across a change of the rows
    friend class GridFooter;
};

}  // namespace zorvik
