/*
 * Implements the desktop services over Qt: opening targets, testing a volume and asking for file
 * names, plus an input language that is merely remembered. Both dialogs pass their filter through
 * qtFilter().
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

namespace zorvik {

void RememberedInputLanguage::loadAndActivate(const QString& layoutId) {
    calls_ << layoutId;
    bool ok = false;
    quint32 lang = layoutId.toUInt(&ok, 16);
    // The language goes into both halves: "00000409" becomes 0x04090409. An id that is not
    // hexadecimal is still logged in calls_ but leaves the language as it was.
    if (ok) current_ = (lang << 16) | lang;
}

bool DesktopShell::open(const QString& target) {
    // Without "://" the target is taken as a local path.
    QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

bool RealVolumes::readable(const QString& root) const {
    QStorageInfo info(root);
    return info.isValid() && info.isReady() && QFileInfo(root).isReadable();
}

namespace {
// The filter comes in the "Описание|*.ext" form; Qt wants "Описание (*.ext)".
QString qtFilter(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList qtFilters;
    // "Текст|*.txt;*.csv" becomes "Текст (*.txt *.csv)"; a last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        qtFilters << parts[i] + " (" + parts[i + 1].replace(';', ' ') + ")";
    return qtFilters.join(";;");
}
}  // namespace

QString QtFileDialogs::openFile(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QDir::homePath(), qtFilter(filter));
}

QString QtFileDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& suggested) {
    const QString start = QFileInfo(suggested).isAbsolute() ? suggested : QDir::homePath() + "/" + suggested;
    return QFileDialog::getSaveFileName(parent, title, start, qtFilter(filter));
}

}  // namespace zorvik
