#pragma once
// What the folder chooser TForm4 does for each of its purposes (set on TForm2 before showing):
// 0 the lists folder, 1 the signing program's folder, 2 copying a list file for the bank.
#include "app/DialogCodes.h"

#include <QObject>

class QModelIndex;

namespace zorvik {

class TForm1;
class TForm4;

class FolderChooserCommands : public QObject {
    Q_OBJECT
public:
    FolderChooserCommands(TForm1& f1, TForm4& form4);

public slots:
    void FormShow();  // opens the tree at the saved folder, captions the window by purpose
    void ShellTreeView1Change(const QModelIndex& current);
    void Button1Click();  // "ОК"

private:
    ChooserPurpose purpose() const;
    void saveForBank();

    TForm1& f1_;
    TForm4& f4_;
};

}  // namespace zorvik
