/*
 * Turns SQLite result codes into messages for the user. The overload with a connection collects
 * the file name, the most exact code and the engine's own text, then passes them to the other one,
 * which picks the sentence; sqliteError wraps the result in an exception object but does not throw
 * it.
 */
#include "store/SqliteErrors.h"

#include "platform/Text.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace zorvik {

QString sqliteErrorText(const QString& fileName, int rc, const QString& engineText) {
    QString head;
    // The low byte is the primary code and the higher bits refine it: 522 (a short read) is 10 + 2
    // * 256 and so falls under SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
            head = u("Файл базы данных %1 повреждён.");
            break;
        case SQLITE_NOTADB:
            head = u("Файл %1 не является базой данных или повреждён.");
            break;
        case SQLITE_FULL:
            head = u("Не удалось записать в базу данных %1: на диске нет места.");
            break;
        case SQLITE_READONLY:
            head = u("База данных %1 открыта только для чтения: изменение не сохранено.");
            break;
        case SQLITE_IOERR:
            head = u("Ошибка чтения или записи файла базы данных %1 (ошибка ввода-вывода).");
            break;
        case SQLITE_CANTOPEN:
            head = u("Не удаётся открыть базу данных %1.");
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            head = u("Нет прав на доступ к базе данных %1.");
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            head = u("База данных %1 занята другой программой.");
            break;
        case SQLITE_TOOBIG:
            head = u("Значение слишком велико для базы данных %1.");
            break;
        case SQLITE_CONSTRAINT:
            head = u("База данных %1 не приняла изменение: нарушено ограничение таблицы.");
            break;
        default:
            head = u("Ошибка базы данных %1.");
            break;
    }
    QString text = head.arg(fileName);
    // The code is formatted separately and then appended, so a "%1" that happens to be in the file
    // name is not replaced by the number.
    text += u("\rКод ошибки SQLite: %1").arg(rc);
    if (!engineText.isEmpty()) text += " (" + engineText + ")";
    return text;
}

QString sqliteErrorText(sqlite3* db, int rc) {
    // Used when there is no connection or it has no file name, as with a database in memory.
    QString name = u("baza.mdb");
    QString engine = QString::fromUtf8(sqlite3_errstr(rc));
    if (db) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file) name = QFileInfo(QString::fromUtf8(file)).fileName();
        const int ext = sqlite3_extended_errcode(db);
        // The connection may hold the code of a different call; its extended code replaces rc only
        // when both share the same primary code.
        if ((ext & 0xff) == (rc & 0xff)) rc = ext;
        engine = QString::fromUtf8(sqlite3_errmsg(db));
    }
    return sqliteErrorText(name, rc, engine);
}

DataStoreError sqliteError(sqlite3* db, int rc) { return DataStoreError(sqliteErrorText(db, rc)); }

}  // namespace zorvik
