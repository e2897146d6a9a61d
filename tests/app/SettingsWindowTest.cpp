/*
 * Runs the organization settings window inside a whole program started by a fixture in its own
 * folder, and checks what the window shows, refuses and stores. A case fills the form, queues the
 * answer to a message it expects, runs the save through BitBtn1 or its handler, then reads
 * zelvo.ini back with a separate TSettingsStore. Refused input has to give one message and leave
 * no settings file. Where the window must run as a modal dialog, a callback is queued first and
 * the menu action N8 opens it. Answers and callbacks come before the action that needs them,
 * because the box or dialog runs inside that action.
 */
#include "app/OrganizationCommands.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/SettingsFill.h"
#include "widgets/TDateEdit.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TRxCalcEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

// Leaves the form in a state that saves without a message, so a test can spoil one field and know
// that this field alone caused the refusal. The values return as expected settings in the test
// that reads every key: "5" as NDBF and "400" as dataecp, for example.
void fillAll(TForm2& f) {
    fillRequired(f);
    f.LabeledEdit8->setText("ABCD");
    f.LabeledEdit9->setText(u("Иванова И.И."));
    f.LabeledEdit10->setText(u("Петрова П.П."));
    f.RxCalcEdit1->setText("5");
    f.RxCalcEdit2->setText("400");
    f.CheckBox1->setChecked(true);
}

}  // namespace

// With no settings file the text fields hold "0" and are not empty, so a test about an empty field
// has to clear it first. The one numeric default checked here is 457, in RxCalcEdit2.
TEST(SettingsWindow, AFreshSettingsFileShowsDefaults) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    for (TLabeledEdit* e :
         {f.LabeledEdit1, f.LabeledEdit12, f.LabeledEdit5, f.LabeledEdit7, f.LabeledEdit6, f.LabeledEdit3,
          f.LabeledEdit4, f.LabeledEdit8, f.LabeledEdit11, f.LabeledEdit9, f.LabeledEdit10})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(f.RxCalcEdit2->text(), "457");
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.windowTitle(), u("Настройка организации"));
    EXPECT_EQ(f.LabeledEdit1->EditLabel()->text(), u("Название организации:"));
}

// The table follows the order of the fields in the window. Since the other fields are filled in
// each case, the message can only come from the one that was cleared.
TEST(SettingsWindow, ChecksStopAtTheFirstEmptyFieldWithItsMessage) {
    struct Case {
        // A pointer to member, not a widget pointer: each case builds a new program and form, so
        // the table can only name the field and let the loop apply it to the current form.
        TLabeledEdit* TForm2::*field;
        const char* message;
    };
    const Case cases[] = {
        {&TForm2::LabeledEdit1, "Не заполнено поле \"Название организации\""},
        {&TForm2::LabeledEdit12, "Не заполнено поле \"ОГРН\""},
        {&TForm2::LabeledEdit5, "Не заполнено поле \"Название банка\""},
        {&TForm2::LabeledEdit7, "Не заполнено поле \"Номер счёта в банке\""},
        {&TForm2::LabeledEdit6, "Не заполнено поле \"Валюта\""},
        {&TForm2::LabeledEdit3, "Не заполнено поле \"Номер ОСБ\""},
        {&TForm2::LabeledEdit4, "Не заполнено поле \"№ Договора\""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the count of one message and the absent zelvo.ini
        // meaningful; a shared one would carry over the records of the case before.
        ProgramFixture fx;
        fx.start();
        TForm2& f = fx.f2();
        fillAll(f);
        (f.*(c.field))->clear();
        fx.prompter().answer(Ok);
        EXPECT_FALSE(fx.program().organization().BitBtn1Click());
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_EQ(fx.prompter().records()[0].text, u(c.message));
        EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
        EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Warning);
        EXPECT_FALSE(fx.folder.exists("zelvo.ini"));  // nothing written
    }
    // The date stands apart from the table because it is a masked field of another type, its
    // emptiness is asked with isEmptyMask(), and its message has no quotes around the field name.
    ProgramFixture fx;
    fx.start();
    fillAll(fx.f2());
    fx.f2().MaskEdit1->clear();
    EXPECT_TRUE(fx.f2().MaskEdit1->isEmptyMask());
    fx.prompter().answer(Ok);
    EXPECT_FALSE(fx.program().organization().BitBtn1Click());
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Не заполнено поле Дата договора")}));
}

TEST(SettingsWindow, AnEmptyNameShowsOnlyTheFirstMessageWhateverElseIsEmpty) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    // Four empty fields but one queued answer: the list compared below must hold exactly one text,
    // so a save that went on checking after the first message would fail here.
    for (TLabeledEdit* e : {f.LabeledEdit1, f.LabeledEdit12, f.LabeledEdit5, f.LabeledEdit3}) e->clear();
    fx.prompter().answer(Ok);
    // Goes through the button itself, unlike the direct handler calls above, so the connection
    // from click to save is covered too.
    f.BitBtn1->click();
    EXPECT_EQ(fx.prompter().texts(), QStringList({u("Не заполнено поле \"Название организации\"")}));
}

TEST(SettingsWindow, SaveWritesEveryKeyAndUpdatesTheMainWindow) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    fillAll(f);
    ASSERT_TRUE(fx.program().organization().BitBtn1Click());
    // A second store opened after the save reads what reached the disk, not what the program keeps
    // in memory.
    TSettingsStore ini(fx.folder.path("zelvo.ini"));
    struct K {
        const char* key;
        QString value;
    };
    const K keys[] = {
        {"organizaciya", u("ООО «Ромашка»")},
        {"ogrn", "1027700132195"},
        {"bank", u("Сбербанк России")},
        {"Nbanka", "40702810000000000001"},
        {"val", "810"},
        {"OSB", "1234"},
        {"dogovor", u("12/З")},
        {"dogovorot", "01.02.2012"},
        {"id1", "ABCD"},
        {"glbuh", u("Иванова И.И.")},
        {"zarbuh", u("Петрова П.П.")},
        {"NDBF", "5"},
        {"dataecp", "400"},
        {"filial", "t"},
        {"otkrit", "5"},
        {"sbersign", "0"},
    };
    // The default "missing" differs from each expected value, so a key that was not written cannot
    // pass by accident.
    for (const K& k : keys) EXPECT_EQ(ini.option(k.key, "missing"), k.value) << k.key;
    // There is no restart in between: the label and the title have to change as part of the save.
    EXPECT_EQ(fx.f1().Label8->text(), "5");
    EXPECT_EQ(fx.f1().windowTitle(), u("Зорвик v4.5 от 17.04.2012 г. - ООО «Ромашка»"));
}

TEST(SettingsWindow, CancelKeepsTheStoredValuesForTheNextOpening) {
    ProgramFixture fx;
    fx.folder.write("zelvo.ini", u("[Options]\r\nbank=Сбербанк\r\nfilial=t\r\n").toUtf8());
    fx.start();
    // The callback is queued before N8 is triggered, since trigger() comes back only after the
    // dialog has closed. The BitBtn2 click at its end is what lets the test go on.
    fx.modal().then([](QDialog& d) {
        auto& f = static_cast<TForm2&>(d);
        EXPECT_EQ(f.LabeledEdit5->text(), u("Сбербанк"));
        EXPECT_TRUE(f.CheckBox1->isChecked());
        f.LabeledEdit5->setText(u("Другой банк"));
        f.BitBtn2->click();
    });
    fx.f1().N8->trigger();
    EXPECT_EQ(fx.f2().LabeledEdit5->text(), u("Другой банк"));  // typed values stay until the next show
    fx.modal().then(
        [](QDialog& d) { EXPECT_EQ(static_cast<TForm2&>(d).LabeledEdit5->text(), u("Сбербанк")); });
    fx.f1().N8->trigger();
    // Counts the openings, because checks inside a callback that never ran would pass unnoticed.
    EXPECT_EQ(fx.modal().shown(), 2);
    EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("bank", ""), u("Сбербанк"));
}

TEST(SettingsWindow, DigitFieldsDropOtherCharacters) {
    ProgramFixture fx;
    fx.start();
    fx.f2().show();
    for (TLabeledEdit* e : {fx.f2().LabeledEdit3, fx.f2().LabeledEdit7, fx.f2().LabeledEdit6}) {
        e->clear();
        // The letter is dropped and the digits around it stay, so "12a3" gives "123". Backspace
        // must still pass the filter, which takes the text to "12".
        QTest::keyClicks(e, "12a3");
        EXPECT_EQ(e->text(), "123") << e->objectName().toStdString();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "12");
    }
    fx.f2().LabeledEdit3->clear();
    for (QString ch : {u("1"), u("ы"), u("2")}) {
        // QTest::keyClicks turns its characters into Latin-1 and cannot carry a Cyrillic letter,
        // so the key press is built by hand with the letter as its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(fx.f2().LabeledEdit3, &press);
    }
    EXPECT_EQ(fx.f2().LabeledEdit3->text(), "12");
    fx.f2().hide();
}

TEST(SettingsWindow, ListNumberGuard) {
    ProgramFixture fx;
    fx.start();
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The range is 1 to 999, and a number outside it becomes 1 as soon as it is set: "0" and
    // "1000" both turn into "1". Empty text is left alone, so the field can be cleared before a
    // new number is typed.
    const Case cases[] = {{"0", "1"}, {"1000", "1"}, {"999", "999"}, {"", ""}, {"12", "12"}};
    for (const Case& c : cases) {
        fx.f2().RxCalcEdit1->setText(c.typed);
        EXPECT_EQ(fx.f2().RxCalcEdit1->text(), c.shown) << c.typed;
    }
}

TEST(SettingsWindow, TheContractDateMustExistAndBeWholeOnSaving) {
    const QString wrong =
        u("Неверная дата договора: «%1».\rВведите существующую дату полностью, в виде ДД.ММ.ГГГГ "
          "(например, 01.02.2003).");
    struct Case {
        const char* typed;
        const char* message;  // nothing when it is saved
    };
    // The message quotes the date as the mask shows it. "12.3" is typed as the digits 123, which
    // fill the day and half of the month, so "12.3 ." is quoted. 29 February is refused for 2023
    // and saved for 2024, a leap year.
    const Case cases[] = {
        {"31.02.2003", "31.02.2003"}, {"12.3", "12.3 ."},           {"29.02.2023", "29.02.2023"},
        {"00.01.2020", "00.01.2020"}, {"01.13.2020", "01.13.2020"}, {"01.02.20", "01.02.20"},
        {"29.02.2024", nullptr},      {"31.12.1999", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ProgramFixture fx;
        fx.start();
        TForm2& f = fx.f2();
        fillAll(f);
        f.MaskEdit1->clear();
        // The dots belong to the mask, so only the digits are typed.
        QTest::keyClicks(f.MaskEdit1, QString(c.typed).remove('.'));
        // An answer is queued only where a refusal is expected; a valid date must leave the list
        // of messages empty.
        if (c.message) fx.prompter().answer(Ok);
        const bool saved = fx.program().organization().BitBtn1Click();
        EXPECT_EQ(saved, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(fx.prompter().records().size(), 1);
            EXPECT_EQ(fx.prompter().records()[0].text, wrong.arg(u(c.message)));
            EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
            EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Warning);
            EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
        } else {
            // Saved as shown, and shown the same at the next opening.
            EXPECT_TRUE(fx.prompter().records().isEmpty());
            EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("dogovorot", ""), u(c.typed));
            // Opens the window again after the save, so the stored text has to pass through
            // loading and the mask without a change.
            fx.modal().then(
                [&](QDialog& d) { EXPECT_EQ(static_cast<TForm2&>(d).MaskEdit1->shownText(), u(c.typed)); });
            fx.f1().N8->trigger();
        }
    }
}

TEST(SettingsWindow, TheContractDateIsCheckedOnLeavingTheField) {
    ProgramFixture fx;
    fx.start();
    fx.modal().then([&](QDialog& d) {
        auto& f = static_cast<TForm2&>(d);
        // Focus changes only reach the fields in an active window, so the dialog is activated and
        // the pending events are handled before any focus is moved.
        d.activateWindow();
        QApplication::processEvents();
        f.MaskEdit1->setFocus();
        f.MaskEdit1->clear();
        QTest::keyClicks(f.MaskEdit1, "31022003");
        // Has to come before setFocus() on the next field: the date is checked during that focus
        // change, and the message appears there.
        fx.prompter().answer(Ok);
        f.LabeledEdit8->setFocus();  // on to the next field: told, and back in the date
        ASSERT_EQ(fx.prompter().records().size(), 1);
        EXPECT_TRUE(fx.prompter().records()[0].text.startsWith(u("Неверная дата договора: «31.02.2003».")));
        EXPECT_EQ(fx.prompter().records()[0].caption, u("Внимание"));
        EXPECT_EQ(QApplication::focusWidget(), f.MaskEdit1);

        f.MaskEdit1->clear();  // an empty date may be left
        f.LabeledEdit8->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), f.LabeledEdit8);
        f.MaskEdit1->setFocus();
        QTest::keyClicks(f.MaskEdit1, "1203");
        f.BitBtn2->setFocus();  // on the way to "Отмена": nothing to tell
        // The count is still one although "1203" is an unfinished date: leaving for BitBtn2 skips
        // the check, so a wrong date cannot keep the user from cancelling.
        EXPECT_EQ(fx.prompter().records().size(), 1);
        f.BitBtn2->click();
    });
    fx.f1().N8->trigger();
    EXPECT_EQ(fx.modal().shown(), 1);
}

TEST(SettingsWindow, TheKeyLifetimeIsOneToNineHundredNinetyNineDays) {
    struct Case {
        const char* typed;
        bool saved;
    };
    // Both ends of the range, 1 and 999, are saved. Zero and an empty field are refused with the
    // same message.
    const Case cases[] = {{"0", false}, {"", false}, {"1", true}, {"999", true}, {"457", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ProgramFixture fx;
        fx.start();
        fillAll(fx.f2());
        fx.f2().RxCalcEdit2->setText(c.typed);
        if (!c.saved) fx.prompter().answer(Ok);
        EXPECT_EQ(fx.program().organization().BitBtn1Click(), c.saved);
        if (c.saved) {
            EXPECT_EQ(TSettingsStore(fx.folder.path("zelvo.ini")).option("dataecp", ""), u(c.typed));
        } else {
            EXPECT_EQ(fx.prompter().texts(),
                      QStringList({u("Срок действия ЭЦП (в днях) должен быть от 1 до 999.")}));
            EXPECT_FALSE(fx.folder.exists("zelvo.ini"));
        }
    }
    // No more than three digits can be typed.
    ProgramFixture fx;
    fx.start();
    fx.f2().RxCalcEdit2->clear();
    // The fourth digit is dropped while typing, so "1000" stays "100" and a number above 999
    // cannot be keyed in.
    QTest::keyClicks(fx.f2().RxCalcEdit2, "1000");
    EXPECT_EQ(fx.f2().RxCalcEdit2->text(), "100");
}

// Control characters typed or pasted never get into a field, and no field grows without bound:
// what the windows save is what a file for the bank and the settings file can hold.
TEST(SettingsWindow, FieldsTakeNoControlCharactersAndAreBounded) {
    ProgramFixture fx;
    fx.start();
    TForm2& f = fx.f2();
    struct Case {
        QLineEdit* edit;
        int bound;
    };
    const Case cases[] = {
        {f.LabeledEdit1, 30}, {f.LabeledEdit12, 30},   {f.LabeledEdit5, 30},  {f.LabeledEdit4, 30},
        {f.LabeledEdit8, 4},  {f.LabeledEdit11, 1024}, {f.LabeledEdit9, 100}, {f.LabeledEdit10, 100},
        {f.RxCalcEdit1, 4},   {fx.f1().Edit1, 30},     {fx.f1().Edit2, 30},   {fx.f1().Edit3, 30},
        {fx.f1().Edit4, 30},  {fx.f1().Edit8, 50},
    };
    for (const Case& c : cases) {
        c.edit->clear();
        // The zero character is appended on its own, because a C string literal would end at it.
        // The whole text has nine characters, four letters and five control characters.
        c.edit->insert(u("А\tБ\nВ\x1b\r") + QChar(0) + u("Г"));
        EXPECT_EQ(firstControlChar(c.edit->text()), -1) << c.edit->objectName().toStdString();
        // The exact result is checked only where all nine characters fit. Under a smaller bound
        // the text may be cut before the last letter, so there only the absence of control
        // characters is required.
        if (c.bound >= 9) {
            EXPECT_EQ(c.edit->text(), u("АБВГ")) << c.edit->objectName().toStdString();
        }
        EXPECT_EQ(c.edit->maxLength(), c.bound) << c.edit->objectName().toStdString();
        // Five million characters set by code, not typed, must be cut to the bound as well.
        c.edit->setText(QString(5000000, 'x'));
        EXPECT_EQ(c.edit->text().size(), c.bound) << c.edit->objectName().toStdString();
    }
}
