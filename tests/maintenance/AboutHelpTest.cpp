#include "app/Version.h"
#include "maintenance/TForm7.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

TEST(About, TitleAuthorContactAndIcon) {
    ProgramFixture fx;
    fx.start();
    bool seen = false;
    fx.modal().then([&](QDialog& d) {
        seen = true;
        EXPECT_EQ(d.objectName(), "TForm7");
        EXPECT_EQ(d.windowTitle(), u("О программе"));
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), u("Зорвик v4.5 от 17.04.2012 г."));
        EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), TForm7::defaultAuthor());
        EXPECT_EQ(d.findChild<QLabel*>("Label3")->text(), u("Адрес для связи: ") + TForm7::defaultContact());
        EXPECT_FALSE(d.findChild<QLabel*>("Image1")->pixmap().isNull());
        // Which folder the program works in, for a clerk who keeps several.
        EXPECT_EQ(d.findChild<QLabel*>("Label5")->text(),
                  u("Папка данных: ") + QDir::toNativeSeparators(fx.folder.path("")));
        d.findChild<QPushButton*>("Button1")->click();
    });
    fx.f1().N12->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(fx.modal().shown(), 1);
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
        EXPECT_EQ(contact->textFormat(), Qt::PlainText);
    });
    fx.f1().N12->trigger();
    EXPECT_EQ(fx.modal().shown(), 2);
}

TEST(Help, OpensTheCompiledHelpOrTheBookAndIsSilentWithoutEither) {
    ProgramFixture fx;
    fx.start();
    fx.f1().N15->trigger();
    EXPECT_TRUE(fx.sp.shell.opened.isEmpty());
    EXPECT_TRUE(fx.prompter().records().isEmpty());

    fx.folder.write("help/index.html", "<html></html>");
    fx.f1().N15->trigger();
    EXPECT_EQ(fx.sp.shell.opened, QStringList{fx.folder.path("help/index.html")});

    fx.sp.shell.opened.clear();
    fx.folder.write("hlp.chm", "ITSF");
    fx.f1().N15->trigger();
    EXPECT_EQ(fx.sp.shell.opened, QStringList{fx.folder.path("hlp.chm")});

    // A desktop that cannot open it stays silent too.
    fx.sp.shell.result = false;
    fx.f1().N15->trigger();
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(Help, BookShipsBesideTheProgramAndItsLinksResolve) {
    // The build puts every program, this test too, into one folder: the book is beside it.
    const QString built = QCoreApplication::applicationDirPath() + "/help/";
    ASSERT_TRUE(QFileInfo::exists(built + "index.html")) << built.toStdString();

    const QDir book(built);
    const QStringList pages = book.entryList({"*.html"}, QDir::Files);
    EXPECT_GE(pages.size(), 5);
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
    for (const QString& page : pages)
        EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << page.toStdString();
}
