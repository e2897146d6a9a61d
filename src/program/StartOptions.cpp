/*
 * Turns the command line into a StartOptions value and supplies the texts printed for help and
 * version. The arguments are scanned from left to right, and the first help, version or faulty
 * folder option ends the scan, so nothing after it can change the outcome. If the scan reaches the
 * end, the action keeps its default, Run. main calls this before the QApplication exists, so the
 * code here must need no application object.
 */
#include "program/StartOptions.h"

#include "app/Version.h"
#include "platform/Text.h"

namespace zorvik {

StartOptions parseStartOptions(const QStringList& args) {
    StartOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            o.action = StartOptions::Action::Help;
            return o;
        }
        if (a == "--version") {
            o.action = StartOptions::Action::Version;
            return o;
        }
        QString value;
        if (a == "--folder") {
            // The bounds test must stay first, since it keeps args[i + 1] from being read past the
            // end.
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                o.action = StartOptions::Action::Error;
                o.error = u("После --folder укажите папку с данными программы.");
                return o;
            }
            // Advancing i consumes the value too: with --folder at 0 and its folder at 1, the next
            // pass looks at 2.
            value = args[++i];
        } else if (a.startsWith("--folder=")) {
            // The prefix is 9 characters long, so "--folder=/srv/pay" yields "/srv/pay".
            value = a.mid(9);
            if (value.isEmpty()) {
                o.action = StartOptions::Action::Error;
                o.error = u("После --folder= укажите папку с данными программы.");
                return o;
            }
        } else {
            continue;  // Qt's own options, and anything else, are Qt's business
        }
        // When the option is repeated, the last folder wins.
        o.folder = value;
    }
    return o;
}

QString startHelpText() {
    return u(
        "Использование: zorvik [--folder ПАПКА]\n"
        "\n"
        "Зорвик — списки на зачисление заработной платы для зарплатного проекта банка.\n"
        "\n"
        "Параметры:\n"
        "  --folder ПАПКА  работать с данными в этой папке (база baza.mdb, настройки zelvo.ini,\n"
        "                  папки ZELVO, ARCHIV, BACKUP), например в общей папке бухгалтерии\n"
        "  --help, -h      показать эту справку и выйти\n"
        "  --version       показать версию и выйти\n"
        "\n"
        "Без --folder данные хранятся рядом с программой; у программы, установленной пакетом,\n"
        "— в папке $XDG_DATA_HOME/zorvik (обычно ~/.local/share/zorvik).\n");
}

QString startVersionText() { return u(ZORVIK_TITLE_LABEL) + "\n"; }

}  // namespace zorvik
