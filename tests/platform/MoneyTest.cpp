#include "platform/Money.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <random>
#include <vector>

using namespace zorvik;

namespace {

// The C library's "%.15g" in the "C" locale: the form the documented program wrote.
QString printfG15(double v) {
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t before = uselocale(c);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    uselocale(before);
    freelocale(c);
    return QString::fromLatin1(buf);
}

}  // namespace

TEST(Money, FileTextRoundsHalfToEvenOnValueOverHundredth) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {1000, "1000"},
        {99.999, "100"},
        {1234.5, "1234.5"},
        {0.25, "0.25"},
        {1500.456, "1500.46"},
        {1500.10, "1500.1"},
        {0.125, "0.12"},
        {0.135, "0.14"},
        {0.145, "0.14"},
        {1.005, "1"},
        {2.675, "2.68"},
        {0.005, "0"},
        {0.015, "0.02"},
        {0.025, "0.02"},
        {-0.001, "0"},
        {-12.5, "-12.5"},
        {123456789012.34, "123456789012.34"},
    };
    for (const Case& c : cases) EXPECT_EQ(amountFileText(c.v), QString(c.text)) << c.v;
}

TEST(Money, FileTextOfLargeAmountsBreaksATieInTheSixteenthDigitToEven) {
    // From 10^14 on the kopecks lie beyond the 15 digits: the 16th significant digit decides,
    // and an exact tie goes to the even 15th digit, as "%.15g" does.
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {100000000000000.5, "100000000000000"},
        {100000000000001.5, "100000000000002"},
        {100000000000002.5, "100000000000002"},
        {-100000000000002.5, "-100000000000002"},
        {123456789012344.5, "123456789012344"},
        {123456789012345.5, "123456789012346"},
        {999999999999998.5, "999999999999998"},
        {999999999999999.5, "1e+15"},
        {100000000000000.52, "100000000000001"},  // not a tie: more than half
        {100000000000002.48, "100000000000002"},  // less than half
        {1000000000000005, "1e+15"},
        {1000000000000015, "1.00000000000002e+15"},
        {1000000000000025, "1.00000000000002e+15"},
        {1000000000000035, "1.00000000000004e+15"},
        {1000000000000036, "1.00000000000004e+15"},
        {1000000000000024, "1.00000000000002e+15"},
    };
    for (const Case& c : cases) EXPECT_EQ(amountFileText(c.v), QString(c.text)) << std::fixed << c.v;
}

TEST(Money, FileTextIsTheGeneralFormWithFifteenDigitsForEveryAmount) {
    // The direct form for amounts below 10^13 against the general 15-digit form, on edges and on
    // amounts spread over every magnitude.
    std::vector<double> values = {0,
                                  0.01,
                                  -0.01,
                                  0.1,
                                  0.05,
                                  0.5,
                                  1,
                                  9.99,
                                  10,
                                  99.9,
                                  100.01,
                                  1e12,
                                  9999999999999.99,
                                  -9999999999999.99,
                                  1e13 - 0.01,
                                  1e13,
                                  1e13 + 0.5,
                                  123456789012345.67,
                                  1e20,
                                  -3e15};
    std::mt19937_64 gen(20240305);
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 14)(gen));
        values.push_back(std::uniform_real_distribution<double>(-1, 1)(gen) * magnitude);
    }
    for (int n = -100000; n <= 100000; ++n) values.push_back(n / 100.0);
    // Halves of whole roubles from 10^14 to 10^15, and whole roubles ending in 5 above it: ties.
    for (int i = 0; i < 20000; ++i) {
        const double whole = std::floor(std::uniform_real_distribution<double>(1e14, 1e15)(gen));
        values.push_back(whole + 0.5);
        values.push_back(-(whole + 0.5));
        values.push_back(std::floor(whole / 10) * 10 * 10 + 5);
    }
    // Halves of a kopeck and amounts of every size, signs mixed, as the list cells take them.
    for (double v : {0.004, 0.005, 0.015, 0.125, 0.135, 99.999, -0.001, 1e12 + 0.35, 2.5e14, 1e-9})
        values.push_back(v);
    for (int i = -3000; i <= 30000; ++i) values.push_back(i * 0.001);
    std::uint64_t x = 88172645463325252ull;  // xorshift: the same amounts each run
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double mantissa = double(x % 100000000) / 1000;
        values.push_back(mantissa * std::pow(10.0, int(x >> 60) % 11 - 3) * ((x >> 59) & 1 ? -1 : 1));
    }
    for (double v : values) ASSERT_EQ(amountFileText(v), printfG15(roundHundredths(v))) << std::fixed << v;
}

TEST(Money, RoundingIsTheLibrarysNearbyintOfValueOverHundredth) {
    // Our own whole-number rounding against std::nearbyint: halves, the edge at 2^52 where every
    // double is whole, signs, zeros, infinities and amounts of every size.
    auto reference = [](double v) {
        const double r = std::nearbyint(v / 0.01) * 0.01;
        return r == 0.0 ? 0.0 : r;
    };
    const double two52 = 4503599627370496.0;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  -0.005,
                                  0.015,
                                  -0.025,
                                  2.675,
                                  1e-300,
                                  -1e-300,
                                  two52 * 0.01,
                                  two52 / 100 + 0.005,
                                  two52 * 0.02,
                                  -two52 * 0.01,
                                  std::nextafter(two52, 0.0) * 0.01,
                                  1e300,
                                  -1e300,
                                  HUGE_VAL,
                                  -HUGE_VAL,
                                  DBL_MAX,
                                  DBL_MIN};
    for (int k = -2000; k <= 2000; ++k) values.push_back((k + 0.5) / 100.0);  // halves of a kopeck
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        values.push_back(double(x % 100000000) / 1000 * std::pow(10.0, int(x >> 58) % 20 - 5) *
                         ((x >> 57) & 1 ? -1 : 1));
    }
    for (double v : values) {
        const double ours = roundHundredths(v), theirs = reference(v);
        ASSERT_TRUE(ours == theirs && std::signbit(ours) == std::signbit(theirs)) << std::scientific << v;
        // The kopecks the file text is written from are those of the rounded value.
        const RoundedAmount a = roundAmount(v);
        if (std::fabs(a.value) < 1e13) {
            ASSERT_EQ(a.kopecks, double(std::llround(a.value * 100))) << v;
        }
    }
    EXPECT_TRUE(std::isnan(roundHundredths(NAN)));
}

TEST(Money, ScreenTextUsesCommaWithoutGrouping) {
    EXPECT_EQ(amountScreenText(0), QString::fromUtf8("0,00 руб."));
    EXPECT_EQ(amountScreenText(1234567.5), QString::fromUtf8("1234567,50 руб."));
    EXPECT_EQ(amountScreenText(-0.001), QString::fromUtf8("0,00 руб."));
}

TEST(Money, TotalRoundsBeforeEachAddition) {
    Totaliser t;
    for (double a : {0.125, 0.125, 0.135}) t.add(a);  // 0.12 + 0.12 + 0.14
    EXPECT_EQ(amountFileText(t.total()), "0.38");
    Totaliser many;
    for (int i = 0; i < 10000; ++i) many.add(0.1);
    EXPECT_EQ(amountFileText(many.total()), "1000");
    // Near 10^12 each addition of a kopeck is off by a little; rounding the running total before
    // the next one keeps those errors from adding up to a wrong kopeck.
    Totaliser large;
    large.add(1e12);
    for (int i = 0; i < 10000; ++i) large.add(0.01);
    EXPECT_EQ(amountFileText(large.total()), "1000000000100");
}

TEST(Money, ParseAcceptsCommaOrPoint) {
    double v = 0;
    EXPECT_TRUE(parseAmount(" 12,5 ", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_TRUE(parseAmount("12.5", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(parseAmount("", v));
    EXPECT_FALSE(parseAmount("12,5,1", v));
    EXPECT_FALSE(parseAmount("abc", v));
    EXPECT_FALSE(parseAmount("inf", v));
}
