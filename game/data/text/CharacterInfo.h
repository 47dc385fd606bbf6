#pragma once

#include <string>
#include <string_view>

namespace game::text {

// Classification and simple (one-to-one) case mapping of single UTF-16 code units, locale-free,
// from the Unicode 14 character database. Surrogates are neither letters nor digits.
bool IsLetter(char16_t c);
bool IsDigit(char16_t c);  // decimal digits of any script (Nd)
bool IsLetterOrDigit(char16_t c);
bool IsWhiteSpace(char32_t c);  // Zs, Zl, Zp, U+0009..U+000D and U+0085
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);

std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
// Code-unit equality ignoring case (both sides upper-cased).
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
bool StartsWith(std::u16string_view text, std::u16string_view prefix, bool ignoreCase);
bool EndsWith(std::u16string_view text, std::u16string_view suffix, bool ignoreCase);
// Removes leading and trailing white space.
std::u16string_view Trim(std::u16string_view text);

}  // namespace game::text
