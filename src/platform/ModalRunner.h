#pragma once
// Every modal window is shown through a ModalRunner, so a test can play the user.
class QDialog;

namespace zorvik {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;
    // One question of a run that asks the same dialog again and again: as exec, but a dialog
    // already on screen is not shown anew, and one that stays on screen after its answer (it
    // does not hide itself) is left there for the next question; its owner hides it at the end.
    virtual int ask(QDialog& dialog) = 0;
};

class QtModalRunner final : public ModalRunner {
public:
    int exec(QDialog& dialog) override;
    int ask(QDialog& dialog) override;
};

}  // namespace zorvik
