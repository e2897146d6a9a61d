#pragma once
// "Сумма": the amount of one employee. The caller sets the name, the amount field, which
// buttons show and the mode (TForm1::AmountMode) and reads TForm1::AmountResult afterwards; in
// change mode the window writes the amount into "Зарплата" itself. The window holds the controls;
// AmountCommands does the work.
#include <QDialog>

class QLabel;
class QPushButton;

namespace zorvik {

class TRxCalcEdit;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    TRxCalcEdit* RxCalcEdit1;
    QPushButton* Button1;  // ОК when adding
    QPushButton* Button3;  // ОК when changing
    QPushButton* Button4;  // Пропустить
    QPushButton* Button2;  // Отмена

    // Answered, the window hides and is not closed: it is asked again and again ("Добавить
    // всех" shows it for every employee), and a close would destroy its native window with all
    // it has painted, to be made anew at the next showing (Qt also leaves a focus connection of
    // each destroyed window behind, which every later focus change in it pays for).
    void done(int r) override;

    // Kept, an answer leaves the window on screen for the next question of the same run, so
    // only what changes in it is painted again (the questions of "Добавить всех" come one right
    // after another); unkept, it hides. A question asked while it is still up is announced by
    // askedAgain(), as a showing would be.
    void setKept(bool kept);
    void askedAgain() { emit showing(); }

signals:
    void showing();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool kept_ = false;
};

}  // namespace zorvik
