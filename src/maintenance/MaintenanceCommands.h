#pragma once
// The commands of database maintenance (compaction, backups and their pruning), help, About and
// the update check, wired to the main window's controls.
#include <QObject>

namespace zorvik {

class TForm1;
class TForm7;
class THelpWindow;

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
    void N15Click();  // "Справка": the help about the open tab
    // The help book at page, in the program's help window; silent when there is no book.
    void ShowHelp(const QString& page);
    void N12Click();  // "О программе"
    void N10Click();  // "Проверить наличие обновления"

protected:
    // F1 in a dialog shows the help about that dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sortBackupList();
    void reopenDatabase();

    TForm1& f1_;
    TForm7& form7_;
    THelpWindow* help_ = nullptr;  // made at its first showing, owned by the main window
};

}  // namespace zorvik
