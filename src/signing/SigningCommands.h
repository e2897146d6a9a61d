#pragma once
// Signing list files: the main window's "Подписать" and every command of "Подпись списков".
#include "signing/SigningProgram.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QTreeWidgetItem;

namespace zorvik {

class TForm1;
class TForm4;
class TForm11;

class SigningCommands : public QObject {
    Q_OBJECT
public:
    SigningCommands(TForm1& f1, TForm11& form11, TForm4& form4);

public slots:
    void BitBtn15Click();  // main window: shows the signing window

    void FormShow();
    void FormClose();
    void Button1Click();  // fills the list from ZELVO/
    void ListView1Click();
    void ListView1ColumnClick(int column);
    void PopupMenu1Popup();
    void BitBtn1Click();  // sign (N1)
    void BitBtn2Click();  // save for the bank (N2)
    void BitBtn4Click();  // remove the signatures (N4)
    void N3Click();       // send to the archive
    void BitBtn3Click();  // close

private:
    QTreeWidgetItem* selectedRow() const;
    // The caption names a file: a row was chosen.
    bool rowChosen() const;
    QString chosenName() const;
    void choose(QTreeWidgetItem* row);
    void resetCaption();
    void KeyLifetimeCheck();
    SigningProgram signingProgram() const;
    // The list file's bytes; none when it cannot be read.
    std::optional<QByteArray> listBytes(const QString& name) const;
    // Tells the clerk when a run left the list unsigned (or signed): the program may have failed,
    // crashed or exited at once. A file the run changed without doing its work is put back.
    void checkRun(const QString& name, const std::optional<QByteArray>& before, const SigningRun& run,
                  bool signing);

    TForm1& f1_;
    TForm11& f11_;
    TForm4& form4_;
};

}  // namespace zorvik
