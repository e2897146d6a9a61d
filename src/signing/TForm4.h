#pragma once
// The folder chooser: the lists folder (purpose 0), the signing program's folder (1), or where a
// list file is copied for the bank (2). The purpose is set on TForm2 before showing. The window
// holds the tree and the chosen folder; FolderChooserCommands does the work.
#include <QDialog>

class QFileSystemModel;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QTreeView;

namespace zorvik {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent);

    // The chosen folder with a trailing "/".
    QString ChosenPath() const { return chosen_; }
    // Opens the tree at folder (the home folder when it is not one) and chooses it.
    void SetCurrentPath(const QString& folder);
    // Chooses folder (with a trailing "/") and shows it in the status bar.
    void ShowChosenPath(const QString& folder);
    // The folder of a row of the tree, with a trailing "/".
    QString FolderAt(const QModelIndex& row) const;
    // The list file (a name in ZELVO/) that purpose 2 copies.
    QString FileToSave;

    QTreeView* ShellTreeView1;
    QPushButton* Button1;  // "ОК"
    QStatusBar* StatusBar1;

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QFileSystemModel* model_;
    QString chosen_;
};

}  // namespace zorvik
