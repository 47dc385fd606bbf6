/*
 * Builds the number texts for analytics: a fixed two-decimal form, and a general form that picks
 * between plain and scientific notation by magnitude. Neither depends on the locale.
 */
#include "game/services/analytics/ReportFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace game {
namespace {

std::string ToChars(float value, std::chars_format format) {
    // Plain notation is requested only for zero and for magnitudes from 1e-5 to below 1e15, so 64
    // characters are ample.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

// "1e+15" -> "1E+15", "1e-05" stays two-digit: the exponent has at least two digits.
std::string WithTwoDigitExponent(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    if (e == std::string::npos) {
        return scientific;
    }
    std::string mantissa = scientific.substr(0, e);
    // std::to_chars writes a sign after the 'e' in every case, so the digits start two places on:
    // "2.5e-07" splits into "2.5", '-' and "07".
    const char sign = scientific[e + 1];
    std::string digits = scientific.substr(e + 2);
    while (digits.size() < 2) {
        digits.insert(digits.begin(), '0');
    }
    return mantissa + "E" + sign + digits;
}

}  // namespace

std::string FormatTwoDecimals(double value) {
    return fmt::format("{:.2f}", value);
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const float magnitude = std::fabs(value);
    // Zero is excluded because it lies below 1e-5 and would otherwise come out as "0E+00" instead
    // of "0".
    if (magnitude != 0.0f && (magnitude < 1e-5f || magnitude >= 1e15f)) {
        return WithTwoDigitExponent(ToChars(value, std::chars_format::scientific));
    }
    return ToChars(value, std::chars_format::fixed);
}

}  // namespace game
