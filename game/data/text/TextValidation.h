#pragma once

#include <string>

#include "game/data/text/NullableText.h"

namespace game::StringExtensionLibrary {

// Case-insensitive affix tests. Throw ArgumentNullException "val" ("val parameter is null") for a
// null text and "prefix" / "suffix" for a null affix.
bool StartsWithIgnoreCase(NullableText text, NullableText prefix);
bool EndsWithIgnoreCase(NullableText text, NullableText suffix);
// Negated case-sensitive affix tests; true when either side is null.
bool DoesNotStartWith(NullableText text, NullableText prefix);
bool DoesNotEndWith(NullableText text, NullableText suffix);

bool IsNull(NullableText text);
bool IsNullOrEmpty(NullableText text);
// Length bounds in code units; null is false. IsLength: min <= length <= max.
bool IsMinLength(NullableText text, int min);
bool IsMaxLength(NullableText text, int max);
bool IsLength(NullableText text, int min, int max);
// Every code unit a letter (letter or digit) once trimmed and without spaces; false for null,
// empty or white-space text.
bool IsAlpha(NullableText text);
bool IsAlphaNumeric(NullableText text);
bool IsEmailAddress(NullableText text);
// An IPv4 address (optionally "scheme://" before and ":port" after) between white space or ends.
bool IsValidIPv4(NullableText text);
// Matches of the ECMAScript pattern, ignoring case. Throws ArgumentException "pattern" for an
// invalid pattern.
int CountOccurrences(NullableText text, NullableText pattern);
// The first (last) `length` code units. Throws ArgumentNullException "val" for null or empty text
// and ArgumentOutOfRangeException "length" when length < 0 or beyond the text.
std::string Left(NullableText text, int length);
std::string Right(NullableText text, int length);

}  // namespace game::StringExtensionLibrary
