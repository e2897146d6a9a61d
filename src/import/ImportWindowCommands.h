#pragma once
// What the employee import window TForm5 does: reading the chosen file, the sheet and the column
// mapping, the ticks, and adding the ticked people to "Список". The reading and marking of the
// rows is ImportRows', the mapping Columns'.
#include "import/Columns.h"
#include "import/ImportRows.h"
#include "import/ImportTable.h"

#include <QObject>

namespace zorvik {

class TForm1;
class TForm5;

class ImportWindowCommands : public QObject {
    Q_OBJECT
public:
    ImportWindowCommands(TForm1& f1, TForm5& form5);

    // Reads the file into the list, a book on its first sheet with a header; a file that cannot be
    // read is reported and leaves it empty.
    bool LoadFile(const QString& path);
    // The rows ticked in the list.
    int CheckedCount() const;

public slots:
    void FormShow();  // every import starts from the choice of a file
    void BitBtnOpenClick();
    void BitBtnAllClick();
    void BitBtnNoneClick();
    void BitBtnColumnsClick();
    void BitBtnImportClick();
    void ComboSheetChange(int index);
    void ColumnsChange();  // a mapping control or "Первая строка — заголовки столбцов"
    void ListViewImportChange();

private:
    void clearAll();
    void showSheet(int index);
    void fillMappingControls();
    void rebuildList();
    void setAllChecks(bool checked);
    void updateInfo();

    TForm1& f1_;
    TForm5& f5_;
    ImportBook book_;
    ImportTable table_;  // the sheet shown
    int totalRows_ = 0;
    ColumnMap map_;
    int headerRowWhenChecked_ = 0;
    QVector<ImportPerson> people_;
    bool loaded_ = false;
    bool filling_ = false;
};

}  // namespace zorvik
