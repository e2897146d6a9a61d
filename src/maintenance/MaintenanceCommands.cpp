#include "maintenance/MaintenanceCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/Version.h"
#include "maintenance/Backups.h"
#include "maintenance/Icon.h"
#include "maintenance/TForm7.h"
#include "maintenance/THelpWindow.h"
#include "maintenance/UpdateCheck.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "store/TDataStore.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace zorvik {
namespace {

QString product() { return u(ZORVIK_PRODUCT_NAME); }
QString updateCaption() { return u("Проверка обновления"); }

}  // namespace

MaintenanceCommands::MaintenanceCommands(TForm1& f1, TForm7& form7) : f1_(f1), form7_(form7) {
    setObjectName("MaintenanceCommands");
    const QIcon icon = programIcon();
    QApplication::setWindowIcon(icon);
    f1.setWindowIcon(icon);

    Prompter& p = f1.prompter();
    onTrigger(f1.N13, this, p, [this] { N13Click(); });
    onClick(f1.n18, this, p, [this] { n18Click(); });
    onClick(f1.Button2, this, p, [this] { Button2Click(); });
    onClick(f1.Button3, this, p, [this] { Button3Click(); });
    connect(f1.ListView1->header(), &QHeaderView::sectionClicked, this,
            [this, &p](int column) { runGuarded(p, [this, column] { ListView1ColumnClick(column); }); });
    onTrigger(f1.N15, this, p, [this] { N15Click(); });
    onTrigger(f1.N12, this, p, [this] { N12Click(); });
    onTrigger(f1.N10, this, p, [this] { N10Click(); });
    qApp->installEventFilter(this);
}

// --- Backups and compaction ---

void MaintenanceCommands::n18Click() {
    const ProgramFolder& folder = f1_.folder();
    f1_.store().WritePending();  // the copy is of what the file holds
    // A copy that fails (the name exists, no folder, a full disk) is not reported.
    f1_.store().BackupTo(folder.backup() + backupFileName(f1_.platform().clock->now()));
    Button2Click();
    Button3Click();
}

void MaintenanceCommands::Button2Click() {
    QTreeWidget* list = f1_.ListView1;
    list->clear();
    for (const BackupEntry& e : listBackups(f1_.folder().backup()))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{e.name, e.timeText}));
    sortBackupList();
}

void MaintenanceCommands::ListView1ColumnClick(int) { sortBackupList(); }

void MaintenanceCommands::sortBackupList() {
    QTreeWidget* list = f1_.ListView1;
    QList<BackupEntry> entries;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        entries.push_back({item->text(0), item->text(1)});
    }
    sortNewestFirst(entries);
    list->clear();
    for (const BackupEntry& e : entries)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{e.name, e.timeText}));
}

void MaintenanceCommands::Button3Click() {
    const int keep = backupsToKeep(TSettingsStore(f1_.folder().settings()).option("rezerv", "10"));
    QTreeWidget* list = f1_.ListView1;
    const int extra = list->topLevelItemCount() - keep;
    for (int i = 0; i < extra; ++i) {
        Button2Click();
        if (list->topLevelItemCount() <= keep) break;
        QTreeWidgetItem* item = list->topLevelItem(keep);  // the first one beyond the newest `keep`
        list->setCurrentItem(item);
        QFile::remove(f1_.folder().backup() + item->text(0));
        delete item;
    }
}

void MaintenanceCommands::reopenDatabase() {
    TDataStore& store = f1_.store();
    store.Resume();
    store.SetDataSourcesEnabled(true);
    f1_.SortBoth();
    f1_.ReadGridWidths(1);
}

void MaintenanceCommands::N13Click() {
    // A damaged database open for browsing is neither copied among the backups (it would become
    // the newest one) nor compacted over itself.
    if (f1_.store().ReadOnly()) {
        f1_.prompter().message(u("База данных %1 повреждена и открыта только для чтения: сжатие и резервное "
                                 "копирование недоступны.")
                                   .arg(QFileInfo(f1_.store().path()).fileName()),
                               u("Внимание"), MsgIcon::Warning);
        return;
    }
    n18Click();

    const ProgramFolder& folder = f1_.folder();
    const QString database = folder.database();
    const QString scratch = folder.scratchDatabase();
    // The leftover of an interrupted compaction goes first, with any journal of its own.
    if (QFileInfo(scratch).isFile()) QFile::remove(scratch);
    for (const char* suffix : TDataStore::kJournalSuffixes)
        if (QFileInfo(scratch + suffix).isFile()) QFile::remove(scratch + suffix);

    f1_.WriteGridWidths(1);
    TDataStore& store = f1_.store();
    store.SetDataSourcesEnabled(false);
    store.Suspend();

    Prompter& p = f1_.prompter();
    try {
        QString error = TDataStore::CompactFile(database, scratch);
        if (error.isEmpty() && !QFileInfo(scratch).isFile()) error = u("сжатая копия не создана");
        if (error.isEmpty()) error = syncFileToDisk(scratch);
        if (error.isEmpty()) {
            p.message(u("БД сжата успешно"), product(), MsgIcon::Information);
            // One rename puts the compacted file in place: baza.mdb is never missing, even for
            // a moment; when the rename fails the old file stays as it was.
            const QString replaced = replaceFile(scratch, database);
            if (!replaced.isEmpty())
                p.message(u("Не удалось заменить файл baza.mdb сжатой копией: %1\n"
                            "Работа продолжается с прежним файлом базы данных.")
                              .arg(replaced),
                          product(), MsgIcon::Error);
        } else {
            if (QFileInfo(scratch).isFile()) QFile::remove(scratch);  // a partial copy is of no use
            p.message(u("Ошибка сжатия"), product(), MsgIcon::Error);
        }
    } catch (...) {
        reopenDatabase();
        throw;
    }
    reopenDatabase();
}

// --- Help, About, update check ---

void MaintenanceCommands::N15Click() {
    // The shortcut F1 may come while a dialog is in front: the help is about that dialog.
    const QWidget* front = QApplication::activeModalWidget();
    if (!front) front = QApplication::activeWindow();
    if (!front || front == help_ || !qobject_cast<const QDialog*>(front)) front = &f1_;
    ShowHelp(helpPageFor(front->objectName(), f1_.PageControl1->currentIndex()));
}

void MaintenanceCommands::ShowHelp(const QString& page) {
    // The book beside the program, in a window of our own; the compiled help of old
    // installations only when there is no book; missing help is silent.
    const ProgramFolder& folder = f1_.folder();
    const QString book = folder.help();
    if (!QFileInfo(book + "index.html").isFile()) {
        const QString compiled = folder.shared + "hlp.chm";
        if (QFileInfo(compiled).isFile()) f1_.platform().shell->open(compiled);
        return;
    }
    if (!help_) help_ = new THelpWindow(*f1_.platform().shell, &f1_);
    if (!help_->ShowPage(book, page)) help_->ShowPage(book, "index.html");
    f1_.platform().modal->exec(*help_);
}

bool MaintenanceCommands::eventFilter(QObject* watched, QEvent* event) {
    // In the main window F1 is the shortcut of "Справка"; in a dialog it is the help about it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && window != &f1_ &&
            window != help_ && qobject_cast<const QDialog*>(window)) {
            const QString page = helpPageFor(window->objectName(), 0);
            runGuarded(f1_.prompter(), [this, page] { ShowHelp(page); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MaintenanceCommands::N12Click() { f1_.platform().modal->exec(form7_); }

void MaintenanceCommands::N10Click() {
    Prompter& p = f1_.prompter();
    const QString host = TSettingsStore(f1_.folder().settings())
                             .ReadString(updateSection(), updateHostKey(), defaultUpdateHost());
    const QUrl server = updateServer(host);
    if (!server.isValid()) {
        p.message(u("Адрес сайта разработчика задан неверно: «%1».\n"
                    "Укажите его в файле zelvo.ini, раздел [Update], параметр host.")
                      .arg(host.left(80)),
                  updateCaption(), MsgIcon::Error);
        return;
    }
    QUrl versionUrl = server;
    versionUrl.setPath("/file/ver.txt");
    const FetchResult got = fetchUrl(versionUrl, updateTimeoutMs);
    if (!got.ok) {
        QString text = u("Не удалось проверить наличие обновления: %1.\nАдрес: %2")
                           .arg(got.error, versionUrl.toString());
        if (!got.detail.isEmpty()) text += u("\nПодробности: ") + got.detail;
        p.message(text, updateCaption(), MsgIcon::Error);
        return;
    }
    const std::optional<double> published = versionNumber(publishedVersionText(got.body));
    if (!published) {
        p.message(u("Не удалось проверить наличие обновления: сайт разработчика сообщил номер версии "
                    "в непонятном виде."),
                  updateCaption(), MsgIcon::Error);
        return;
    }
    const std::optional<double> ours = versionNumber(programVersionText(form7_.Label1->text()));
    if (!ours) {
        p.message(u("Не удалось определить номер версии программы."), updateCaption(), MsgIcon::Error);
        return;
    }
    if (*ours < *published) {
        if (p.yesNo(u("На сайте разработчика доступна новая версия. Перейти на страницу загрузки?"),
                    updateCaption(), MsgIcon::Warning)) {
            QUrl page = server;
            page.setPath("/download.php");
            // The desktop's own browser: what the registered "open" command of web addresses
            // names on systems that have one.
            f1_.platform().shell->open(page.toString());
        }
    } else if (*ours == *published) {
        p.message(u("У Вас последняя версия."), updateCaption(), MsgIcon::Warning);
    }
}

}  // namespace zorvik
