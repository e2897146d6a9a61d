#pragma once
// What the list files window knows without widgets: the folders it lists, one row per list
// file, the archive sweep, the order of rows and loading a list back into the payroll table.
#include "listfiles/BankListFile.h"
#include "platform/Paths.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zorvik {

class TSettingsStore;
class TTableView;

// One row of the window: every value as text, "" where the file says nothing.
struct TListFileInfo {
    QString fileName;       // "Имя файла", with the extension
    QString listNumber;     // "№ списка": the last three characters of the name before its first "."
    QString orderNumber;    // "П/П №"
    QString orderDate;      // "П/П от"
    QString employeeCount;  // "Число сотрудников"
    QString total;          // "Сумма"
    QString kind;           // "Вид зачисления"
    QString path;           // "Путь": the folder + the file name
    QString check;  // "Проверка": totalMismatchMark() when the rows do not add up to the total

    // The file was read and holds a list (more than 7 records): copying needs no more.
    bool holdsList() const;
    // ...and its name carries the list number, as reopening needs.
    bool complete() const;
};

// The columns of the window, in order.
enum ListColumn {
    colFileName,
    colListNumber,
    colOrderNumber,
    colOrderDate,
    colEmployeeCount,
    colTotal,
    colKind,
    colPath,
    colCheck,  // after the documented columns
    listColumnCount
};
// "сумма не сходится"
QString totalMismatchMark();
QString listColumnTitle(int column);
QString listColumnText(const TListFileInfo& row, int column);

// "001" .. "007" give "01" .. "07"; another whole number n gives itself up to 7 and "07" above;
// anything else gives "".
QString kindOfCreditText(const QString& code);

// "f1234001.dbf" gives "001".
QString listNumberText(const QString& fileName);
// The list number as a whole number; none for a name that does not end in digits.
std::optional<int> listNumberValue(const QString& listNumberText);

// The "*.dbf" files directly in folder, by name (the writer's unfinished temporary files left out).
QStringList listFileNames(const QString& folder);

// Name and number of the file, then what it says when it holds a list. A file that cannot be
// opened or read raises TDBF's error; the other columns of the row then stay empty.
TListFileInfo readListFileInfo(const QString& folder, const QString& fileName);

// One row per list file of folder. A file that cannot be read still has its row (name and number)
// and its error, named with the file, goes to onError; the rest of the folder is listed all the same.
std::vector<TListFileInfo> readListFolder(const QString& folder,
                                          const std::function<void(const EDBFError&)>& onError);

// Every "*.dbf" directly in ARCHIV/ goes into the folder of the year it was last written
// (ARCHIV/<yyyy>/, made when missing), replacing a namesake there. Failures are silent.
void sweepArchive(const ProgramFolder& folder);
// The year folders of the archive (four digits), in ascending order.
QList<int> archiveYears(const ProgramFolder& folder);

// The order of a header click: by the list number as a whole number (a name without one counts
// as 0) or by "П/П №" upper-cased; other columns keep the order. direction is 1 or -1.
bool sortsBy(int column);
int compareRows(const TListFileInfo& a, const TListFileInfo& b, int column, int direction);

// The file work of the window's commands. Moves never replace a namesake (the file then stays
// where it is) and failures are silent: the window refills from the folders afterwards, so it
// shows what really is there.
// Deletes ZELVO/<fileName>; true when the file is gone.
bool deleteListFile(const ProgramFolder& folder, const QString& fileName);
// Moves ZELVO/<fileName> into ARCHIV/ (made when missing); the next sweep puts it in its year.
void sendToArchive(const ProgramFolder& folder, const QString& fileName);
// Moves each archived file (full paths) back into ZELVO/ (made when missing).
void extractFromArchive(const ProgramFolder& folder, const std::vector<QString>& paths);
// Deletes each file (full paths).
void deleteFiles(const std::vector<QString>& paths);

// Loading a list file back into the payroll table.
struct LoadedList {
    int listNumber = 0;  // from the file name
    struct Row {
        QString surname, name, patronymic, account;
        double amount = 0;
    };
    std::vector<Row> rows;  // the employee rows, in file order
};
// Reads the employee rows of the list file; TDBF's errors pass through, and an amount that is not
// a number is refused (EDBFError naming the row) before anything is loaded.
LoadedList readListForPayroll(const QString& path);
// Inserts the rows into the payroll table in one transaction.
void loadIntoPayroll(TTableView& payroll, const LoadedList& list);

// The counter rule of reopening: when the list being composed ("otkrit") is the current one
// ("NDBF") and has been formed ("sformirovan"), the counter moves on; then the reopened list
// becomes the one open.
void markReopened(TSettingsStore& settings, int listNumber);
// The list number a copy is composed under: the counter "NDBF" (0 when missing).
int copyListNumber(const TSettingsStore& settings);

}  // namespace zorvik
