#include "platform/BankCodes.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

const char* name(AccountKey k) {
    switch (k) {
        case AccountKey::Good:
            return "Good";
        case AccountKey::Bad:
            return "Bad";
        default:
            return "NotChecked";
    }
}

}  // namespace

TEST(AccountKeyCheck, TableOfCases) {
    struct Case {
        const char* bik;
        const char* account;
        AccountKey expected;
    };
    const Case cases[] = {
        // The procedure's own worked examples: a credit organization, and a settlement centre,
        // whose conditional number is "0" and digits 5-6 of the BIC.
        {"049805746", "40602810700000000025", AccountKey::Good},
        {"040305000", "40102810100000010001", AccountKey::Good},
        // The settlement centre's account read with digits 7-9 ("000") would not match.
        {"040305999", "40102810100000010001", AccountKey::Bad},
        {"044525225", "40817810438040123456", AccountKey::Good},
        // A letter in character 6 of a clearing account stands for its digit (Е = 3), in
        // Cyrillic, in Latin, in either case; elsewhere, or a letter outside the table, fails.
        {"044525225", "30232Е10400000000001", AccountKey::Good},
        {"044525225", "30232E10400000000001", AccountKey::Good},
        {"044525225", "30232е10400000000001", AccountKey::Good},
        {"044525225", "30232310400000000001", AccountKey::Good},
        {"044525225", "30232Д10400000000001", AccountKey::Bad},
        {"044525225", "3023Е310400000000001", AccountKey::Bad},
        {"044525225", "4081781043804012345X", AccountKey::Bad},
        // Blanks around either text do not count.
        {" 049805746 ", " 40602810700000000025  ", AccountKey::Good},
        // Wrong lengths and no BIC: nothing to check.
        {"049805746", "4060281070000000002", AccountKey::NotChecked},
        {"049805746", "406028107000000000251", AccountKey::NotChecked},
        {"049805746", "", AccountKey::NotChecked},
        {"04980574", "40602810700000000025", AccountKey::NotChecked},
        {"0498057460", "40602810700000000025", AccountKey::NotChecked},
        {"04980574А", "40602810700000000025", AccountKey::NotChecked},
        {"", "40602810700000000025", AccountKey::NotChecked},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(name(checkAccountKey(u(c.bik), u(c.account))), name(c.expected))
            << c.bik << " / " << c.account;
}

TEST(AccountKeyCheck, EverySingleDigitChangeOfAGoodAccountFails) {
    const std::pair<const char*, const char*> good[] = {
        {"049805746", "40602810700000000025"},
        {"040305000", "40102810100000010001"},
        {"044525225", "40817810438040123456"},
    };
    for (const auto& [bik, account] : good) {
        ASSERT_EQ(checkAccountKey(u(bik), u(account)), AccountKey::Good) << account;
        for (int i = 0; i < 20; ++i) {
            for (char d = '0'; d <= '9'; ++d) {
                QString changed = u(account);
                if (changed[i] == QChar(d)) continue;
                changed[i] = QChar(d);
                EXPECT_TRUE(accountKeyFails(u(bik), changed)) << bik << " / " << changed.toStdString();
            }
        }
        // So does a change of the BIC's conditional number.
        QString otherBik = u(bik);
        otherBik[8] = otherBik[8] == '9' ? '0' : QChar(otherBik[8].unicode() + 1);
        if (!otherBik.endsWith(u("000"))) {
            EXPECT_TRUE(accountKeyFails(otherBik, u(account))) << otherBik.toStdString();
        }
    }
}

TEST(AccountKeyCheck, BikTextIsExactlyNineDigits) {
    EXPECT_TRUE(isBikText(u("044525225")));
    for (const char* bad : {"", "04452522", "0445252250", "04452522А", " 44525225", "044 25225"})
        EXPECT_FALSE(isBikText(u(bad))) << bad;
}

TEST(InnCheck, TenAndTwelveDigitsWithTheirCheckDigits) {
    struct Case {
        const char* inn;
        bool valid;
    };
    const Case cases[] = {
        {"7707083893", true},     // an organization
        {"500100732259", true},   // a person: both check digits
        {" 7707083893 ", true},   // blanks around
        {"7707083894", false},    // wrong check digit
        {"500100732258", false},  // wrong last digit
        {"500100732269", false},  // wrong eleventh digit
        {"770708389", false},
        {"77070838930", false},
        {"5001007322590", false},
        {"77070838А3", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidInn(u(c.inn)), c.valid) << c.inn;
}
