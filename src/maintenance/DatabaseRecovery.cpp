/*
 * Opens the store for a run and, when the engine reports damage, leads the clerk through the
 * choices: restore the newest backup, browse read-only, or end. restoreFromBackup does the disk
 * work and leaves the database alone until a copy of the backup has been made, checked and
 * flushed. Its error text flows back into the read-only question, so a failed restore still leaves
 * the clerk a choice.
 */
#include "maintenance/DatabaseRecovery.h"

#include "maintenance/Backups.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "store/TDataStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace zorvik {
namespace {

QString caption() { return u("База данных повреждена"); }

QString readOnlyQuestion() {
    return u(
        "Открыть повреждённую базу только для чтения? Можно будет смотреть и печатать списки, но "
        "не изменять их.\r«Да» — открыть только для чтения, «Нет» — завершить работу программы.");
}

}  // namespace

QString damagedFileName(const QDateTime& at) {
    return "baza_damaged_d" + at.toString("ddMMyy") + "_t" + at.toString("HHmmss") + ".mdb";
}

// The order of steps is the protection: everything that can fail on the backup's side happens on a
// temporary copy, and only then is the damaged file renamed.
QString restoreFromBackup(const ProgramFolder& folder, const QString& backup, const QDateTime& now,
                          QString* keptAs) {
    const QString database = folder.database();
    QString temp;
    {
        // The object serves only to reserve a unique name in the program folder, where the copy
        // can later be renamed into place. Its scope ends before the copying so that the file is
        // closed, and auto-removal is off so that the name stays reserved.
        QTemporaryFile reserve(folder.dir + ".~baza-restore-XXXXXX.mdb");
        reserve.setAutoRemove(false);
        if (!reserve.open()) return reserve.errorString();
        temp = reserve.fileName();
    }
    // Removes the temporary copy on every early return and when an exception passes through.
    struct Cleanup {
        QString path;
        ~Cleanup() {
            if (!path.isEmpty()) QFile::remove(path);
        }
    } cleanup{temp};
    if (const QString kind = fileKindProblem(fileKindOf(backup)); !kind.isEmpty())
        return u("резервная копия %1: %2").arg(QFileInfo(backup).fileName(), kind);
    if (const QString err = copyFileSafely(backup, temp, true); !err.isEmpty())
        return u("не удалось скопировать резервную копию: %1").arg(err);
    // Checking the copy rather than the backup also catches damage done by the copying itself.
    if (const QString found = TDataStore::CheckFile(temp); !found.isEmpty())
        return u("резервная копия %1 тоже повреждена (%2)").arg(QFileInfo(backup).fileName(), found);
    // The data must reach the disk before the rename, or a power cut could leave the database name
    // on an incomplete file.
    if (const QString err = syncFileToDisk(temp); !err.isEmpty()) return err;

    QString aside = folder.dir + damagedFileName(now);
    // A taken name gets _2, then _3: baza_damaged_d050324_t140709_2.mdb. Each round starts from
    // the plain name, so suffixes do not pile up. The link test is needed because exists() is
    // false for a link whose target is gone.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = folder.dir + damagedFileName(now).replace(".mdb", QString("_%1.mdb").arg(n));
    // This is the first change to the database. SQLite finds a journal by the database's name, so
    // one left behind could be replayed into the restored copy.
    if (!moveFileNoReplace(database, aside))
        return u("не удалось переименовать повреждённый файл %1 в %2")
            .arg(QFileInfo(database).fileName(), QFileInfo(aside).fileName());
    // The journal files belong to the damaged file and move with it.
    for (const char* c : TDataStore::kJournalSuffixes)
        if (QFileInfo::exists(database + c)) moveFileNoReplace(database + c, aside + c);
    if (const QString err = replaceFile(temp, database); !err.isEmpty()) {
        // The damaged file goes back where it was: the clerk keeps what there was.
        moveFileNoReplace(aside, database);
        for (const char* c : TDataStore::kJournalSuffixes)
            if (QFileInfo::exists(aside + c)) moveFileNoReplace(aside + c, database + c);
        return err;
    }
    // The copy is now the database, so the guard has nothing left to remove.
    cleanup.path.clear();
    if (keptAs) *keptAs = aside;
    return {};
}

// Only damage reported by the first Open is handled here. Other errors, and whatever a later Open
// in the handler throws, go to the caller.
void openDatabaseForRun(TDataStore& store, Platform& platform) {
    try {
        store.Open();
        return;
    } catch (const DataStoreDamaged& damaged) {
        Prompter& p = *platform.prompter;
        const QString name = QFileInfo(store.path()).fileName();
        const QString detail = u("\r\rПодробности (SQLite): %1").arg(damaged.detail());
        const QList<BackupEntry> backups = listBackups(platform.folder.backup());
        // Stays empty when the clerk declines the restore, since that question has already
        // described the damage.
        QString before;  // what the read-only question starts with
        if (backups.isEmpty()) {
            before = damaged.message() +
                     u("\rРезервных копий в папке %1 нет.")
                         .arg(QDir::toNativeSeparators(platform.folder.backup())) +
                     detail + "\r\r";
        } else {
            const BackupEntry& newest = backups.first();
            // Taken once, so the name shown in the question and the one used by the restore come
            // from the same second.
            const QDateTime now = platform.clock->now();
            const QString question =
                damaged.message() +
                u("\r\rВосстановить базу из самой новой резервной копии %1 от %2?\rПовреждённый файл "
                  "будет сохранён рядом под именем %3 (он не удаляется).")
                    .arg(newest.name, newest.timeText, damagedFileName(now)) +
                detail;
            if (p.yesNo(question, caption(), MsgIcon::Warning)) {
                QString keptAs;
                // Only the newest backup is tried; if it fails, older ones are not offered and the
                // read-only question follows with the reason.
                const QString err =
                    restoreFromBackup(platform.folder, platform.folder.backup() + newest.name, now, &keptAs);
                if (err.isEmpty()) {
                    store.Open();  // checked once more as it opens
                    // The kept name comes from keptAs, as it may carry a suffix that the question
                    // did not show.
                    p.message(u("База данных %1 восстановлена из резервной копии %2 от %3.\rПовреждённый "
                                "файл сохранён под именем %4.")
                                  .arg(name, newest.name, newest.timeText, QFileInfo(keptAs).fileName()),
                              u("Внимание"), MsgIcon::Information);
                    return;
                }
                before = u("Не удалось восстановить базу данных %1 из резервной копии: %2.\rФайл %1 оставлен "
                           "без изменений.\r\r")
                             .arg(name, err);
            }
        }
        if (!p.yesNo(before + readOnlyQuestion(), caption(), MsgIcon::Question)) throw StartAbandoned();
        store.Open(TDataStore::OpenMode::ReadOnly);
        // A read-only open can succeed with rows missing, so each table with a read problem gets
        // its own message and row count.
        for (TTableView* v : {&store.BookName(), &store.Zarplata()})
            if (!v->ReadProblem().isEmpty())
                p.message(u("Таблица «%1» прочитана не полностью: показаны %2 строк, которые удалось "
                            "прочитать.\r%3")
                              .arg(v->TableName())
                              .arg(v->RecordCount())
                              .arg(v->ReadProblem()),
                          caption(), MsgIcon::Warning);
    }
}

}  // namespace zorvik
