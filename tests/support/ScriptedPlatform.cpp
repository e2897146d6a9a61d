/*
 * Plays the user's part for message boxes, modal windows and file dialogs from queues that a test
 * fills beforehand. Each request takes the front entry; an empty queue gives a cautious answer, a
 * rejected dialog or an empty path instead of waiting. The platform object hands these doubles to
 * the program as its services.
 */
#include "support/ScriptedPlatform.h"

#include <QDialog>

namespace zorvik {

int ScriptedPrompter::ask(const QString& text, const QString& caption, MsgIcon icon, int buttons) {
    PromptRecord r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = buttons;
    if (!answers_.empty()) {
        r.answer = answers_.front();
        answers_.pop_front();
        r.scripted = true;
    } else {
        // Yes and No without Cancel gives No; a lone Ok gives Ok.
        r.answer = (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
        r.scripted = false;
    }
    // Recorded before the handlers run, so a handler that reads records() already finds this box.
    records_.push_back(r);
    if (!r.scripted && onUnscripted) onUnscripted(r);
    if (onAsk) onAsk(r);
    return r.answer;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : records_) out << r.text;
    return out;
}

int ScriptedPrompter::unscripted() const {
    int n = 0;
    for (const auto& r : records_) n += r.scripted ? 0 : 1;
    return n;
}

int ScriptedModalRunner::exec(QDialog& dialog) {
    // Set before showing, so an accept from an earlier showing of the same dialog is not returned
    // again.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    play(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

int ScriptedModalRunner::ask(QDialog& dialog) {
    // The context object goes with this call, and the connection with it, also when a script throws.
    bool answered = false;
    QObject listening;
    QObject::connect(&dialog, &QDialog::finished, &listening, [&answered] { answered = true; });
    dialog.setResult(QDialog::Rejected);
    if (!dialog.isVisible()) dialog.show();
    play(dialog);
    // A dialog that has finished but is visible again keeps its answer; rejecting it here would
    // overwrite the result.
    if (!answered && dialog.isVisible()) dialog.reject();
    return dialog.result();
}

void ScriptedModalRunner::play(QDialog& dialog) {
    ++shown_;
    titles_ << dialog.windowTitle();  // as shown: show handlers may set it
    if (scripts_.empty()) {
        ++unscripted_;
        if (onUnscripted) onUnscripted(dialog);
    } else {
        // Taken off the queue before it runs, so a modal window opened by the script gets the next
        // script, not this one.
        Script s = std::move(scripts_.front());
        scripts_.pop_front();
        s(dialog);
    }
}

QString ScriptedFileDialogs::openFile(QWidget*, const QString& title, const QString& filter) {
    titles << title;
    filters << filter;
    // An empty path is what a cancelled file dialog gives.
    if (answers_.empty()) return {};
    QString a = answers_.front();
    answers_.pop_front();
    return a;
}

// The platform points at members of this object, so it must not be used after the object is gone.
ScriptedPlatform::ScriptedPlatform(ProgramFolder folder) {
    p_.folder = std::move(folder);
    p_.prompter = &prompter;
    p_.modal = &modal;
    p_.clock = &clock;
    p_.registry = &registry;
    p_.process = &process;
    p_.input = &input;
    p_.shell = &shell;
    p_.volumes = &volumes;
    p_.files = &files;
}

}  // namespace zorvik
