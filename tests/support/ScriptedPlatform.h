#pragma once
// The scripted platform: every service of Platform as a double that tests, benchmarks and the
// fault child script and read back. Nothing here is part of the program.
#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace zorvik {

// Answers from a queue and records every box. A box with no scripted answer, a message with only
// "ОК" as much as a question, gets the cautious answer (Cancel / No, else Ok), is recorded as
// unscripted and is handed to onUnscripted, where a test fails on it.
class ScriptedPrompter : public Prompter {
public:
    int ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) override;
    void answer(int button) { answers_.push_back(button); }
    const QList<PromptRecord>& records() const { return records_; }
    QStringList texts() const;
    int unscripted() const;
    int pendingAnswers() const { return int(answers_.size()); }
    // Forgets the boxes shown so far; answers not used yet stay queued.
    void clear() { records_.clear(); }
    // Called with each box as it is asked, before the answer goes back: lets a test look at
    // the world at the moment a message is shown.
    std::function<void(const PromptRecord&)> onAsk;
    // Called with each box nobody scripted an answer for.
    std::function<void(const PromptRecord&)> onUnscripted;

private:
    std::deque<int> answers_;
    QList<PromptRecord> records_;
};

// Shows the dialog (its show handlers run), runs the next script on it in place of a user,
// and closes it as rejected when the script left it open. With no script queued the dialog
// is rejected at once, the call is counted as unscripted and the dialog is handed to
// onUnscripted, where a test fails on it.
class ScriptedModalRunner : public ModalRunner {
public:
    using Script = std::function<void(QDialog&)>;
    int exec(QDialog& dialog) override;
    // A dialog the script leaves unanswered is rejected, as a close through its title bar would.
    int ask(QDialog& dialog) override;
    void then(Script s) { scripts_.push_back(std::move(s)); }
    int shown() const { return shown_; }
    int unscripted() const { return unscripted_; }
    int pending() const { return int(scripts_.size()); }
    QStringList titles() const { return titles_; }
    std::function<void(const QDialog&)> onUnscripted;

private:
    void play(QDialog& dialog);
    std::deque<Script> scripts_;
    int shown_ = 0;
    int unscripted_ = 0;
    QStringList titles_;
};

class RecordingShell final : public Shell {
public:
    bool open(const QString& target) override {
        opened << target;
        return result;
    }
    QStringList opened;
    bool result = true;
};

class ScriptedVolumes final : public Volumes {
public:
    bool readable(const QString& root) const override { return !missing.contains(root, Qt::CaseInsensitive); }
    QStringList missing;
};

class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFile(QWidget*, const QString& title, const QString& filter) override;
    QString saveFile(QWidget*, const QString& title, const QString& filter,
                     const QString& suggested) override {
        suggestions << suggested;
        return openFile(nullptr, title, filter);
    }
    void next(const QString& path) { answers_.push_back(path); }
    QStringList titles, filters, suggestions;

private:
    std::deque<QString> answers_;
};

// Scripted services for tests, benchmarks and demos; every piece is reachable to script it.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(ProgramFolder folder);
    Platform& platform() { return p_; }

    ScriptedPrompter prompter;
    ScriptedModalRunner modal;
    FixedClock clock;
    MemoryRegistry registry;
    QtProcessRunner process;
    RememberedInputLanguage input;
    RecordingShell shell;
    ScriptedVolumes volumes;
    ScriptedFileDialogs files;

private:
    Platform p_;
};

}  // namespace zorvik
