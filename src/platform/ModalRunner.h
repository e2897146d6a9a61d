#pragma once
// Every modal window is shown through a ModalRunner, so a test can play the user.
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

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

// Shows the dialog (its show handlers run), runs the next script on it in place of a user,
// and closes it as rejected when the script left it open. With no script queued the dialog
// is rejected at once, the call is counted as unscripted and the dialog is handed to
// onUnscripted, where a test fails on it.
class ScriptedModalRunner : public ModalRunner {
public:
    using Script = std::function<void(QDialog&)>;
    int exec(QDialog& dialog) override;
    void then(Script s) { scripts_.push_back(std::move(s)); }
    int shown() const { return shown_; }
    int unscripted() const { return unscripted_; }
    int pending() const { return int(scripts_.size()); }
    QStringList titles() const { return titles_; }
    std::function<void(const QDialog&)> onUnscripted;

private:
    std::deque<Script> scripts_;
    int shown_ = 0;
    int unscripted_ = 0;
    QStringList titles_;
};

}  // namespace zorvik
