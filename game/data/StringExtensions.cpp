/*
 * Implements the text helpers as free functions that keep no state between calls. Numeric
 * functions share one path: scan the text in a given style, convert the result, then check its
 * range. Functions that work on characters first decode the UTF-8 input to UTF-16 units or code
 * points and encode any text they return back to UTF-8. Null is handled at the top of a function,
 * either by a neutral result or, through Require, by an exception.
 */
#include "game/data/StringExtensions.h"

#include <fmt/args.h>

#include <limits>

#include "game/data/text/CharacterInfo.h"
#include "game/data/text/DateTimeParsing.h"
#include "game/data/text/NumberParsing.h"
#include "game/data/text/TextElements.h"
#include "game/data/text/Utf16.h"

namespace game::StringExtensionLibrary {

namespace {

// Largest magnitude of the 96-bit decimal type, 2^96 - 1 (held as 2^96 by long double).
constexpr long double decimalMax = 79228162514264337593543950335.0L;

// Shared body of the three integer conversions. Sign and magnitude are kept apart until the end,
// so the lowest value needs no special case: for 16 bits, "-32768" has magnitude 32768, and the
// low 16 bits of 2^64 - 32768 are 0x8000, which is -32768. A result of 0 may mean the text "0" or
// a failure.
template <class T>
T ToIntegerOrZero(NullableText value) {
    if (value.IsNull()) return 0;
    const auto number = text::ScanNumber(value.View(), text::integerStyle);
    const auto integer = number ? text::ToIntegerValue(*number) : std::nullopt;
    if (!integer || !text::FitsSigned(*integer, static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
        return 0;
    }
    // Modular conversion: 2^64 - m narrows to -m.
    return static_cast<T>(integer->negative ? 0ULL - integer->magnitude : integer->magnitude);
}

bool IsWhiteSpaceOnly(std::u16string_view units) {
    return text::Trim(units).empty();
}

bool HasFlag(StringSplitOptions options, StringSplitOptions flag) {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(flag)) != 0;
}

}  // namespace

std::int32_t ToInt32(NullableText value) {
    return ToIntegerOrZero<std::int32_t>(value);
}
std::int64_t ToInt64(NullableText value) {
    return ToIntegerOrZero<std::int64_t>(value);
}
std::int16_t ToInt16(NullableText value) {
    return ToIntegerOrZero<std::int16_t>(value);
}

long double ToDecimal(NullableText value) {
    if (value.IsNull()) return 0;
    const auto number = text::ScanNumber(value.View(), text::decimalStyle);
    const auto result = number ? text::ToLongDouble(*number) : std::nullopt;
    // The bound itself passes, so the text of 2^96 - 1, which is held as 2^96, still converts.
    if (!result || *result > decimalMax || *result < -decimalMax) return 0;
    return *result;
}

bool ToBoolean(NullableText value) {
    const std::u16string units = text::ToUtf16(value.View());
    if (value.IsNull() || IsWhiteSpaceOnly(units)) throw ArgumentException("value", "value");
    // Copied into a string within the same statement, because the lower-cased temporary that Trim
    // looks into is gone after it.
    const std::u16string word(text::Trim(text::ToLower(units)));
    if (word == u"true" || word == u"yes" || word == u"t" || word == u"y") return true;
    if (word == u"false" || word == u"no" || word == u"f" || word == u"n") return false;
    throw ArgumentException("Invalid boolean", "value");
}

bool IsDateTime(NullableText text, NullableText format) {
    if (text.IsNull() || format.IsNull()) return false;
    return text::ParseExactDateTime(text.View(), format.View()).has_value();
}

// Accepts more notations than ToInt32 reads: "1e3" passes here, while ToInt32 scans with a
// narrower style and gives 0 for it.
bool IsInteger(NullableText text) {
    if (text.IsNull()) return false;
    const auto number = text::ScanNumber(text.View(), text::integralAnyStyle);
    const auto integer = number ? text::ToIntegerValue(*number) : std::nullopt;
    return integer && text::FitsSigned(*integer, std::numeric_limits<std::int32_t>::max());
}

bool IsNumeric(NullableText text) {
    if (text.IsNull()) return false;
    const auto number = text::ScanNumber(text.View(), text::floatingAnyStyle);
    return number && text::ToDouble(*number).has_value();
}

namespace detail {

// Walks the code units once and cuts at each separator, so n separators give n + 1 pieces before
// any are dropped: "a,,b" gives "a", "", "b", or "a", "b" with RemoveEmptyEntries. A separator
// outside the Basic Multilingual Plane counts as two separate units.
std::vector<std::string> SplitPieces(NullableText text, StringSplitOptions options, std::string_view separators) {
    const std::u16string units = text::ToUtf16(text.Require("val"));
    const std::u16string separatorUnits = text::ToUtf16(separators);
    const auto isSeparator = [&](char16_t c) {
        return separatorUnits.empty() ? text::IsWhiteSpace(c) : separatorUnits.find(c) != std::u16string::npos;
    };
    std::vector<std::string> pieces;
    const auto addPiece = [&](std::u16string_view piece) {
        // Trimming comes before the empty test, so with both flags the middle piece of "a, ,b" is
        // dropped; with RemoveEmptyEntries alone it stays as " ".
        if (HasFlag(options, StringSplitOptions::TrimEntries)) piece = text::Trim(piece);
        if (piece.empty() && HasFlag(options, StringSplitOptions::RemoveEmptyEntries)) return;
        pieces.push_back(text::ToUtf8(piece));
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isSeparator(units[i])) {
            addPiece(std::u16string_view(units).substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last separator is a piece too: "a," ends with an empty one, and an empty
    // text gives a single empty piece unless empty ones are removed.
    addPiece(std::u16string_view(units).substr(start));
    return pieces;
}

}  // namespace detail

std::vector<std::uint8_t> ToBytes(NullableText text) {
    const std::u16string units = text::ToUtf16(text.Require("val"));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        // Low byte first by shifting, so the result does not depend on the machine's byte order:
        // "A" gives 41 00, and "😀" gives 3D D8 00 DE.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::optional<std::map<std::string, nlohmann::json>> JsonToDictionary(NullableText text) {
    // Empty text is refused here, while white space alone passes on to JsonToObject and comes back
    // as no value.
    if (text.IsNullOrEmpty()) throw ArgumentNullException("val");
    const auto object = JsonToObject<nlohmann::json>(text);
    if (!object) return std::nullopt;
    return object->get<std::map<std::string, nlohmann::json>>();  // type_error unless an object
}

std::optional<int> GetLength(NullableText text) {
    if (text.IsNull()) return std::nullopt;
    return static_cast<int>(text::Utf16Length(text.View()));
}

std::size_t GetByteSize(NullableText text, Encoding encoding) {
    // Sizes come from the decoded code points, not the input bytes, so an invalid sequence counts
    // as U+FFFD, 3 bytes in UTF-8. For "é€😀" the sums are 2 + 3 + 4 = 9 in UTF-8 and 2 + 2 + 4 = 8
    // in UTF-16; UTF-32 takes 12 and ASCII 3.
    const std::u32string codePoints = text::DecodeUtf8(text.Require("val"));
    std::size_t utf8 = 0;
    std::size_t utf16 = 0;
    for (const char32_t c : codePoints) {
        utf8 += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        utf16 += c < 0x10000 ? 2 : 4;
    }
    switch (encoding) {
        case Encoding::Utf8:
            return utf8;
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            return utf16;
        case Encoding::Utf32:
            return codePoints.size() * 4;
        case Encoding::Ascii:
            return codePoints.size();
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    throw ArgumentException("encoding", "encoding");
}

std::vector<std::string> ToTextElements(NullableText text) {
    return text::SplitTextElements(text.Require("val"));
}

// The arguments are strings here, so a numeric specification such as "{0:.2f}" raises
// fmt::format_error; numbers need the variadic overload.
std::string Format(NullableText format, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) store.push_back(arg);
    return fmt::vformat(text::ToFmtFormat(format.Require("val")), store);
}

}  // namespace game::StringExtensionLibrary
