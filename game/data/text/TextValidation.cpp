/*
 * Answers yes/no questions about a text and cuts or counts parts of it, measuring in UTF-16 code
 * units although the input is UTF-8. Affix, letter and slice functions convert with ToUtf16 first,
 * and slices are converted back at the end. The two address checks instead run a shared regex
 * directly on the UTF-8 bytes, and CountOccurrences matches on wide text. Null is handled per
 * function: some throw through Require, others return a fixed answer before converting anything.
 */
#include "game/data/text/TextValidation.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "game/core/ArgumentExceptions.h"
#include "game/data/text/CharacterInfo.h"
#include "game/data/text/Regex.h"
#include "game/data/text/Utf16.h"

namespace game::StringExtensionLibrary {

namespace {

const std::regex& EmailPattern() {
    // A letter, word characters, dots and hyphens ending in a letter or digit; "@"; a letter or
    // digit, word characters, dots and hyphens ending in a letter or digit; "."; a letter,
    // letters and dots ending in a letter.
    static const std::regex pattern(
        R"(^[a-zA-Z][\w.-]*[a-zA-Z0-9]@[a-zA-Z0-9][\w.-]*[a-zA-Z0-9]\.[a-zA-Z][a-zA-Z.]*[a-zA-Z]$)",
        std::regex::ECMAScript);
    return pattern;
}

const std::regex& Ipv4Pattern() {
    static const std::regex pattern(
        R"((?:^|\s)([a-z]{3,6}(?=://))?(://)?((?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?)\.(?:25[0-5]|2[0-4]\d|[01]?\d\d?))(?::(\d{2,5}))?(?:\s|$))",
        std::regex::ECMAScript);
    return pattern;
}

// Wide text for std::wregex: UTF-32 where wchar_t has 32 bits, UTF-16 where it has 16.
std::wstring ToWide(std::string_view utf8) {
    // The regex works on one wchar_t at a time, so a character above U+FFFF counts as one element
    // with 32 bits and as two with 16.
    if constexpr (sizeof(wchar_t) >= 4) {
        const std::u32string cps = text::DecodeUtf8(utf8);
        return std::wstring(cps.begin(), cps.end());
    } else {
        const std::u16string units = text::ToUtf16(utf8);
        return std::wstring(units.begin(), units.end());
    }
}

bool AllUnits(NullableText text, bool (*accept)(char16_t)) {
    if (text.IsNullOrEmpty()) return false;
    std::u16string units(text::Trim(text::ToUtf16(text.View())));
    // Only U+0020 is removed inside the text, so "ab cd" is tested as "abcd" while an inner tab
    // still reaches `accept`.
    units.erase(std::remove(units.begin(), units.end(), u' '), units.end());
    // std::all_of is true for an empty range, so the emptiness test is what makes an all-space
    // text false.
    return !units.empty() && std::all_of(units.begin(), units.end(), accept);
}

// Units of a non-empty text, with `length` checked against them.
std::u16string UnitsForSlice(NullableText text, int length) {
    // Checked before the length, so an empty text throws even when `length` is 0.
    if (text.IsNullOrEmpty()) throw ArgumentNullException("val");
    std::u16string units = text::ToUtf16(text.View());
    if (length < 0 || static_cast<std::size_t>(length) > units.size()) {
        throw ArgumentOutOfRangeException("length", "length cannot be higher than total string length or less than 0");
    }
    return units;
}

// Callers rule out null before calling this.
int Length(NullableText text) {
    return static_cast<int>(text::Utf16Length(text.View()));
}

}  // namespace

bool StartsWithIgnoreCase(NullableText text, NullableText prefix) {
    // The text is required before the affix, so when both are null the exception names "val".
    const std::string_view value = text.Require("val");
    return text::StartsWith(text::ToUtf16(value), text::ToUtf16(prefix.Require("prefix")), true);
}

bool EndsWithIgnoreCase(NullableText text, NullableText suffix) {
    const std::string_view value = text.Require("val");
    return text::EndsWith(text::ToUtf16(value), text::ToUtf16(suffix.Require("suffix")), true);
}

bool DoesNotStartWith(NullableText text, NullableText prefix) {
    if (text.IsNull() || prefix.IsNull()) return true;
    return !text::StartsWith(text::ToUtf16(text.View()), text::ToUtf16(prefix.View()), false);
}

bool DoesNotEndWith(NullableText text, NullableText suffix) {
    if (text.IsNull() || suffix.IsNull()) return true;
    return !text::EndsWith(text::ToUtf16(text.View()), text::ToUtf16(suffix.View()), false);
}

bool IsNull(NullableText text) {
    return text.IsNull();
}
bool IsNullOrEmpty(NullableText text) {
    return text.IsNullOrEmpty();
}

bool IsMinLength(NullableText text, int min) {
    return !text.IsNull() && Length(text) >= min;
}
bool IsMaxLength(NullableText text, int max) {
    return !text.IsNull() && Length(text) <= max;
}

bool IsLength(NullableText text, int min, int max) {
    // Null fails even when `min` is 0, while an empty text passes that bound.
    if (text.IsNull()) return false;
    const int length = Length(text);
    return length >= min && length <= max;
}

bool IsAlpha(NullableText text) {
    // Both halves of a surrogate pair are passed to the test separately, never as one character.
    return AllUnits(text, [](char16_t c) { return text::IsLetter(c); });
}
bool IsAlphaNumeric(NullableText text) {
    return AllUnits(text, [](char16_t c) { return text::IsLetterOrDigit(c); });
}

bool IsEmailAddress(NullableText text) {
    // Null throws here, whereas IsValidIPv4 returns false for it.
    const std::string value(text.Require("val"));
    return std::regex_search(value, EmailPattern());
}

bool IsValidIPv4(NullableText text) {
    if (text.IsNullOrEmpty()) return false;
    const std::string value(text.View());
    return std::regex_search(value, Ipv4Pattern());
}

int CountOccurrences(NullableText text, NullableText pattern) {
    // Kept in a named variable because the regex iterators point into it while counting.
    const std::wstring value = ToWide(text.Require("val"));
    const std::string_view source = pattern.Require("pattern");
    std::wregex expression;
    // Only compiling the pattern is covered; a regex_error raised later, during matching, leaves
    // the function unchanged.
    try {
        expression.assign(ToWide(source), std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error& error) {
        throw ArgumentException("Invalid pattern '" + std::string(source) + "': " + error.what(), "pattern");
    }
    // Matches are counted left to right without overlap, so "aa" occurs once in "aaa". Empty
    // matches count too: "x*" gives 3 for "ab", one at each position including the end.
    return static_cast<int>(
        std::distance(std::wsregex_iterator(value.begin(), value.end(), expression), std::wsregex_iterator()));
}

std::string Left(NullableText text, int length) {
    const std::u16string units = UnitsForSlice(text, length);
    // A cut through a surrogate pair leaves half of it, which ToUtf8 turns into U+FFFD.
    return text::ToUtf8(std::u16string_view(units).substr(0, static_cast<std::size_t>(length)));
}

std::string Right(NullableText text, int length) {
    const std::u16string units = UnitsForSlice(text, length);
    // The subtraction cannot wrap, since UnitsForSlice has ensured that `length` is at most the
    // size; 0 starts at the end and gives "".
    return text::ToUtf8(std::u16string_view(units).substr(units.size() - static_cast<std::size_t>(length)));
}

}  // namespace game::StringExtensionLibrary
