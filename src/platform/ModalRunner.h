#pragma once
// Every modal window is shown through a ModalRunner, so a test can play the user.
class QDialog;

namespace zorvik {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int exec(QDialog& dialog) = 0;
};

class QtModalRunner final : public ModalRunner {
public:
    int exec(QDialog& dialog) override;
};

}  // namespace zorvik
