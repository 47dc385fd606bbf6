#pragma once
// Forced into every source of the web build: emscripten's libc++ 13 has std::from_chars and
// std::to_chars for integers only. These overloads read floating-point text as the standard's general
// format does (no leading space or '+', no hexadecimal), and write the shortest text that reads back
// the same value, through strtold and snprintf, whose locale is always "C" in a browser.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000

namespace std {

namespace racer_web {

template <class Float>
from_chars_result FloatFromChars(const char* first, const char* last, Float& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
        return {first, errc::invalid_argument};
    }
    std::string text(first, last);
    const std::size_t prefix = static_cast<std::size_t>(digits - first);
    if (text.size() > prefix + 1 && text[prefix] == '0' && (text[prefix + 1] == 'x' || text[prefix + 1] == 'X')) {
        text.resize(prefix + 1);  // the general format reads the "0" of "0x..." and stops
    }
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    const Float narrowed = static_cast<Float>(parsed);
    if (errno == ERANGE || (parsed != 0.0L && narrowed == Float(0)) ||
        (narrowed - narrowed != Float(0) && parsed - parsed == 0.0L)) {
        return {stop, errc::result_out_of_range};
    }
    value = narrowed;
    return {stop, errc{}};
}

// The shortest printf text of `value` in `format` that reads back as `value`.
template <class Float>
to_chars_result FloatToChars(char* first, char* last, Float value, chars_format format) {
    char text[512];
    const char* style = format == chars_format::scientific ? "%.*Le"
                        : format == chars_format::fixed    ? "%.*Lf"
                                                           : "%.*Lg";
    const int most = format == chars_format::fixed ? 120 : 40;
    int length = 0;
    for (int precision = format == chars_format::general ? 1 : 0; precision <= most; ++precision) {
        length = snprintf(text, sizeof text, style, precision, static_cast<long double>(value));
        if (length > 0 && static_cast<Float>(strtold(text, nullptr)) == value) {
            break;
        }
    }
    if (length <= 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, errc{}};
}

}  // namespace racer_web

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return racer_web::FloatToChars(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return racer_web::FloatToChars(first, last, value, format);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return racer_web::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value,
                                    chars_format = chars_format::general) {
    return racer_web::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return racer_web::FloatFromChars(first, last, value);
}

}  // namespace std

#endif
