#include "maintenance/THelpWindow.h"

#include "platform/Desktop.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zorvik {

QString helpPageFor(const QString& windowName, int tab) {
    struct Entry {
        const char* window;
        const char* page;
    };
    static const Entry pages[] = {
        {"TForm2", "organization.html"}, {"TForm3", "payroll.html"},  {"TForm4", "bank.html"},
        {"TForm5", "employees.html"},    {"TForm9", "forming.html"},  {"TGridReport", "forming.html"},
        {"TForm10", "lists.html"},       {"TForm11", "signing.html"},
    };
    if (windowName == QLatin1String("TForm1"))
        return QString::fromLatin1(tab == 1 ? "payroll.html" : "employees.html");
    for (const Entry& e : pages)
        if (windowName == QLatin1String(e.window)) return QString::fromLatin1(e.page);
    return QStringLiteral("index.html");
}

THelpWindow::THelpWindow(Shell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    setObjectName("THelpWindow");
    setWindowTitle(u("Справка"));
    resize(820, 640);
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new QPushButton(u(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BackButton = button("BackButton", "Назад");
    ForwardButton = button("ForwardButton", "Вперёд");
    ContentsButton = button("ContentsButton", "Содержание");
    bar->addStretch();
    CloseButton = button("CloseButton", "Закрыть");
    lay->addLayout(bar);
    Browser = new QTextBrowser(this);
    Browser->setObjectName("Browser");
    Browser->setAccessibleName(u("Текст справки"));
    // Links are followed here: pages of the book in this window, anything else by the desktop.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);
    lay->addWidget(Browser, 1);

    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(ContentsButton, &QPushButton::clicked, this, [this] { ShowPage(folder_, "index.html"); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(Browser, &QTextBrowser::anchorClicked, this, &THelpWindow::follow);
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? u("Справка") : title);
    });
}

bool THelpWindow::ShowPage(const QString& folder, const QString& page) {
    folder_ = folder;
    const QString path = QDir(folder).filePath(page);
    if (!QFileInfo(path).isFile()) return false;
    Browser->setSearchPaths({folder});
    Browser->setSource(QUrl::fromLocalFile(path));
    Browser->setFocus();
    return true;
}

QString THelpWindow::CurrentPage() const { return QFileInfo(Browser->source().toLocalFile()).fileName(); }

void THelpWindow::follow(const QUrl& link) {
    const QUrl target = Browser->source().resolved(link);
    if (target.isLocalFile()) {
        const QFileInfo file(target.toLocalFile());
        const QString book = QFileInfo(folder_).canonicalFilePath();
        // A page of the book (an anchor on it too); a file outside the book is the desktop's.
        if (file.isFile() && file.canonicalPath() == book &&
            file.suffix().compare("html", Qt::CaseInsensitive) == 0) {
            Browser->setSource(target);
            return;
        }
    }
    shell_.open(target.isLocalFile() ? target.toLocalFile() : target.toString());
}

}  // namespace zorvik
