#include "signing/SigningProgram.h"

#include <QDir>

namespace zorvik {

SigningProgram::SigningProgram(ProcessRunner& runner, QString programFolder, QString workingFolder)
    : runner_(runner), programFolder_(std::move(programFolder)), workingFolder_(std::move(workingFolder)) {}

QString SigningProgram::program() const {
    const QString path = programFolder_ + QStringLiteral("sbersign.exe");
    return QDir(workingFolder_).absoluteFilePath(path);
}

QStringList SigningProgram::arguments(const QString& command, const QString& fileName) {
    return {command, QDir::toNativeSeparators(QStringLiteral("ZELVO/") + fileName)};
}

bool SigningProgram::sign(const QString& fileName) { return run(QStringLiteral("/s"), fileName); }

bool SigningProgram::removeSignatures(const QString& fileName) { return run(QStringLiteral("/e"), fileName); }

bool SigningProgram::run(const QString& command, const QString& fileName) {
    return runner_.runAndWait(program(), arguments(command, fileName), workingFolder_);
}

}  // namespace zorvik
