#pragma once

// Stateless text helpers: conversions, typed splitting, JSON, sizes, text elements (here), text
// shaping, validation and hashing (included below).
//
// Conventions
// - Texts are UTF-8. Lengths, indices and the "characters" of the code-unit operations count
//   UTF-16 code units: a character outside the Basic Multilingual Plane ("😀") counts 2. Invalid
//   UTF-8 reads as U+FFFD; an operation that splits a surrogate pair (Left, Truncate, Reverse,
//   FirstCharacter...) writes each unpaired half back as U+FFFD.
// - Every text argument is a NullableText: pass std::string, literals, std::optional<std::string>,
//   nullptr or std::nullopt. A function that gives null no meaning throws ArgumentNullException
//   for it, naming "val" for the text (or the argument's own name: "prefix", "suffix", "pattern").
//   Results are std::optional<std::string> only where null is a result of its own.
// - Character lists (separators, characters to remove) are UTF-8 texts; each of their UTF-16 code
//   units is one listed character.
// - Case-insensitive comparisons use the locale-free simple case mapping of each code unit;
//   case-sensitive ones compare code units. Numbers use the invariant notation ("." point, ","
//   groups) whatever the process locale.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ArgumentExceptions.h"
#include "game/data/text/CompositeFormat.h"
#include "game/data/text/NullableText.h"
#include "game/data/text/TextHashing.h"
#include "game/data/text/TextShaping.h"
#include "game/data/text/TextValidation.h"
#include "game/data/text/ValueConversion.h"

namespace game::StringExtensionLibrary {

// Decimal integer with optional sign and surrounding white space; 0 when null, malformed or out
// of range.
std::int32_t ToInt32(NullableText value);
std::int64_t ToInt64(NullableText value);
std::int16_t ToInt16(NullableText value);
// Sign, digits, "," groups and "."; 0 when null, malformed or beyond the 96-bit decimal range.
long double ToDecimal(NullableText value);
// "true", "yes", "t", "y" / "false", "no", "f", "n", any case, trimmed. Throws ArgumentException
// "value" for null or white space and "Invalid boolean" for any other word.
bool ToBoolean(NullableText value);
// True when the text parses exactly in the custom (or one-letter standard) date format.
bool IsDateTime(NullableText text, NullableText format);
// Invariant number notation (white space, sign, "," groups, ".", exponent) that denotes a 32-bit
// integer exactly ("1.0" and "1e3" do; "1.5" does not).
bool IsInteger(NullableText text);
// The same notation, or "Infinity", "-Infinity", "NaN", denoting a double; overflow is false.
bool IsNumeric(NullableText text);

enum class StringSplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };

constexpr StringSplitOptions operator|(StringSplitOptions a, StringSplitOptions b) {
    return static_cast<StringSplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

namespace detail {
// The pieces between any of the separators (white space when the list is empty).
std::vector<std::string> SplitPieces(NullableText text, StringSplitOptions options, std::string_view separators);
}  // namespace detail

// The text split at any of the separator characters, each piece through ConvertTo<T>. Eager: a
// piece that does not convert throws FormatException or OverflowException from this call.
template <class T>
std::vector<T> SplitTo(NullableText text, StringSplitOptions options, std::string_view separators) {
    std::vector<T> values;
    for (const std::string& piece : detail::SplitPieces(text, options, separators)) {
        values.push_back(ConvertTo<T>(piece));
    }
    return values;
}

template <class T>
std::vector<T> SplitTo(NullableText text, std::string_view separators) {
    return SplitTo<T>(text, StringSplitOptions::None, separators);
}

// UTF-16 little-endian bytes, two per code unit.
std::vector<std::uint8_t> ToBytes(NullableText text);

// Members of a JSON object; none for the JSON literal null or a white-space text. Throws
// ArgumentNullException "val" for null or empty text and nlohmann::json's errors for bad JSON
// or a JSON value that is not an object.
std::optional<std::map<std::string, nlohmann::json>> JsonToDictionary(NullableText text);

// A T read from JSON through nlohmann's from_json; none for the JSON literal null or a
// white-space text. Comments are allowed.
template <class T>
std::optional<T> JsonToObject(NullableText text) {
    const std::string_view json = text.Require("val");
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    const nlohmann::json value = nlohmann::json::parse(json, nullptr, true, true);
    if (value.is_null()) return std::nullopt;
    return value.get<T>();
}

std::optional<int> GetLength(NullableText text);

enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32, Ascii };

// Bytes of the text in the encoding (ASCII writes one "?" per non-ASCII code point). Throws
// ArgumentNullException "val" for null and ArgumentException "encoding" for an unknown value.
std::size_t GetByteSize(NullableText text, Encoding encoding);

// The user-perceived characters of the text (see text::SplitTextElements). Eager: null throws
// ArgumentNullException "val" from this call.
std::vector<std::string> ToTextElements(NullableText text);

// Composite formatting: "{0}", "{1,8}", "{0,-8}", "{0:.2f}" (the part after ":" is in fmt's syntax).
// Throws fmt::format_error for a malformed format or a missing argument.
template <class... Args>
std::string Format(NullableText format, const Args&... args) {
    return fmt::format(fmt::runtime(text::ToFmtFormat(format.Require("val"))), args...);
}
std::string Format(NullableText format, const std::vector<std::string>& args);

}  // namespace game::StringExtensionLibrary
