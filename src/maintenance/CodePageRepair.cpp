/*
 * Reads five code-page entries of the local machine and, if one still names its own table, points
 * six pages and the font substitutes at Cyrillic and asks for a restart. Once the writes have
 * succeeded, no tested entry names its own table, so the next call returns false without a
 * message. Where they fail, the entries still match and the message comes again at the next call.
 */
#include "maintenance/CodePageRepair.h"

#include "platform/Prompter.h"
#include "platform/Registry.h"

namespace zorvik {
namespace {

// Both paths need their closing backslash, because a page number or a font name is appended
// directly, as in CodePage\1252.
const char* kCodePages = "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage\\";
const char* kFontSubstitutes = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes\\";

struct Substitute {
    const char* name;
    const char* data;
};
// The number after the comma is the character set. Some rows change the typeface as well:
// "System,0" becomes "Arial,204".
const Substitute kSubstitutes[] = {
    {"Arial,0", "Arial,204"},
    {"Arial Cyr,0", "Arial,204"},
    {"Comic Sans MS,0", "Comic Sans MS,204"},
    {"Courier,0", "Courier New,204"},
    {"Courier,204", "Courier New,204"},
    {"Courier New Cyr,0", "Courier New,204"},
    {"Fixedsys,0", "Fixedsys,204"},
    {"Helv,0", "MS Sans Serif,204"},
    {"MS Sans Serif,0", "MS Sans Serif,204"},
    {"MS Serif,0", "MS Serif,204"},
    {"Small Fonts,0", "Small Fonts,204"},
    {"System,0", "Arial,204"},
    {"Tahoma,0", "Tahoma,204"},
    {"Times New Roman,0", "Times New Roman,204"},
    {"Times New Roman Cyr,0", "Times New Roman Cyr,204"},
    {"Tms Rm,0", "MS Serif,204"},
    {"Verdana,0", "MS Verdana,204"},
};

constexpr quint32 kCyrillicCharset = 204;

}  // namespace

bool repairCodePages(Registry& registry, Prompter& prompter) {
    const QString pages = QString::fromLatin1(kCodePages);
    // One buffer for the five reads: a read that fails leaves what the previous one put there.
    QString buffer;
    bool atDefault = false;
    // Page 1251 is not tested: c_1251.nls is its own table and also the wanted one.
    for (int page : {1250, 1252, 1253, 1254, 1255}) {
        QString value;
        if (regReadText(registry, Hive::LocalMachine, pages + QString::number(page), value)) buffer = value;
        // Each page is compared with its own number, so c_1250.nls left in the buffer does not
        // match when the read of 1252 fails.
        if (buffer == "c_" + QString::number(page) + ".nls") atDefault = true;
    }
    if (!atDefault) return false;

    // Writes that fail (no administrator rights) are ignored: the message still goes out.
    const QString cyrillic = QStringLiteral("c_1251.nls");
    for (int page : {1250, 1251, 1252, 1253, 1254, 1255})
        regWriteText(registry, Hive::LocalMachine, pages + QString::number(page), cyrillic);
    regWriteDword(registry, Hive::LocalMachine,
                  "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontMapper\\ARIAL", kCyrillicCharset);
    const QString subst = QString::fromLatin1(kFontSubstitutes);
    for (const Substitute& s : kSubstitutes)
        regWriteText(registry, Hive::LocalMachine, subst + QString::fromLatin1(s.name),
                     QString::fromLatin1(s.data));

    prompter.message(QString::fromUtf8("Для корректного отображения шрифтов необходимо перезагрузить ваш ПК"),
                     QString::fromUtf8("Предупреждение"), MsgIcon::Warning);
    return true;
}

}  // namespace zorvik
