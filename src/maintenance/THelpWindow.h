#pragma once
// The help book shown in a window of the program itself: the pages of help/ in a text browser,
// with their links, back and forward, and the contents; no other program is needed.
#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace zorvik {

class Shell;

class THelpWindow : public QDialog {
    Q_OBJECT
public:
    // shell opens the links that lead out of the book (web addresses, other files).
    THelpWindow(Shell& shell, QWidget* parent = nullptr);

    // Shows page (a file name of the book, "payroll.html") of the book in folder; false when the
    // book has no such page.
    bool ShowPage(const QString& folder, const QString& page);
    // The page shown, as a file name of the book.
    QString CurrentPage() const;

    QTextBrowser* Browser;
    QPushButton *BackButton, *ForwardButton, *ContentsButton, *CloseButton;

private:
    void follow(const QUrl& link);
    Shell& shell_;
    QString folder_;
};

// The page of the book that tells about a window (its objectName; for the main window, tab is
// its open tab): "index.html" for any other.
QString helpPageFor(const QString& windowName, int tab);

}  // namespace zorvik
