/*
 * Checks bank codes by arithmetic on their digits alone, without any lookup. The account and INN
 * checks trim their input and reject a wrong length before they index it. The account key is one
 * weighted sum over 23 digits; an INN has one or two weighted sums compared with its last digits.
 */
#include "platform/BankCodes.h"

namespace zorvik {
namespace {

bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digit a letter of a clearing account stands for; -1 for any other character.
int letterDigit(QChar c) {
    // The two alphabets run in parallel and the index is the digit: К or K gives 5.
    static const char16_t cyrillic[] = u"АВСЕНКМРТХ";
    static const char latin[] = "ABCEHKMPTX";
    const QChar up = c.toUpper();
    for (int i = 0; i < 10; ++i)
        if (up == QChar(cyrillic[i]) || up == QLatin1Char(latin[i])) return i;
    return -1;
}

// A remainder of 10 becomes 0. For 123456789 with the nine weights of w the sum is 279 and 279 %
// 11 is 4, so 1234567894 passes.
int innChecksum(QStringView digits, const int* weights, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += (digits[i].unicode() - '0') * weights[i];
    return sum % 11 % 10;
}

}  // namespace

bool isBikText(const QString& bik) { return bik.size() == 9 && allDigits(bik); }

AccountKey checkAccountKey(const QString& bikText, const QString& accountText) {
    const QString bik = bikText.trimmed(), account = accountText.trimmed();
    if (!isBikText(bik) || account.size() != 20) return AccountKey::NotChecked;
    // "012345678" gives "678"; "012345000" gives "045".
    const QString conditional =
        bik.endsWith(QLatin1String("000")) ? QStringLiteral("0") + bik.mid(4, 2) : bik.mid(6, 3);
    int digits[23];
    for (int i = 0; i < 3; ++i) digits[i] = conditional[i].unicode() - '0';
    for (int i = 0; i < 20; ++i) {
        const QChar c = account[i];
        int d = c >= '0' && c <= '9' ? c.unicode() - '0' : -1;
        if (d < 0 && i == 5) d = letterDigit(c);
        if (d < 0) return AccountKey::Bad;
        digits[3 + i] = d;
    }
    static const int weights[3] = {7, 1, 3};
    int sum = 0;
    // Just the last digit of each product counts: 8 times 7 is 56 and adds 6.
    for (int i = 0; i < 23; ++i) sum += digits[i] * weights[i % 3] % 10;
    return sum % 10 == 0 ? AccountKey::Good : AccountKey::Bad;
}

bool isValidInn(const QString& text) {
    const QString inn = text.trimmed();
    if (!allDigits(inn)) return false;
    auto digit = [&inn](int i) { return inn[i].unicode() - '0'; };
    if (inn.size() == 10) {
        static const int w[9] = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        return innChecksum(inn, w, 9) == digit(9);
    }
    if (inn.size() == 12) {
        static const int w11[10] = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
        static const int w12[11] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
        // The second sum takes in the eleventh digit, itself a check digit.
        return innChecksum(inn, w11, 10) == digit(10) && innChecksum(inn, w12, 11) == digit(11);
    }
    return false;
}

}  // namespace zorvik
