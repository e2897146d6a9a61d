/*
 * A folder tree over the file system with an OK button and a status bar that repeats the choice.
 * Paths leave the model without a trailing separator and are given one before they are stored or
 * returned, so callers can append a name directly. The tree selection and chosen_ are separate
 * state: SetCurrentPath sets both, ShowChosenPath only the latter.
 */
#include "signing/TForm4.h"

#include "platform/Text.h"
#include "widgets/Buttons.h"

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

// Adds nothing when the slash is there, so the root stays "/" and does not become "//".
QString withSlash(QString p) {
    if (!p.endsWith('/')) p += '/';
    return p;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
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
    // Column 0 is the name; size, type and date are of no use for choosing a folder.
    for (int c = 1; c < model_->columnCount(); ++c) ShellTreeView1->hideColumn(c);
    ShellTreeView1->header()->hide();
    lay->addWidget(ShellTreeView1);
    Button1 = makeButton(this, "Button1", u("ОК"));
    Button1->setDefault(true);
    lay->addWidget(Button1, 0, Qt::AlignRight);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    lay->addWidget(StatusBar1);
}

QString TForm4::FolderAt(const QModelIndex& row) const { return withSlash(model_->filePath(row)); }

void TForm4::ShowChosenPath(const QString& folder) {
    chosen_ = folder;
    StatusBar1->showMessage(chosen_);
}

void TForm4::SetCurrentPath(const QString& folder) {
    QString f = QDir::cleanPath(folder);
    if (!QFileInfo(f).isDir()) f = QDir::homePath();
    // Set before the selection moves, so that a slot run by setCurrentIndex already finds the new
    // folder in ChosenPath.
    chosen_ = withSlash(f);
    const QModelIndex idx = model_->index(f);
    if (idx.isValid()) {
        ShellTreeView1->setCurrentIndex(idx);
        ShellTreeView1->scrollTo(idx);
    }
    ShowChosenPath(withSlash(f));
}

void TForm4::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    emit showing();
}

}  // namespace zorvik
