// The checks as the clerk meets them in the windows: a list whose rows do not add up to its
// total is marked in the lists window and is neither signed nor saved for the bank; the XML
// register is saved from the lists window.
#include "app/TForm2.h"
#include "listfiles/BankListFile.h"
#include "lists_window/ListFiles.h"
#include "lists_window/TForm10.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "signing/TForm11.h"
#include "support/BankListSamples.h"
#include "support/ProgramFixture.h"
#include "widgets/TLabeledEdit.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Starts the program on a folder with two lists of the same rows. In f1234002.dbf the total is
// then overwritten, so its rows give 1600 and its total says 1700. f1234001.dbf stays as written,
// for comparison.
struct ListChecksWindow : ProgramFixture {
    ListChecksWindow() {
        start();
        QDir().mkpath(folder.path("ZELVO"));
        list("f1234001.dbf");
        list("f1234002.dbf");
        // The second one's total changed by hand: 1500.5 + 99.5 would be 1600.
        QByteArray bytes = folder.read("ZELVO/f1234002.dbf");
        // A dBase header is 32 bytes, 32 more for each field and an end mark: 32 + 7 * 32 + 1 =
        // 257. A record is a deletion flag and seven fields of 30 bytes, so 211. With two
        // employees the total is the ninth and last record: skip eight, then the flag and five
        // fields, which lands on byte 2096.
        const qsizetype total = 257 + qsizetype(8) * 211 + 1 + 5 * 30;
        // Padding to the field's 30 bytes keeps the file length and the record layout, so the file
        // still reads as a list and just its sum is wrong.
        bytes.replace(total, 30, QByteArray("1700").leftJustified(30, ' '));
        folder.write("ZELVO/f1234002.dbf", bytes);
    }
    void list(const QString& name) {
        writeBankList(folder.path("ZELVO/" + name), sampleBankListHeader(),
                      {{"1", "40817810438040123456", u("Ёлкина"), u("Алёна"), u("Петровна"), 1500.5},
                       {"2", "40817810000000000002", u("О'Брайен \"Младший\""), u("Ян"), u(""), 99.5}});
    }
    TForm10& form10() { return *f1().findChild<TForm10*>("TForm10"); }
    TForm11& form11() { return *f1().findChild<TForm11*>("TForm11"); }
    // A missing row gives null. ADD_FAILURE marks the test failed but lets it run on, so the null
    // reaches the caller.
    static QTreeWidgetItem* rowNamed(QTreeWidget* lv, const QString& name, int column = 0) {
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            if (lv->topLevelItem(i)->text(column) == name) return lv->topLevelItem(i);
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }
    // The row is made current as well as selected, so a handler finds it by either state.
    static void select(QTreeWidget* lv, const QString& name) {
        QTreeWidgetItem* item = rowNamed(lv, name);
        lv->setCurrentItem(item);
        item->setSelected(true);
    }
    // Opens the lists window and plays the clerk in it.
    void inListsWindow(const std::function<void(TForm10&)>& clerk) {
        // The script has to be queued before the click: the click opens the window modally and
        // returns after it has closed, and the script runs in between.
        modal().then([clerk](QDialog& d) { clerk(static_cast<TForm10&>(d)); });
        f1().BitBtn9->click();
    }
};

}  // namespace

TEST(ListChecksWindow, AHandEditedTotalMarksTheRowInTheListsWindow) {
    ListChecksWindow fx;
    fx.inListsWindow([&](TForm10& w) {
        EXPECT_EQ(w.ListView1->headerItem()->text(colCheck), u("Проверка"));
        EXPECT_FALSE(w.ListView1->isColumnHidden(colCheck));
        QTreeWidgetItem* bad = ListChecksWindow::rowNamed(w.ListView1, "f1234002.dbf");
        QTreeWidgetItem* good = ListChecksWindow::rowNamed(w.ListView1, "f1234001.dbf");
        // ASSERT leaves just this lambda, which is enough to keep the null pointers from being
        // used below.
        ASSERT_TRUE(bad && good);
        EXPECT_EQ(bad->text(colCheck), u("сумма не сходится"));
        EXPECT_EQ(bad->text(colTotal), "1700");  // the file's own total, as documented
        EXPECT_EQ(bad->toolTip(colFileName), u("сумма не сходится"));
        // The colours are compared with each other, so the test holds whatever colour marks a bad
        // row.
        EXPECT_NE(bad->foreground(colFileName).color(), good->foreground(colFileName).color());
        EXPECT_EQ(good->text(colCheck), "");
    });
    // The mark in the row is the whole warning: listing such a file brings up no message.
    EXPECT_TRUE(fx.prompter().records().isEmpty());
}

TEST(ListChecksWindow, AHandEditedTotalIsNeitherSignedNorSavedForTheBank) {
    ListChecksWindow fx;
    const QByteArray before = fx.folder.read("ZELVO/f1234002.dbf");
    fx.modal().then([&](QDialog&) {
        QTreeWidget* lv = fx.form11().ListView1;
        ListChecksWindow::select(lv, "f1234002.dbf");
        // The title stands in for the clerk's choice: base caption, " - " and the file name.
        fx.form11().setWindowTitle(TForm11::BaseCaption() + " - f1234002.dbf");  // chosen
        // An answer is queued before the click that brings up its message, one for signing and one
        // for saving.
        fx.prompter().answer(Ok);
        fx.form11().BitBtn1->click();  // sign
        fx.prompter().answer(Ok);
        fx.form11().BitBtn2->click();  // save for the bank
    });
    fx.f1().BitBtn15->click();
    const QStringList texts = fx.prompter().texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    // 1600 is 1500.5 + 99.5, summed from the rows; 1700 is what the constructor wrote into the
    // total.
    const QString why =
        u("В файле списка f1234002.dbf сумма не сходится: сумма строк 1600, а в строке «ИТОГО:» 1700.");
    EXPECT_TRUE(texts[0].startsWith(why)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(u("Подписывать такой список нельзя: сформируйте его заново.")));
    EXPECT_TRUE(texts[1].startsWith(why)) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(u("Сохранять для банка такой список нельзя: сформируйте его заново.")));
    EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
    // The one window counted is the signing window opened by BitBtn15, so saving stopped before a
    // folder was asked for.
    EXPECT_EQ(fx.modal().shown(), 1);  // no folder chooser
    EXPECT_EQ(fx.folder.read("ZELVO/f1234002.dbf"), before);
}

TEST(ListChecksWindow, TheXmlRegisterIsSavedFromTheListsWindow) {
    ListChecksWindow fx;
    fx.f2().LabeledEdit13->setText("7707083893");
    fx.f2().LabeledEdit14->setText("044525225");
    fx.f2().LabeledEdit3->setText("1234");
    // The name has no extension on purpose: the register is expected at out/register.xml.
    const QString target = fx.folder.path("out/register");
    QDir().mkpath(fx.folder.path("out"));
    // One file name is queued for two attempts, because the second has to be refused before the
    // file chooser comes up.
    fx.sp.files.next(target);
    fx.inListsWindow([&](TForm10& w) {
        EXPECT_EQ(w.Button7->text(), u("Сохранить реестр XML…"));
        EXPECT_TRUE(w.Button7->isVisibleTo(&w));
        ListChecksWindow::select(w.ListView1, "f1234001.dbf");
        fx.prompter().answer(Ok);
        w.Button7->click();
        // A list whose total does not agree makes no register, and nobody is asked where to put it.
        ListChecksWindow::select(w.ListView1, "f1234002.dbf");
        fx.prompter().answer(Ok);
        // The menu item takes the same path as Button7, so the check of the sum is tried from
        // both.
        w.N6->trigger();
    });
    ASSERT_EQ(fx.prompter().texts().size(), 2);
    EXPECT_EQ(fx.prompter().texts()[0],
              u("Реестр XML сохранён в файл %1.\rСотрудников: 2, сумма: 1600,00 руб.").arg(target + ".xml"));
    EXPECT_TRUE(fx.prompter().texts()[1].contains(u("сумма не сходится")));
    // One title after two attempts: the refused list did not reach the chooser.
    EXPECT_EQ(fx.sp.files.titles, QStringList{u("Сохранить реестр XML")});
    const QByteArray xml = fx.folder.read("out/register.xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // The register is stored in windows-1251, so Cyrillic text is converted before the search. The
    // amount has a point here, while the message to the clerk shows 1600,00 with a comma.
    EXPECT_TRUE(xml.contains(toCp1251(u("<СуммаИтого>1600.00</СуммаИтого>"))));
    EXPECT_TRUE(xml.contains(toCp1251(u("ИНН=\"7707083893\""))));
    EXPECT_TRUE(xml.contains(toCp1251(u("<ОтделениеБанка>1234</ОтделениеБанка>"))));
    EXPECT_FALSE(xml.contains("xmlns"));

    // With the setting "xmlns" the register carries the namespace; without an INN it is refused.
    TSettingsStore(fx.folder.path("zelvo.ini")).setOption("xmlns", "urn:example:register");
    // Dropping the earlier messages lets the checks below count from zero. The chooser's titles
    // are not cleared and go on adding up.
    fx.prompter().clear();
    // This name already ends in .xml, and the message below shows that it is not added twice.
    fx.sp.files.next(fx.folder.path("out/second.xml"));
    fx.prompter().answer(Ok);
    fx.inListsWindow([&](TForm10& w) {
        ListChecksWindow::select(w.ListView1, "f1234001.dbf");
        w.Button7->click();
    });
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Реестр XML сохранён в файл %1.\rСотрудников: 2, сумма: "
                                                    "1600,00 руб.")
                                                      .arg(fx.folder.path("out/second.xml"))}));
    EXPECT_TRUE(fx.folder.read("out/second.xml").contains("xmlns=\"urn:example:register\""));
    fx.f2().LabeledEdit13->clear();
    fx.prompter().clear();
    fx.prompter().answer(Ok);
    fx.inListsWindow([&](TForm10& w) {
        ListChecksWindow::select(w.ListView1, "f1234001.dbf");
        w.Button7->click();
    });
    ASSERT_EQ(fx.prompter().texts().size(), 1);
    EXPECT_TRUE(fx.prompter().texts()[0].startsWith(u("Не заполнено поле \"ИНН\"")));
    // The two titles belong to the two saved registers. The attempt without an INN added none, so
    // it was refused before a file was asked for.
    EXPECT_EQ(fx.sp.files.titles.size(), 2);
}
