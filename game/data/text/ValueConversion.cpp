/*
 * Turns text into numbers and booleans for ConvertTo, reporting failure by exception. Numbers pass
 * two stages: the scan checks the notation and throws FormatException, then the conversion checks
 * the range and throws OverflowException. Booleans skip the scanner and are compared as UTF-16
 * text.
 */
#include "game/data/text/ValueConversion.h"

#include <string>

#include "game/data/text/CharacterInfo.h"
#include "game/data/text/Utf16.h"

namespace game::StringExtensionLibrary::detail {

namespace {

// Floating notation of the general conversion: groups, point, exponent and symbols.
constexpr text::NumberStyle floatConversionStyle = text::floatingAnyStyle;

[[noreturn]] void ThrowFormat() {
    throw FormatException("Input string was not in a correct format.");
}

text::ScannedNumber ScanOrThrow(std::string_view piece, text::NumberStyle style) {
    const auto number = text::ScanNumber(piece, style);
    if (!number) ThrowFormat();
    return *number;
}

// `convert` returns an empty result when the scanned number does not fit, and `target` is used
// only for that message.
template <class T, class Convert>
T ParseFloatingOrThrow(std::string_view piece, Convert convert, std::string_view target) {
    const auto value = convert(ScanOrThrow(piece, floatConversionStyle));
    if (!value) ThrowOverflow(target);
    return *value;
}

}  // namespace

void ThrowOverflow(std::string_view target) {
    throw OverflowException("Value was either too large or too small for " + std::string(target) + ".");
}

// Passing here does not yet mean the value fits the caller's type; ToIntegral checks the result
// against T's own limits.
text::IntegerValue ParseIntegerOrThrow(std::string_view piece, std::string_view target) {
    const auto value = text::ToIntegerValue(ScanOrThrow(piece, text::integerStyle));
    if (!value) ThrowOverflow(target);
    return *value;
}

bool ParseBooleanOrThrow(std::string_view piece) {
    const std::u16string units = text::ToUtf16(piece);
    // A view into `units`, which must stay alive. Trailing NUL characters are dropped after the
    // trim, so "True" followed by NULs is still accepted.
    std::u16string_view trimmed = text::Trim(units);
    while (!trimmed.empty() && trimmed.back() == u'\0') trimmed.remove_suffix(1);
    if (text::EqualsIgnoreCase(trimmed, u"True")) return true;
    if (text::EqualsIgnoreCase(trimmed, u"False")) return false;
    // Quotes the input as it was passed, before trimming.
    throw FormatException("String '" + std::string(piece) + "' was not recognized as a valid Boolean.");
}

float ParseFloatOrThrow(std::string_view piece) {
    return ParseFloatingOrThrow<float>(piece, text::ToFloat, "a Single");
}

double ParseDoubleOrThrow(std::string_view piece) {
    return ParseFloatingOrThrow<double>(piece, text::ToDouble, "a Double");
}

long double ParseLongDoubleOrThrow(std::string_view piece) {
    return ParseFloatingOrThrow<long double>(piece, text::ToLongDouble, "a Double");
}

}  // namespace game::StringExtensionLibrary::detail
