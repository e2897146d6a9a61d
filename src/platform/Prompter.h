#pragma once
// Every message box of the program goes through a Prompter, so tests can answer and record them
// (the scripted one is in tests/support).
#include <QList>
#include <QString>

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

}  // namespace zorvik
