#pragma once
// The folder chooser: the lists folder (purpose 0), the signing program's folder (1), or where a
// list file is copied for the bank (2). The purpose is set on TForm2 before showing.
#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace zorvik {

class TForm1;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(TForm1& main);

    // The chosen folder with a trailing "/".
    QString ChosenPath() const { return chosen_; }
    void SetCurrentPath(const QString& folder);
    // The list file (a name in ZELVO/) that purpose 2 copies.
    QString FileToSave;

    QTreeView* ShellTreeView1;
    QPushButton* Button1;  // "ОК"
    QStatusBar* StatusBar1;

public slots:
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    int purpose() const;
    void saveForBank();
    TForm1& main_;
    QFileSystemModel* model_;
    QString chosen_;
};

}  // namespace zorvik
