#pragma once
// The command line: the data folder, help and version, in Russian.
#include <QString>
#include <QStringList>

namespace zorvik {

// What the command line asks for. Options Qt reads itself (-platform, -style…) pass through.
struct StartOptions {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString folder;  // --folder DIR
    QString error;   // for Action::Error, in Russian
};
StartOptions parseStartOptions(const QStringList& args);  // without the program's own name
QString startHelpText();
QString startVersionText();

}  // namespace zorvik
