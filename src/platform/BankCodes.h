#pragma once
// The bank's and the tax service's own check digits: the control key of an account number
// against the bank's BIC, and the check digits of an INN. Pure rules, no windows.
#include <QString>

namespace zorvik {

// Exactly nine digits.
bool isBikText(const QString& bik);

enum class AccountKey {
    Good,        // the key matches the BIC
    Bad,         // the key does not match
    NotChecked,  // no nine-digit BIC, or the account is not one of 20 characters
};

// The Bank of Russia's control key of an account number: the bank's conditional number (digits
// 7-9 of the BIC; for a settlement centre, whose BIC ends in "000", "0" and digits 5-6) followed
// by the 20 characters of the account, each digit times 7, 1, 3 repeated; the last digits of the
// products must add up to a multiple of ten. A letter in character 6 (clearing accounts) stands
// for its digit: А В С Е Н К М Р Т Х are 0 to 9, in Cyrillic or in Latin. Blanks around either
// text are ignored; anything else that is not a digit makes the account fail.
AccountKey checkAccountKey(const QString& bik, const QString& account);
// True only when the account can be checked and fails.
inline bool accountKeyFails(const QString& bik, const QString& account) {
    return checkAccountKey(bik, account) == AccountKey::Bad;
}

// An INN of 10 digits (an organization) or 12 digits (a person or a sole trader) whose check
// digits are right.
bool isValidInn(const QString& inn);

}  // namespace zorvik
