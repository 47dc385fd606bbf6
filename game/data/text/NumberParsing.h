#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::text {

// Which parts of the invariant number notation a parse accepts; surrounding ASCII white space
// (space, U+0009..U+000D) and one leading "+" or "-" are always allowed, digits are ASCII.
struct NumberStyle {
    bool thousands = false;     // "," between integer digits, after the first one
    bool decimalPoint = false;  // "." with or without digits around it
    bool exponent = false;      // "e" or "E", optional sign, at least one digit
    bool symbols = false;       // "Infinity" and "NaN", any case
};

inline constexpr NumberStyle integerStyle{};
inline constexpr NumberStyle decimalStyle{true, true, false, false};
inline constexpr NumberStyle integralAnyStyle{true, true, true, false};
inline constexpr NumberStyle floatingAnyStyle{true, true, true, true};

enum class NumberKind { Finite, Infinity, NaN };

// A number as written: value = digits x 10^exponent, digits without separators.
struct ScannedNumber {
    bool negative = false;
    NumberKind kind = NumberKind::Finite;
    std::string digits;
    long long exponent = 0;
};

struct IntegerValue {
    bool negative = false;
    unsigned long long magnitude = 0;
};

std::optional<ScannedNumber> ScanNumber(std::string_view text, NumberStyle style);
// The exact integer the number denotes; none when it has a fraction or exceeds 64 bits.
std::optional<IntegerValue> ToIntegerValue(const ScannedNumber& number);
// Nearest value of the type; none on overflow. Underflow gives a signed zero.
std::optional<float> ToFloat(const ScannedNumber& number);
std::optional<double> ToDouble(const ScannedNumber& number);
std::optional<long double> ToLongDouble(const ScannedNumber& number);

constexpr bool FitsSigned(IntegerValue value, unsigned long long maxPositive) {
    return value.negative ? value.magnitude <= maxPositive + 1 : value.magnitude <= maxPositive;
}
constexpr bool FitsUnsigned(IntegerValue value, unsigned long long max) {
    return value.negative ? value.magnitude == 0 : value.magnitude <= max;
}

}  // namespace game::text
