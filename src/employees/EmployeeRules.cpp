/*
 * Tests the four fields of an employee against rules tried in a fixed order, then turns the broken
 * rule into a sentence for the clerk. brokenRule returns only a code, so ruleText walks the same
 * fields in the same order to name the one at fault and has to be given the fields the code came
 * from. Nothing is trimmed on the way: a surname of one space counts as filled.
 */
#include "employees/EmployeeRules.h"

#include "platform/Text.h"

namespace zorvik {
bool hasRequiredFields(const EmployeeFields& e) {
    return !e.surname.isEmpty() && !e.name.isEmpty() && !e.patronymic.isEmpty() && !e.account.isEmpty();
}

bool hasControlCharacter(const QString& text) {
    // The line separator U+2028 and the paragraph separator U+2029 have Unicode categories of
    // their own, not Other_Control, so they are tested by value.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) return true;
    return false;
}

EmployeeRule brokenRule(const EmployeeFields& e) {
    if (e.surname.isEmpty()) return EmployeeRule::NoSurname;
    if (e.name.isEmpty()) return EmployeeRule::NoName;
    if (e.patronymic.isEmpty()) return EmployeeRule::NoPatronymic;
    if (e.account.isEmpty()) return EmployeeRule::NoAccount;
    for (const QString* t : {&e.surname, &e.name, &e.patronymic, &e.account})
        if (hasControlCharacter(*t)) return EmployeeRule::ControlCharacter;
    for (const QString* t : {&e.surname, &e.name, &e.patronymic, &e.account})
        if (t->size() > kEmployeeNameLimit) return EmployeeRule::TooLong;
    // Lengths over 30 have already returned TooLong, so an account of 25 digits ends here and one
    // of 31 does not. Twenty letters pass this line and fail in the loop, which takes only the
    // ASCII digits.
    if (e.account.size() != kAccountDigits) return EmployeeRule::AccountNotDigits;
    for (QChar c : e.account)
        if (c < '0' || c > '9') return EmployeeRule::AccountNotDigits;
    return EmployeeRule::Fine;
}

QString ruleText(EmployeeRule rule, const EmployeeFields& e) {
    const std::pair<const QString*, const char*> fields[] = {
        {&e.surname, "Фамилия"}, {&e.name, "Имя"}, {&e.patronymic, "Отчество"}, {&e.account, "Номер счёта"}};
    switch (rule) {
        case EmployeeRule::Fine:
            return {};
        case EmployeeRule::NoSurname:
            return u("нет фамилии");
        case EmployeeRule::NoName:
            return u("нет имени");
        case EmployeeRule::NoPatronymic:
            return u("нет отчества");
        case EmployeeRule::NoAccount:
            return u("нет номера счёта");
        case EmployeeRule::ControlCharacter:
            for (const auto& [text, title] : fields)
                for (QChar c : *text)
                    if (hasControlCharacter(QString(c)))
                        return u("в поле «%1» управляющий символ (%2)").arg(u(title), controlCharName(c));
            // Reached only when no field breaks the rule passed in, that is, when rule and fields
            // do not belong together.
            return {};
        case EmployeeRule::TooLong:
            for (const auto& [text, title] : fields)
                if (text->size() > kEmployeeNameLimit)
                    return u("«%1» длиннее %2 символов").arg(u(title)).arg(kEmployeeNameLimit);
            return {};
        case EmployeeRule::AccountNotDigits:
            return u("номер счёта «%1» — не %2 цифр").arg(e.account).arg(kAccountDigits);
    }
    return {};
}

}  // namespace zorvik
