/*
 * Small text operations that treat null, empty and blank input each in a defined way. Most convert
 * UTF-8 to UTF-16, work on 16-bit units and convert back, so lengths and positions count units
 * rather than bytes. Functions that need a value call Require and throw on null; the others return
 * an empty string or an empty optional. The query parser builds on SplitAt for both its pairs and
 * their keys.
 */
#include "game/data/text/TextShaping.h"

#include <algorithm>
#include <vector>

#include "game/core/ArgumentExceptions.h"
#include "game/data/text/CharacterInfo.h"
#include "game/data/text/Regex.h"
#include "game/data/text/Utf16.h"

namespace game::StringExtensionLibrary {

namespace {

// Leading line breaks, every full stop, trailing line breaks.
const std::regex& LineFeedPattern() {
    // Static, so the pattern is compiled once, on first use.
    static const std::regex pattern(R"(^[\r\n]+|\.|[\r\n]+$)", std::regex::ECMAScript);
    return pattern;
}

std::u16string TrimmedUnits(std::string_view text) {
    // The parameter is also named text, but a name before "::" is never looked up as a variable,
    // so text::Trim still finds the namespace. The result owns its units and can outlive the
    // temporary conversion.
    return std::u16string(text::Trim(text::ToUtf16(text)));
}

// Gives one piece more than there are separators, keeping empty ones: "a&&b" yields "a", "" and
// "b". The pieces are views into the argument, which must stay alive.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::u16string_view::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void AddQueryPair(std::map<std::string, std::string>& result, std::u16string_view piece) {
    const std::vector<std::u16string_view> parts = SplitAt(piece, u'=');
    // An empty piece, as between the marks in "a=1&&b=2", also ends here.
    if (parts.size() < 2) {
        throw ArgumentException("Query string piece has no '=': '" + text::ToUtf8(piece) + "'", "query");
    }
    // The key is lowered and trimmed before the duplicate test, so "A=1&a=2" throws. The value
    // keeps its case and spaces.
    std::string key = text::ToUtf8(text::Trim(text::ToLower(parts[0])));
    if (result.count(key) != 0) {
        throw ArgumentException("An item with the same key has already been added. Key: " + key, "query");
    }
    result.emplace(std::move(key), text::ToUtf8(parts[1]));
}

}  // namespace

// Null views as empty, so it needs no test of its own; other text comes back trimmed.
std::string GetEmptyStringIfNull(NullableText text) {
    return text::ToUtf8(TrimmedUnits(text.View()));
}

// Text that trims to nothing counts as empty, and any other result is the trimmed text.
std::optional<std::string> GetNullIfEmptyString(NullableText text) {
    if (text.IsNullOrEmpty()) return std::nullopt;
    const std::u16string trimmed = TrimmedUnits(text.View());
    if (trimmed.empty()) return std::nullopt;
    return text::ToUtf8(trimmed);
}

// The default is returned as given, without trimming.
std::string GetDefaultIfEmpty(NullableText text, std::string_view defaultValue) {
    return GetNullIfEmptyString(text).value_or(std::string(defaultValue));
}

std::string Capitalize(NullableText text) {
    std::u16string units = text::ToUtf16(text.Require("val"));
    // The first unit is accessed below, so empty text must leave here.
    if (units.empty()) return {};
    // Lowering everything first makes "hELLO" come out as "Hello".
    units = text::ToLower(units);
    units[0] = text::ToUpper(units[0]);
    return text::ToUtf8(units);
}

std::optional<std::string> FirstCharacter(NullableText text) {
    if (text.IsNullOrEmpty()) return std::nullopt;
    return text::ToUtf8(text::ToUtf16(text.View()).substr(0, 1));
}

std::optional<std::string> LastCharacter(NullableText text) {
    if (text.IsNullOrEmpty()) return std::nullopt;
    const std::u16string units = text::ToUtf16(text.View());
    return text::ToUtf8(std::u16string_view(units).substr(units.size() - 1));
}

// The dots come on top of maxLength: "abcdef" cut to 3 gives "abc...". Text that already fits is
// returned unchanged.
std::string Truncate(NullableText text, int maxLength) {
    if (maxLength <= 0 || text.IsNullOrEmpty()) return {};
    const std::u16string units = text::ToUtf16(text.View());
    if (units.size() <= static_cast<std::size_t>(maxLength)) return std::string(text.View());
    return text::ToUtf8(std::u16string_view(units).substr(0, static_cast<std::size_t>(maxLength))) + "...";
}

// Deletes the listed characters, with one pass over the text for each: "banana" without "an"
// leaves "b".
std::string Replace(NullableText text, std::string_view chars) {
    std::u16string units = text::ToUtf16(text.Require("val"));
    for (const char16_t c : text::ToUtf16(chars)) {
        units.erase(std::remove(units.begin(), units.end(), c), units.end());
    }
    return text::ToUtf8(units);
}

std::string RemoveChars(NullableText text, std::string_view chars) {
    std::u16string units = text::ToUtf16(text.Require("val"));
    const std::u16string listed = text::ToUtf16(chars);
    // Testing each unit against the whole list needs only one pass over the text, with the same
    // result as Replace.
    const auto isListed = [&](char16_t c) { return listed.find(c) != std::u16string::npos; };
    units.erase(std::remove_if(units.begin(), units.end(), isListed), units.end());
    return text::ToUtf8(units);
}

std::string Reverse(NullableText text) {
    std::u16string units = text::ToUtf16(text.Require("val"));
    std::reverse(units.begin(), units.end());
    return text::ToUtf8(units);
}

std::string ParseStringToCsv(NullableText text) {
    std::string out = "\"";
    // Doubles inner quotes, so a"b becomes "a""b", and null becomes a pair of quotes. Going byte
    // by byte works because a quote byte never occurs inside a longer UTF-8 sequence.
    for (const char c : GetEmptyStringIfNull(text)) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

// Direction 1 makes all slashes forward and 0 makes them backward; any other value returns the
// text unchanged.
std::string ReverseSlash(NullableText text, int direction) {
    std::string out(text.Require("val"));
    if (direction == 1) std::replace(out.begin(), out.end(), '\\', '/');
    if (direction == 0) std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string ReplaceLineFeeds(NullableText text) {
    const std::string_view value = text.Require("val");
    return std::regex_replace(std::string(value), LineFeedPattern(), "");
}

// Null stays none and empty stays empty. The prefix is required only after that test, so a null
// prefix throws only when there is text to examine.
std::optional<std::string> RemovePrefix(NullableText text, NullableText prefix, bool ignoreCase) {
    if (text.IsNullOrEmpty()) return text.ToOptional();
    const std::u16string units = text::ToUtf16(text.View());
    const std::u16string affix = text::ToUtf16(prefix.Require("prefix"));
    if (!text::StartsWith(units, affix, ignoreCase)) return text.ToOptional();
    return text::ToUtf8(std::u16string_view(units).substr(affix.size()));
}

// None also means that the suffix was not found, whereas RemovePrefix returns the text unchanged
// in that case.
std::optional<std::string> RemoveSuffix(NullableText text, NullableText suffix, bool ignoreCase) {
    if (text.IsNullOrEmpty()) return std::nullopt;
    const std::u16string units = text::ToUtf16(text.View());
    const std::u16string affix = text::ToUtf16(suffix.Require("suffix"));
    if (!text::EndsWith(units, affix, ignoreCase)) return std::nullopt;
    return text::ToUtf8(std::u16string_view(units).substr(0, units.size() - affix.size()));
}

std::optional<std::string> AppendSuffixIfMissing(NullableText text, NullableText suffix, bool ignoreCase) {
    if (text.IsNullOrEmpty()) return text.ToOptional();
    const std::string_view affix = suffix.Require("suffix");
    // Only the comparison uses UTF-16; the result is joined from the original bytes. Ignoring
    // case, "a.TXT" already ends in ".txt" and keeps its own spelling.
    if (text::EndsWith(text::ToUtf16(text.View()), text::ToUtf16(affix), ignoreCase)) return text.ToOptional();
    return std::string(text.View()) + std::string(affix);
}

std::optional<std::string> AppendPrefixIfMissing(NullableText text, NullableText prefix, bool ignoreCase) {
    if (text.IsNullOrEmpty()) return text.ToOptional();
    const std::string_view affix = prefix.Require("prefix");
    if (text::StartsWith(text::ToUtf16(text.View()), text::ToUtf16(affix), ignoreCase)) return text.ToOptional();
    return std::string(affix) + std::string(text.View());
}

std::optional<std::map<std::string, std::string>> QueryStringToDictionary(NullableText query) {
    if (query.IsNull()) return std::nullopt;
    std::u16string units = text::ToUtf16(query.View());
    // Blank text or text without a question mark is no query string and gives none rather than an
    // exception.
    if (text::Trim(units).empty() || units.find(u'?') == std::u16string::npos) return std::nullopt;
    units.erase(std::remove(units.begin(), units.end(), u'?'), units.end());
    // Checked before splitting, so text without a single pair returns none instead of making
    // AddQueryPair throw. Once one '=' exists, every piece must have its own.
    if (units.find(u'=') == std::u16string::npos) return std::nullopt;
    std::map<std::string, std::string> result;
    for (const std::u16string_view piece : SplitAt(units, u'&')) AddQueryPair(result, piece);
    return result;
}

}  // namespace game::StringExtensionLibrary
