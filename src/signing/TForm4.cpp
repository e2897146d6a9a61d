#include "signing/TForm4.h"

#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorvik {
namespace {

QString withSlash(QString p) {
    if (!p.endsWith('/')) p += '/';
    return p;
}

}  // namespace

TForm4::TForm4(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName("TForm4");
    resize(420, 480);
    auto* lay = new QVBoxLayout(this);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName("ShellTreeView1");
    ShellTreeView1->setAccessibleName(u("Папки"));
    ShellTreeView1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) ShellTreeView1->hideColumn(c);
    ShellTreeView1->header()->hide();
    lay->addWidget(ShellTreeView1);
    Button1 = new QPushButton(u("ОК"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    lay->addWidget(Button1, 0, Qt::AlignRight);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    lay->addWidget(StatusBar1);

    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                if (!cur.isValid()) return;
                chosen_ = withSlash(model_->filePath(cur));
                StatusBar1->showMessage(chosen_);
            });
    onClick(Button1, this, main_.prompter(), [this] { Button1Click(); });
}

int TForm4::purpose() const { return main_.Form2 ? main_.Form2->FolderPurpose : 0; }

void TForm4::SetCurrentPath(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    if (!QFileInfo(f).isDir()) f = QDir::homePath();
    chosen_ = withSlash(f);
    const QModelIndex idx = model_->index(f);
    if (idx.isValid()) {
        ShellTreeView1->setCurrentIndex(idx);
        ShellTreeView1->scrollTo(idx);
    }
    chosen_ = withSlash(f);
    StatusBar1->showMessage(chosen_);
}

void TForm4::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    TSettingsStore ini(main_.folder().settings());
    SetCurrentPath(ini.option("pathsave", "c:\\"));
    switch (purpose()) {
        case 1: {
            setWindowTitle(u("Укажите путь к файлу sbersign.exe"));
            const QString field = main_.Form2 ? main_.Form2->LabeledEdit11->text() : QString();
            if (!field.isEmpty() && QFileInfo(field).isDir()) SetCurrentPath(field);
            break;
        }
        case 2:
            setWindowTitle(u("Укажите путь для сохранения списка"));
            break;
        default:
            setWindowTitle(u("Укажите путь для сохранения списков"));
            break;
    }
}

void TForm4::Button1Click() {
    Prompter& p = main_.prompter();
    switch (purpose()) {
        case 1:
            if (main_.Form2) main_.Form2->LabeledEdit11->setText(chosen_);
            if (!QFileInfo::exists(chosen_ + "sbersign.exe")) {
                p.message(u("В этой папке файл sbersign.exe не найден!"), u("Внимание"), MsgIcon::Warning);
                return;
            }
            accept();
            return;
        case 2:
            saveForBank();
            return;
        default:
            TSettingsStore(main_.folder().settings()).setOption("pathsave", chosen_);
            accept();
            return;
    }
}

void TForm4::saveForBank() {
    Prompter& p = main_.prompter();
    if (!main_.platform().volumes->readable(chosen_)) {
        p.message(u("В дисководе нет дискеты"), u("Ошибка"), MsgIcon::Warning);
        return;
    }
    const QString target = chosen_ + FileToSave;
    const bool exists = QFileInfo::exists(target);
    if (exists && !p.okCancel(u("Файл списка с таким именем уже существует. Заменить?"), u("Внимание"),
                              MsgIcon::Warning))
        return;
    TSettingsStore(main_.folder().settings()).setOption("pathsave", chosen_);
    // The copy is complete before it takes the target's name, so a failure leaves the old file.
    const QString err = copyFileSafely(main_.folder().lists() + FileToSave, target, exists);
    if (!err.isEmpty()) {
        p.message(u("Не удалось скопировать файл %1 в папку %2:\r%3").arg(FileToSave, chosen_, err),
                  u("Ошибка"), MsgIcon::Error);
        return;
    }
    p.message(u("Файл успешно скопирован!"), u("Успех"), MsgIcon::Warning);
    accept();
}

}  // namespace zorvik
