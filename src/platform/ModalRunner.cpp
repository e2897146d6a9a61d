#include "platform/ModalRunner.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

namespace zorvik {
namespace {

// Ends the wait for an answer when the dialog gives one or leaves the screen without one.
class AnswerWait final : public QObject {
public:
    explicit AnswerWait(QDialog& dialog) : dialog_(dialog) {
        connect(&dialog, &QDialog::finished, this, [this] { end(); });
        dialog.installEventFilter(this);
    }
    ~AnswerWait() override { dialog_.removeEventFilter(this); }
    void run() {
        if (!ended_ && dialog_.isVisible()) loop_.exec(QEventLoop::DialogExec);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) end();
        return false;
    }

private:
    void end() {
        ended_ = true;
        loop_.exit();
    }
    QDialog& dialog_;
    QEventLoop loop_;
    bool ended_ = false;
};

}  // namespace

int QtModalRunner::exec(QDialog& dialog) { return dialog.exec(); }

int QtModalRunner::ask(QDialog& dialog) {
    // QDialog::exec would show the dialog anew and wait until it hides; this waits for the
    // answer only, in a loop of its own, so a dialog that stays up is not drawn again whole.
    dialog.setResult(0);
    AnswerWait wait(dialog);
    if (!dialog.isVisible()) {
        dialog.setAttribute(Qt::WA_ShowModal, true);
        dialog.show();
    }
    wait.run();
    return dialog.result();
}

}  // namespace zorvik
