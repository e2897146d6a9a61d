#pragma once
// The commands of database maintenance (compaction, backups and their pruning), help, About and
// the update check, wired to the main window's controls.
#include <QObject>

namespace zorvik {

class TForm1;
class TForm7;

class MaintenanceCommands : public QObject {
    Q_OBJECT
public:
    MaintenanceCommands(TForm1& f1, TForm7& form7);

    // How long the update check waits for the maker's server.
    int updateTimeoutMs = 15000;

    // Settings of the update check (section "Update").
    static QString updateSection() { return QStringLiteral("Update"); }
    static QString updateHostKey() { return QStringLiteral("host"); }

public slots:
    void N13Click();      // "Сжатие базы данных": backup, then compaction
    void n18Click();      // backup, rebuild of the backup list, pruning
    void Button2Click();  // rebuild of the backup list, newest first
    void Button3Click();  // pruning down to "rezerv" backups
    void ListView1ColumnClick(int column);
    void N15Click();  // "Справка"
    void N12Click();  // "О программе"
    void N10Click();  // "Проверить наличие обновления"

private:
    void sortBackupList();
    void reopenDatabase();

    TForm1& f1_;
    TForm7& form7_;
};

}  // namespace zorvik
