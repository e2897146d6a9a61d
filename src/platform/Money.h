#pragma once
// Amount rules: rounding to hundredths half-to-even on value / 0.01, running totals rounded
// before each addition, the screen and file texts.
#include <QString>

#include <cmath>

namespace zorvik {

// std::nearbyint in the default rounding mode (halves to even), without the library call a list
// row would pay twice: below 2^52, adding 2^52 and taking it away again leaves the whole number.
inline double roundToWhole(double x) {
    constexpr double kTwo52 = 4503599627370496.0;
    const double a = std::fabs(x);
    if (!(a < kTwo52)) return x;  // whole already, infinite or NaN
    return std::copysign((a + kTwo52) - kTwo52, x);
}

// An amount rounded to hundredths, half to even on value / 0.01, with that whole number of kopecks.
struct RoundedAmount {
    double value = 0.0;  // no "-0"
    double kopecks = 0.0;
};

inline RoundedAmount roundAmount(double value) {
    const double kopecks = roundToWhole(value / 0.01);  // the default rounding mode: halves to even
    const double r = kopecks * 0.01;
    return {r == 0.0 ? 0.0 : r, kopecks};
}

inline double roundHundredths(double value) { return roundAmount(value).value; }

// The running total of a list: each amount is rounded, and so is the sum before each addition.
class Totaliser {
public:
    void add(double amount) { addRounded(roundHundredths(amount)); }
    // The same for an amount already through roundHundredths, whose rounding a caller shares.
    void addRounded(double rounded) { total_ = roundHundredths(total_) + rounded; }
    double total() const { return total_; }

private:
    double total_ = 0.0;
};

// "1500", "1234.5", "0.25": rounded, shortest form, up to 15 significant digits, "." as point.
QString amountFileText(double value);
// The same text, of an amount already rounded, as bytes into out (room for kAmountFileChars); the
// number of bytes.
constexpr int kAmountFileChars = 32;
int roundedAmountFileChars(const RoundedAmount& amount, char* out);
// "1234,50 руб.": two decimals, decimal comma, no thousands separator.
QString amountScreenText(double value);
// "1234,50": the same without the currency.
QString amountTwoDecimals(double value);
// Accepts "1234.5", "1234,5", surrounding blanks; false for anything else (empty included).
bool parseAmount(const QString& text, double& value);

}  // namespace zorvik
