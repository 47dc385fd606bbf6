#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/text/NullableText.h"

namespace game::StringExtensionLibrary {

// "" for null; otherwise the text without surrounding white space.
std::string GetEmptyStringIfNull(NullableText text);
// Null for null, empty or all-white-space text; otherwise the trimmed text.
std::optional<std::string> GetNullIfEmptyString(NullableText text);
// `defaultValue` for null, empty or all-white-space text; otherwise the trimmed text.
std::string GetDefaultIfEmpty(NullableText text, std::string_view defaultValue);
// First code unit upper-cased, the rest lower-cased.
std::string Capitalize(NullableText text);
// The first (last) code unit as a text; null for null or empty text.
std::optional<std::string> FirstCharacter(NullableText text);
std::optional<std::string> LastCharacter(NullableText text);
// The first `maxLength` code units plus "..." when longer; "" for maxLength <= 0 or no text.
std::string Truncate(NullableText text, int maxLength);
// The text without any of the listed characters (Replace removes them one listed character at a
// time, RemoveChars in one pass; the results are the same).
std::string Replace(NullableText text, std::string_view chars);
std::string RemoveChars(NullableText text, std::string_view chars);
// The code units in reverse order (a surrogate pair becomes two U+FFFD).
std::string Reverse(NullableText text);
// The trimmed text with double quotes doubled, enclosed in double quotes; null gives "\"\"".
std::string ParseStringToCsv(NullableText text);
// Direction 1: "\" to "/"; direction 0: "/" to "\"; otherwise unchanged.
std::string ReverseSlash(NullableText text, int direction);
// Removes leading and trailing line breaks and every full stop.
std::string ReplaceLineFeeds(NullableText text);
// The text after the prefix; the text itself (null stays null) when empty or without it.
std::optional<std::string> RemovePrefix(NullableText text, NullableText prefix, bool ignoreCase);
// The text before the suffix when non-empty and ending with it; otherwise null.
std::optional<std::string> RemoveSuffix(NullableText text, NullableText suffix, bool ignoreCase);
// The text with the affix added when missing; null and empty text come back unchanged.
std::optional<std::string> AppendSuffixIfMissing(NullableText text, NullableText suffix, bool ignoreCase);
std::optional<std::string> AppendPrefixIfMissing(NullableText text, NullableText prefix, bool ignoreCase);
// "?a=1&B =2" to {"a": "1", "b": "2"}: keys lower-cased and trimmed, values as written up to a
// second "=". Null for null, white-space, no "?" or no "=". Throws ArgumentException ("query")
// for a repeated key or a piece without "=".
std::optional<std::map<std::string, std::string>> QueryStringToDictionary(NullableText query);

}  // namespace game::StringExtensionLibrary
