/*
 * Drives the about box and the help window through the running program, then checks the help book
 * itself. In the tests that start the program, a script for the next modal dialog is queued first
 * and a menu action is triggered after it; the script runs while the dialog is open, and the
 * checks after the trigger see what it recorded. Navigation is tested with a tiny book written
 * into the test folder. The last two tests read the real book that lies beside the test
 * executable.
 */
#include "app/Version.h"
#include "maintenance/TForm7.h"
#include "maintenance/THelpWindow.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

// Shows the box twice in one run of the program: first with the default author and contact, then
// after both were written to the settings file.
TEST(About, TitleAuthorContactAndIcon) {
    ProgramFixture fx;
    fx.start();
    // The expectations inside the script would be skipped silently if the dialog never opened;
    // this flag makes that a failure.
    bool seen = false;
    fx.modal().then([&](QDialog& d) {
        seen = true;
        EXPECT_EQ(d.objectName(), "TForm7");
        EXPECT_EQ(d.windowTitle(), u("О программе"));
        // The version and date are spelled out here, so a new label has to be entered in this test
        // too.
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), u("Зорвик v4.5 от 17.04.2012 г."));
        EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), TForm7::defaultAuthor());
        EXPECT_EQ(d.findChild<QLabel*>("Label3")->text(), u("Адрес для связи: ") + TForm7::defaultContact());
        EXPECT_FALSE(d.findChild<QLabel*>("Image1")->pixmap().isNull());
        // Which folder the program works in, for a clerk who keeps several.
        EXPECT_EQ(d.findChild<QLabel*>("Label5")->text(),
                  u("Папка данных: ") + QDir::toNativeSeparators(fx.folder.path("")));
        // Ends the modal dialog, which lets the trigger below return.
        d.findChild<QPushButton*>("Button1")->click();
    });
    fx.f1().N12->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(fx.modal().shown(), 1);
    // Nothing pending means the queued script was used up by the one dialog shown.
    EXPECT_EQ(fx.modal().pending(), 0);
    // The main window's title begins with the same label, and it wears the same icon.
    EXPECT_TRUE(fx.f1().windowTitle().startsWith(u(ZORVIK_TITLE_LABEL) + " - "));
    EXPECT_FALSE(fx.f1().windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    // The author line and the address come from the settings at every showing, as plain text.
    TSettingsStore ini(fx.folder.path("zelvo.ini"));
    ini.WriteString("About", "author", u("Автор: И. И. Иванов"));
    ini.WriteString("About", "contact", u("<b>ivanov@example.org</b>"));
    fx.modal().then([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), u("Автор: И. И. Иванов"));
        QLabel* contact = d.findChild<QLabel*>("Label3");
        EXPECT_EQ(contact->text(), u("Адрес для связи: <b>ivanov@example.org</b>"));
        // The text alone proves little, as a label returns its markup unchanged even when it
        // renders it. The plain format is what makes the tags appear as typed characters.
        EXPECT_EQ(contact->textFormat(), Qt::PlainText);
    });
    fx.f1().N12->trigger();
    EXPECT_EQ(fx.modal().shown(), 2);
}

namespace {

// The smallest book the navigation test needs: a contents page, a page with one link inside the
// book and one leading out, and the target of the inner link. There is deliberately no
// employees.html, which the first tab asks for.
void writeBook(TestFolder& folder) {
    folder.write("help/index.html", u("<html><head><title>Справка «Зорвик»</title></head><body>"
                                      "<a href=\"payroll.html\">Список</a></body></html>")
                                        .toUtf8());
    folder.write("help/payroll.html", u("<html><head><title>Составление списка</title></head><body>"
                                        "<a href=\"organization.html#osb\">Организация</a> "
                                        "<a href=\"https://www.example.org/bank\">Банк</a></body></html>")
                                          .toUtf8());
    folder.write("help/organization.html",
                 u("<html><head><title>Настройка организации</title></head><body><p id=\"osb\">ОСБ</p>"
                   "</body></html>")
                     .toUtf8());
}

}  // namespace

// Goes through the possible installations in order: no help at all, the compiled file alone, then
// the book beside that file. The order matters, because each step adds files to the same folder
// and the last one shows that the book wins over the compiled help.
TEST(Help, TheBookIsShownInTheProgramsOwnWindowAtThePageOfTheOpenTab) {
    ProgramFixture fx;
    fx.start();
    // Without any help: nothing shown, nothing said.
    fx.f1().N15->trigger();
    EXPECT_EQ(fx.modal().shown(), 0);
    EXPECT_TRUE(fx.sp.shell.opened.isEmpty());
    EXPECT_TRUE(fx.prompter().records().isEmpty());

    // An old installation's compiled help alone goes to the desktop's viewer.
    fx.folder.write("hlp.chm", "ITSF");
    fx.f1().N15->trigger();
    EXPECT_EQ(fx.sp.shell.opened, QStringList{fx.folder.path("hlp.chm")});
    EXPECT_EQ(fx.modal().shown(), 0);

    // With the book, the book in our window, never another program.
    fx.sp.shell.opened.clear();
    writeBook(fx.folder);
    // The second tab belongs to payroll.html, the page the window must open at.
    fx.f1().PageControl1->setCurrentIndex(1);
    QStringList visited;
    bool backAfterLink = false;
    fx.modal().then([&](QDialog& d) {
        // Guards the unchecked cast below: a different dialog ends the script here.
        ASSERT_EQ(d.objectName(), "THelpWindow");
        auto& w = static_cast<THelpWindow&>(d);
        visited << w.CurrentPage();
        EXPECT_EQ(w.windowTitle(), u("Составление списка"));
        EXPECT_TRUE(w.Browser->toPlainText().contains(u("Организация")));
        EXPECT_FALSE(w.BackButton->isEnabled());
        // Emitting the signal stands in for a mouse click. The link carries an anchor, yet
        // CurrentPage is expected to give the bare file name.
        emit w.Browser->anchorClicked(QUrl("organization.html#osb"));  // a link of the page
        visited << w.CurrentPage();
        EXPECT_EQ(w.windowTitle(), u("Настройка организации"));
        backAfterLink = w.BackButton->isEnabled();
        w.BackButton->click();
        visited << w.CurrentPage();
        // An outside address must leave the page where it is and go to the shell, which is why
        // payroll.html is recorded twice in a row.
        emit w.Browser->anchorClicked(QUrl("https://www.example.org/bank"));  // leads out of the book
        visited << w.CurrentPage();
        w.ContentsButton->click();
        visited << w.CurrentPage();
        w.CloseButton->click();
    });
    fx.f1().N15->trigger();
    EXPECT_EQ(fx.modal().shown(), 1);
    // In order: the opening page, the followed link, Back, the outside link that changes nothing,
    // and Contents.
    EXPECT_EQ(visited, QStringList({"payroll.html", "organization.html", "payroll.html", "payroll.html",
                                    "index.html"}));
    EXPECT_TRUE(backAfterLink);
    EXPECT_EQ(fx.sp.shell.opened, QStringList{"https://www.example.org/bank"});

    // The first tab's page is missing from this book: the contents instead.
    fx.f1().PageControl1->setCurrentIndex(0);
    QString page;
    fx.modal().then([&](QDialog& d) { page = static_cast<THelpWindow&>(d).CurrentPage(); });
    fx.f1().N15->trigger();
    EXPECT_EQ(page, "index.html");
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

// Two dialogs are nested here: the settings window opened from the menu, and the help window
// opened from inside it by the key.
TEST(Help, F1InADialogShowsThePageAboutThatDialog) {
    ProgramFixture fx;
    fx.start();
    writeBook(fx.folder);
    QString page;
    fx.modal().then([&](QDialog& settings) {
        EXPECT_EQ(settings.objectName(), "TForm2");
        // Queued from within the first script, so it applies to the second dialog. It has to come
        // before the key is sent, because sendEvent does not return until the help window has
        // closed.
        fx.modal().then([&](QDialog& help) { page = static_cast<THelpWindow&>(help).CurrentPage(); });
        QWidget* field = settings.findChild<QWidget*>("LabeledEdit1");
        ASSERT_NE(field, nullptr);
        settings.activateWindow();
        // Lets the activation be handled before the key arrives.
        QApplication::processEvents();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Delivery is synchronous, so an event on the stack will do, and its accepted flag can be
        // read straight afterwards to see that the key was taken.
        QApplication::sendEvent(field, &f1);
        EXPECT_TRUE(f1.isAccepted());
    });
    fx.f1().N8->trigger();
    EXPECT_EQ(page, "organization.html");
    // Settings and help, and no further dialog that lacked a script.
    EXPECT_EQ(fx.modal().shown(), 2);
    EXPECT_EQ(fx.modal().unscripted(), 0);
}

// The mapping and the file are checked separately. As a missing page is replaced by the contents,
// a wrong name would otherwise just open index.html and go unnoticed.
TEST(Help, EveryWindowHasItsPageInTheShippedBook) {
    const QString built = QCoreApplication::applicationDirPath() + "/help/";
    struct Case {
        const char* window;
        int tab;
        const char* page;
    };
    // The tab matters for TForm1, where 0 and 1 lead to different pages; the other windows are
    // asked with tab 0.
    const Case cases[] = {
        {"TForm1", 0, "employees.html"}, {"TForm1", 1, "payroll.html"},  {"TForm2", 0, "organization.html"},
        {"TForm3", 0, "payroll.html"},   {"TForm4", 0, "bank.html"},     {"TForm5", 0, "employees.html"},
        {"TForm7", 0, "index.html"},     {"TForm9", 0, "forming.html"},  {"TGridReport", 0, "forming.html"},
        {"TForm10", 0, "lists.html"},    {"TForm11", 0, "signing.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpPageFor(u(c.window), c.tab), QString(c.page)) << c.window;
        EXPECT_TRUE(QFileInfo::exists(built + c.page)) << c.page;
    }
}

TEST(Help, BookShipsBesideTheProgramAndItsLinksResolve) {
    // The build puts every program, this test too, into one folder: the book is beside it.
    const QString built = QCoreApplication::applicationDirPath() + "/help/";
    // Stops at once when the book was not put there, instead of failing for each page.
    ASSERT_TRUE(QFileInfo::exists(built + "index.html")) << built.toStdString();

    const QDir book(built);
    const QStringList pages = book.entryList({"*.html"}, QDir::Files);
    EXPECT_GE(pages.size(), 5);
    // Captures the file part of a link and drops the anchor: organization.html#osb gives
    // organization.html. The captured part may contain neither a colon nor #, so web addresses and
    // links within the same page are passed over.
    static const QRegularExpression link("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\"");
    for (const QString& page : pages) {
        QFile f(book.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains("<html lang=\"ru\">")) << page.toStdString();
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">")) << page.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(book.filePath(target)))
                << page.toStdString() << " links to missing " << target.toStdString();
        }
    }
    // Every page is reachable from the contents.
    QFile index(book.filePath("index.html"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    // The closing quote must follow the name directly, so a link with an anchor does not count.
    // The list includes index.html, which therefore has to link to itself as well.
    for (const QString& page : pages)
        EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << page.toStdString();
}
