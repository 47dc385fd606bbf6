#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/data/text/NumberParsing.h"

namespace game {

// A text that is not in the notation the target type needs.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A well-formed number outside the target type's range.
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace game

namespace game::StringExtensionLibrary {

namespace detail {

template <class T>
inline constexpr bool isPlainIntegral =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

template <class>
inline constexpr bool unsupportedType = false;

[[noreturn]] void ThrowOverflow(std::string_view target);
// `target` names the type in the overflow message ("an Int32").
text::IntegerValue ParseIntegerOrThrow(std::string_view text, std::string_view target);
bool ParseBooleanOrThrow(std::string_view text);
float ParseFloatOrThrow(std::string_view text);
double ParseDoubleOrThrow(std::string_view text);
long double ParseLongDoubleOrThrow(std::string_view text);

template <class T>
constexpr std::string_view IntegralTarget() {
    constexpr bool isSigned = std::is_signed_v<T>;
    switch (sizeof(T)) {
        case 1:
            return isSigned ? "a signed byte" : "an unsigned byte";
        case 2:
            return isSigned ? "an Int16" : "a UInt16";
        case 4:
            return isSigned ? "an Int32" : "a UInt32";
        default:
            return isSigned ? "an Int64" : "a UInt64";
    }
}

template <class T>
T ToIntegral(std::string_view piece) {
    using Unsigned = std::make_unsigned_t<T>;
    const text::IntegerValue value = ParseIntegerOrThrow(piece, IntegralTarget<T>());
    const auto max = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    const bool fits = std::is_signed_v<T> ? text::FitsSigned(value, max) : text::FitsUnsigned(value, max);
    if (!fits) ThrowOverflow(IntegralTarget<T>());
    const auto magnitude = static_cast<Unsigned>(value.magnitude);
    return static_cast<T>(value.negative ? static_cast<Unsigned>(Unsigned{0} - magnitude) : magnitude);
}

}  // namespace detail

// The runtime's general conversion of a text to T (invariant culture):
// - integral types: optional white space, sign, ASCII decimal digits;
// - float, double, long double: also "," groups, ".", exponent, "Infinity", "NaN";
// - bool: "True" or "False" in any case, surrounding white space allowed;
// - std::string: the text itself.
// Throws FormatException for a bad notation and OverflowException for a value out of range.
template <class T>
T ConvertTo(std::string_view piece) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(piece);
    } else if constexpr (std::is_same_v<T, bool>) {
        return detail::ParseBooleanOrThrow(piece);
    } else if constexpr (detail::isPlainIntegral<T>) {
        return detail::ToIntegral<T>(piece);
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::ParseFloatOrThrow(piece);
    } else if constexpr (std::is_same_v<T, double>) {
        return detail::ParseDoubleOrThrow(piece);
    } else if constexpr (std::is_same_v<T, long double>) {
        return detail::ParseLongDoubleOrThrow(piece);
    } else {
        static_assert(detail::unsupportedType<T>, "ConvertTo supports integers, floating types, bool and std::string");
    }
}

}  // namespace game::StringExtensionLibrary
