#pragma once
// What makes an employee: the rules the card applies when an employee is added, kept in one
// place so that every way into "Список" (the card, the import) applies the same ones.
#include <QString>

namespace zorvik {

constexpr int kEmployeeNameLimit = 30;  // surname, first name, patronymic, account: Edit1..Edit4
constexpr int kAccountDigits = 20;      // a Russian bank account number

struct EmployeeFields {
    QString surname, name, patronymic, account;
};

enum class EmployeeRule {
    Fine,
    NoSurname,
    NoName,
    NoPatronymic,
    NoAccount,
    ControlCharacter,  // a tab, a line end, ESC, NUL...: no file for the bank may carry one
    TooLong,
    AccountNotDigits,  // not 20 digits
};

// The card's own check on adding: every one of the four fields filled.
bool hasRequiredFields(const EmployeeFields& e);

// The first rule the employee breaks, in the order above; Fine when none.
EmployeeRule brokenRule(const EmployeeFields& e);

// Why, for the clerk: "нет имени", "номер счёта — не 20 цифр"...
QString ruleText(EmployeeRule rule, const EmployeeFields& e);

// True when the text holds a control character (C0, DEL, C1) or a line or paragraph separator.
bool hasControlCharacter(const QString& text);

}  // namespace zorvik
