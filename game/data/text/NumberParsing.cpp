/*
 * Parses numbers in two stages. ScanNumber checks the notation and keeps the digits and a power of
 * ten exactly as written, with no rounding or range limit on the digits. The converters then turn
 * that record into an integer or a floating-point value and decide what does not fit. Both stages
 * report failure as an empty optional, so one scan can serve several target types.
 */
#include "game/data/text/NumberParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game::text {

namespace {

// Written exponents beyond this are clamped; they overflow or underflow any type anyway.
constexpr long long exponentClamp = 1'000'000'000;

bool IsAsciiWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A forward-only cursor over borrowed text. Peek gives '\0' at the end, which is no digit, sign or
// separator, so callers can test the next character without checking AtEnd first.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text(text) {}

    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    // Has no bounds check; call it only after Peek has shown a character to consume.
    void Advance() { ++pos; }
    void SkipWhite() {
        while (!AtEnd() && IsAsciiWhite(text[pos])) ++pos;
    }
    bool TakeSign() {  // true when negative
        const char c = Peek();
        if (c == '+' || c == '-') {
            ++pos;
            return c == '-';
        }
        return false;
    }
    // The word must be given in lower case, as only the text is folded. Nothing is consumed unless
    // all of it matches.
    bool TakeWordIgnoreCase(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[pos + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != word[i]) return false;
        }
        pos += word.size();
        return true;
    }

private:
    std::string_view text;
    std::size_t pos = 0;
};

bool ScanSymbol(Scanner& in, ScannedNumber& number) {
    if (in.TakeWordIgnoreCase("infinity")) {
        number.kind = NumberKind::Infinity;
    } else if (in.TakeWordIgnoreCase("nan")) {
        number.kind = NumberKind::NaN;
    } else {
        return false;
    }
    return true;
}

// Joins integer and fraction digits and lowers the exponent once per fraction digit: "1,234.50"
// becomes digits "123450" with exponent -2. A lone "." leaves no digits and fails.
bool ScanMantissa(Scanner& in, NumberStyle style, ScannedNumber& number) {
    while (IsAsciiDigit(in.Peek()) || (style.thousands && in.Peek() == ',' && !number.digits.empty())) {
        if (in.Peek() != ',') number.digits.push_back(in.Peek());
        in.Advance();
    }
    if (style.decimalPoint && in.Peek() == '.') {
        in.Advance();
        while (IsAsciiDigit(in.Peek())) {
            number.digits.push_back(in.Peek());
            --number.exponent;
            in.Advance();
        }
    }
    return !number.digits.empty();
}

// A missing exponent is a success; an "e" without digits after it is not.
bool ScanExponent(Scanner& in, ScannedNumber& number) {
    if (in.Peek() != 'e' && in.Peek() != 'E') return true;
    in.Advance();
    const bool negative = in.TakeSign();
    if (!IsAsciiDigit(in.Peek())) return false;
    long long value = 0;
    while (IsAsciiDigit(in.Peek())) {
        // Clamping on each round keeps the next multiplication by ten within long long however
        // many digits follow.
        value = std::min(exponentClamp, value * 10 + (in.Peek() - '0'));
        in.Advance();
    }
    // Adds to what the fraction left: "1.5e3" has digits "15" and exponent -1 + 3 = 2.
    number.exponent += negative ? -value : value;
    return true;
}

// The view points into digits, which must outlive it. Empty means the number is zero.
std::string_view SignificantDigits(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string_view() : std::string_view(digits).substr(first);
}

template <class T>
std::optional<T> ToFloating(const ScannedNumber& number) {
    const T sign = number.negative ? T(-1) : T(1);
    if (number.kind == NumberKind::Infinity) return sign * std::numeric_limits<T>::infinity();
    if (number.kind == NumberKind::NaN) return std::numeric_limits<T>::quiet_NaN();
    const std::string_view significant = SignificantDigits(number.digits);
    // Multiplying by the sign keeps negative zero for "-0".
    if (significant.empty()) return sign * T(0);
    const std::string written = std::string(significant) + "e" + std::to_string(number.exponent);
    T value{};
    const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same error, so the power of ten of
        // the leading digit tells them apart: "1e-400" has order -400 and becomes zero, "1e400"
        // has order 400 and gives none.
        const long long order = number.exponent + static_cast<long long>(significant.size()) - 1;
        if (order < 0) return sign * T(0);
        return std::nullopt;
    }
    if (error != std::errc() || end != written.data() + written.size() || std::isinf(value)) return std::nullopt;
    return sign * value;
}

}  // namespace

std::optional<ScannedNumber> ScanNumber(std::string_view text, NumberStyle style) {
    Scanner in(text);
    ScannedNumber number;
    in.SkipWhite();
    number.negative = in.TakeSign();
    // A failed symbol match consumes nothing, so the mantissa starts at the same place. The sign
    // is already taken, which lets "-Infinity" through.
    const bool symbol = style.symbols && ScanSymbol(in, number);
    if (!symbol) {
        if (!ScanMantissa(in, style, number)) return std::nullopt;
        if (style.exponent && !ScanExponent(in, number)) return std::nullopt;
    }
    in.SkipWhite();
    if (!in.AtEnd()) return std::nullopt;
    return number;
}

std::optional<IntegerValue> ToIntegerValue(const ScannedNumber& number) {
    if (number.kind != NumberKind::Finite) return std::nullopt;
    std::string_view significant = SignificantDigits(number.digits);
    IntegerValue value{number.negative, 0};
    if (significant.empty()) return value;
    // 20 digits, the length of the largest 64-bit value. The check below also stops a huge
    // exponent from appending that many zeros; from_chars catches 20-digit values that are still
    // too large.
    constexpr long long maxDigits = std::numeric_limits<unsigned long long>::digits10 + 1;
    if (number.exponent < 0) {
        const auto fraction = static_cast<std::size_t>(-number.exponent);
        // With no digits left before the point, a nonzero number lies below one, as in "0.5".
        if (fraction >= significant.size()) return std::nullopt;
        // Only zeros may be cut off: "12.00" is digits "1200" with exponent -2 and yields 12,
        // while "12.50" yields none.
        if (significant.substr(significant.size() - fraction).find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
        significant.remove_suffix(fraction);
    } else if (static_cast<long long>(significant.size()) + number.exponent > maxDigits) {
        return std::nullopt;
    }
    std::string whole(significant);
    whole.append(static_cast<std::size_t>(std::max(0LL, number.exponent)), '0');
    const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), value.magnitude);
    if (error != std::errc() || end != whole.data() + whole.size()) return std::nullopt;
    return value;
}

std::optional<float> ToFloat(const ScannedNumber& number) {
    return ToFloating<float>(number);
}
std::optional<double> ToDouble(const ScannedNumber& number) {
    return ToFloating<double>(number);
}
std::optional<long double> ToLongDouble(const ScannedNumber& number) {
    return ToFloating<long double>(number);
}

}  // namespace game::text
