// The rules that make an employee, shared by the card and the import.
#include "employees/EmployeeRules.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace zorvik;

// Each row names the one rule reported, even when several are broken, so the order of checks is
// part of the contract. The row with only a surname and "12345" lacks a name and a patronymic and
// has a short account, yet reports the name. The account with a line break is 21 characters long
// but is reported for the control character, not for its length. The name of 31 letters is one
// over the limit. The last two accounts do have 20 characters, so counting alone is not enough:
// each must be an ASCII digit.
TEST(EmployeeRules, EachRuleAndWhatTheClerkIsTold) {
    const QString account = u("40817810099910004312");
    struct Case {
        EmployeeFields e;
        EmployeeRule rule;
        const char* text;
    } cases[] = {
        {{u("Иванов"), u("Иван"), u("Иванович"), account}, EmployeeRule::Fine, ""},
        {{QString(), u("Иван"), u("Иванович"), account}, EmployeeRule::NoSurname, "нет фамилии"},
        {{u("Сломан"), QString(), QString(), u("12345")}, EmployeeRule::NoName, "нет имени"},
        {{u("Петров"), u("Пётр"), QString(), account}, EmployeeRule::NoPatronymic, "нет отчества"},
        {{u("Петров"), u("Пётр"), u("Петрович"), QString()}, EmployeeRule::NoAccount, "нет номера счёта"},
        {{u("Петров\tПётр"), u("Пётр"), u("Петрович"), account},
         EmployeeRule::ControlCharacter,
         "в поле «Фамилия» управляющий символ (табуляция)"},
        {{u("Петров"), u("Пё\x1bтр"), u("Петрович"), account},
         EmployeeRule::ControlCharacter,
         "в поле «Имя» управляющий символ (ESC)"},
        {{u("Петров"), u("Пётр"), QString::fromUtf16(u"Петр\u0000ович", 8), account},
         EmployeeRule::ControlCharacter,
         "в поле «Отчество» управляющий символ (NUL)"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("4081781009991\n0004312")},
         EmployeeRule::ControlCharacter,
         "в поле «Номер счёта» управляющий символ (перевод строки)"},
        {{u("Петров"), u("Пётр"), u("Петрович\u0085"), account},
         EmployeeRule::ControlCharacter,
         "в поле «Отчество» управляющий символ (код 85)"},
        {{u("Петров"), QString(31, QChar(0x0439)), u("Петрович"), account},
         EmployeeRule::TooLong,
         "«Имя» длиннее 30 символов"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("abc")},
         EmployeeRule::AccountNotDigits,
         "номер счёта «abc» — не 20 цифр"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("4081781009991000")},
         EmployeeRule::AccountNotDigits,
         "номер счёта «4081781009991000» — не 20 цифр"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("408178100999100043120")},
         EmployeeRule::AccountNotDigits,
         "номер счёта «408178100999100043120» — не 20 цифр"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("4081781009991000431О")},  // a Cyrillic О
         EmployeeRule::AccountNotDigits,
         "номер счёта «4081781009991000431О» — не 20 цифр"},
        {{u("Петров"), u("Пётр"), u("Петрович"), u("٤٠٨١٧٨١٠٠٩٩٩١٠٠٠٤٣١٢")},  // digits, not ASCII ones
         EmployeeRule::AccountNotDigits,
         "номер счёта «٤٠٨١٧٨١٠٠٩٩٩١٠٠٠٤٣١٢» — не 20 цифр"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared as int so that a failure prints plain numbers for the enum values.
        EXPECT_EQ(int(brokenRule(c.e)), int(c.rule));
        // ruleText takes the fields as well, because the message names the offending field or
        // quotes the account.
        EXPECT_EQ(ruleText(brokenRule(c.e), c.e), u(c.text));
        // Worked out here from emptiness alone, independently of the function under test.
        const bool complete = !c.e.surname.isEmpty() && !c.e.name.isEmpty() && !c.e.patronymic.isEmpty() &&
                              !c.e.account.isEmpty();
        // This check is looser than brokenRule: the account "abc" breaks a rule but still counts
        // as filled in, while the row without a name fails both.
        EXPECT_EQ(hasRequiredFields(c.e), complete);
    }
}
