#include "platform/ModalRunner.h"

#include <QDialog>

namespace zorvik {

int QtModalRunner::exec(QDialog& dialog) { return dialog.exec(); }

}  // namespace zorvik
