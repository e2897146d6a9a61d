#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace zorvik {

ProgramFolder::ProgramFolder(QString d) : dir(std::move(d)) {
    if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
}

ProgramFolder ProgramFolder::ofExecutable() {
    return ProgramFolder(QDir(QCoreApplication::applicationDirPath()).absolutePath());
}

}  // namespace zorvik
