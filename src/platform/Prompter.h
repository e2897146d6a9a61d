#pragma once
// Every message box of the program goes through a Prompter, so tests can answer and record them.
#include <QList>
#include <QString>

#include <deque>
#include <functional>

namespace zorvik {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Button flags; an answer is exactly one of them.
enum MsgButton : int { Ok = 1, Cancel = 2, Yes = 4, No = 8 };

struct PromptRecord {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    int buttons = Ok;
    int answer = Ok;
    bool scripted = false;  // false: nobody scripted an answer for this box
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows a box and returns the button pressed.
    virtual int ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) = 0;

    void message(const QString& text, const QString& caption, MsgIcon icon) { ask(text, caption, icon, Ok); }
    bool yesNo(const QString& text, const QString& caption, MsgIcon icon) {
        return ask(text, caption, icon, Yes | No) == Yes;
    }
    bool okCancel(const QString& text, const QString& caption, MsgIcon icon) {
        return ask(text, caption, icon, Ok | Cancel) == Ok;
    }
};

// QMessageBox with Russian button captions, parented to the active window.
class QtPrompter final : public Prompter {
public:
    int ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) override;
};

// Answers from a queue and records every box. A box that offers only "ОК" needs no scripted
// answer. A question with no scripted answer gets the cautious one (No / Cancel), is recorded as
// unscripted and is handed to onUnscripted, where a test fails on it.
class ScriptedPrompter : public Prompter {
public:
    int ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) override;
    void answer(int button) { answers_.push_back(button); }
    const QList<PromptRecord>& records() const { return records_; }
    QStringList texts() const;
    int unscriptedQuestions() const;
    int pendingAnswers() const { return int(answers_.size()); }
    // Forgets the boxes shown so far; answers not used yet stay queued.
    void clear() { records_.clear(); }
    // Called with each box as it is asked, before the answer goes back: lets a test look at
    // the world at the moment a message is shown.
    std::function<void(const PromptRecord&)> onAsk;
    // Called with each question nobody scripted an answer for.
    std::function<void(const PromptRecord&)> onUnscripted;

private:
    std::deque<int> answers_;
    QList<PromptRecord> records_;
};

}  // namespace zorvik
