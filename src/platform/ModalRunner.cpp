#include "platform/ModalRunner.h"

#include <QDialog>
#include <QStringList>

namespace zorvik {

int QtModalRunner::exec(QDialog& dialog) { return dialog.exec(); }

int ScriptedModalRunner::exec(QDialog& dialog) {
    ++shown_;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    titles_ << dialog.windowTitle();  // as shown: show handlers may set it
    if (scripts_.empty()) {
        ++unscripted_;
        if (onUnscripted) onUnscripted(dialog);
    } else {
        Script s = std::move(scripts_.front());
        scripts_.pop_front();
        s(dialog);
    }
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

}  // namespace zorvik
