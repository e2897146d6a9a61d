/*
 * Drives one folder window for three jobs: pointing at the signing program, copying a list for the
 * bank, and choosing where lists are kept. The job is looked up in TForm2 both when the window
 * shows and when the button is pressed, so it has to be set before showing and stay unchanged
 * until the window closes. In between, moving through the tree updates the chosen path, which the
 * button handler then reads back from the window.
 */
#include "signing/FolderChooserCommands.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "signing/TForm4.h"
#include "signing/Wine.h"
#include "widgets/TLabeledEdit.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

namespace zorvik {

// The window is this object's parent and deletes it, so f4_ must not be used to outlive that
// window.
FolderChooserCommands::FolderChooserCommands(TForm1& f1, TForm4& form4)
    : QObject(&form4), f1_(f1), f4_(form4) {
    // The handlers run long after this constructor returns; capturing p by reference works because
    // p is itself a reference to the prompter, not a local object.
    Prompter& p = f1_.prompter();
    connect(&f4_, &TForm4::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });
    connect(f4_.ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { ShellTreeView1Change(cur); });
    onClick(f4_.Button1, this, p, [this] { Button1Click(); });
}

// Without a TForm2 the job falls back to ListsFolder, which only stores a setting.
ChooserPurpose FolderChooserCommands::purpose() const {
    return f1_.Form2 ? f1_.Form2->FolderPurpose : ChooserPurpose::ListsFolder;
}

void FolderChooserCommands::FormShow() {
    TSettingsStore ini(f1_.folder().settings());
    // Set before the switch so that the signing case can override it, and the remembered folder
    // stays when the field leads nowhere.
    f4_.SetCurrentPath(ini.option("pathsave", "c:\\"));
    switch (purpose()) {
        case ChooserPurpose::SigningProgram: {
            f4_.setWindowTitle(u("Укажите путь к файлу sbersign.exe"));
            // The field may hold a Windows path from a settings file brought along: the tree opens
            // at the Linux folder it stands for under Wine.
            const QString field = f1_.Form2 ? f1_.Form2->LabeledEdit11->text() : QString();
            const QString folder =
                linuxFolder(field, WinePrefix::find(ini.option("wineprefix", "")), f1_.folder().dir);
            if (!field.isEmpty() && !folder.isEmpty() && QFileInfo(folder).isDir())
                f4_.SetCurrentPath(folder);
            break;
        }
        case ChooserPurpose::SaveForBank:
            f4_.setWindowTitle(u("Укажите путь для сохранения списка"));
            break;
        case ChooserPurpose::ListsFolder:
            f4_.setWindowTitle(u("Укажите путь для сохранения списков"));
            break;
    }
}

void FolderChooserCommands::ShellTreeView1Change(const QModelIndex& current) {
    // The current index becomes invalid when the tree has no current item; the path shown last is
    // then kept.
    if (current.isValid()) f4_.ShowChosenPath(f4_.FolderAt(current));
}

void FolderChooserCommands::Button1Click() {
    Prompter& p = f1_.prompter();
    // File names are appended directly below, so this path has to end with a separator: "/mnt/a/"
    // and "list.txt" give "/mnt/a/list.txt".
    const QString chosen = f4_.ChosenPath();
    switch (purpose()) {
        case ChooserPurpose::SigningProgram:
            if (f1_.Form2) f1_.Form2->LabeledEdit11->setText(chosen);
            // A native build of the signing program ("sbersign") is run as well.
            if (!QFileInfo::exists(chosen + "sbersign.exe") && !QFileInfo::exists(chosen + "sbersign")) {
                p.message(u("В этой папке файл sbersign.exe не найден!"), u("Внимание"), MsgIcon::Warning);
                return;
            }
            f4_.accept();
            return;
        case ChooserPurpose::SaveForBank:
            saveForBank();
            return;
        case ChooserPurpose::ListsFolder:
            TSettingsStore(f1_.folder().settings()).setOption("pathsave", chosen);
            f4_.accept();
            return;
    }
}

void FolderChooserCommands::saveForBank() {
    Prompter& p = f1_.prompter();
    const QString chosen = f4_.ChosenPath();
    const QString& file = f4_.FileToSave;
    // Checked before looking for the target, because in an unreadable folder an existing file
    // would seem absent.
    if (!f1_.platform().volumes->readable(chosen)) {
        p.message(u("В дисководе нет дискеты"), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    const QString target = chosen + file;
    const bool exists = QFileInfo::exists(target);
    // Past this test, a true exists means the clerk agreed to the replacement.
    if (exists && !p.okCancel(u("Файл списка с таким именем уже существует. Заменить?"), u("Внимание"),
                              MsgIcon::Warning))
        return;
    // Remembered before copying, so the next showing starts here even if the copy fails.
    TSettingsStore(f1_.folder().settings()).setOption("pathsave", chosen);
    // The copy is complete before it takes the target's name, so a failure leaves the old file.
    const QString err = copyFileSafely(f1_.folder().lists() + file, target, exists);
    // On failure the window stays open, and the clerk can pick another folder.
    if (!err.isEmpty()) {
        p.message(u("Не удалось скопировать файл %1 в папку %2:\r%3").arg(file, chosen, err), u("Ошибка"),
                  MsgIcon::Error);
        return;
    }
    p.message(u("Файл успешно скопирован!"), u("Успех"), MsgIcon::Warning);
    f4_.accept();
}

}  // namespace zorvik
