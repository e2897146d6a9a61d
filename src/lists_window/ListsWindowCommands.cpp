#include "lists_window/ListsWindowCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "lists_window/TForm10.h"

#include <QAction>
#include <QPushButton>

namespace zorvik {

ListsWindowCommands::ListsWindowCommands(TForm1& f1, TForm10& form10)
    : QObject(&f1), f1_(f1), form10_(form10) {
    onClick(f1_.BitBtn9, this, f1_.prompter(), [this] { BitBtn9Click(); });
    onTrigger(f1_.N14, this, f1_.prompter(), [this] { N14Click(); });
}

void ListsWindowCommands::show(int mode) {
    f1_.ListMode = mode;
    f1_.platform().modal->exec(form10_);
}

void ListsWindowCommands::BitBtn9Click() { show(0); }
void ListsWindowCommands::N14Click() { show(1); }

}  // namespace zorvik
