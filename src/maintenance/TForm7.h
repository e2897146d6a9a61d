#pragma once
// "О программе": the title label the main window's title begins with, the author line and the
// contact address (section "About" of the settings file), and the program's icon.
#include <QDialog>

class QLabel;
class QPushButton;

namespace zorvik {

class TForm7 : public QDialog {
    Q_OBJECT
public:
    // settingsPath: zelvo.ini, read each time the window is shown; dataFolder: where the clerk's
    // data lives, shown so that a clerk with several folders knows which one is open.
    TForm7(QString settingsPath, QString dataFolder, QWidget* parent = nullptr);

    static QString authorKey() { return QStringLiteral("author"); }
    static QString contactKey() { return QStringLiteral("contact"); }
    static QString defaultAuthor();
    static QString defaultContact();

    // Reads the author line and the contact address from the settings file.
    void LoadSettings();

    QLabel* Image1;
    QLabel* Label1;  // "Зорвик v4.5 от 17.04.2012 г."
    QLabel* Label2;  // the author line
    QLabel* Label3;  // the contact address
    QLabel* Label4;  // what the program is for
    QLabel* Label5;  // "Папка данных: …"
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString settingsPath_;
};

}  // namespace zorvik
