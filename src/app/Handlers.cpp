#include "app/Handlers.h"

#include "app/Version.h"
#include "platform/Prompter.h"
#include "store/TTableView.h"

#include <exception>

namespace zorvik {

namespace {
// Any exception type of ours that carries a Russian message exposes it through what() as UTF-8.
QString messageOf(const std::exception& e) {
    if (auto* d = dynamic_cast<const DataStoreError*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}
}  // namespace

void showCurrentException(Prompter& prompter) {
    QString text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = messageOf(e);
    } catch (...) {
        text = QString::fromUtf8("Непредвиденная ошибка");
    }
    prompter.message(text, QString::fromUtf8(ZORVIK_PRODUCT_NAME), MsgIcon::Error);
}

void runGuarded(Prompter& prompter, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        showCurrentException(prompter);
    }
}

}  // namespace zorvik
