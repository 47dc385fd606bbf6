#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game::text {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// UTF-8 to code points. Each maximal invalid subsequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// UTF-8 to UTF-16 code units, invalid input replaced as in DecodeUtf8.
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; every unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
// Number of UTF-16 code units of the text (after replacing invalid input), without converting.
std::size_t Utf16Length(std::string_view utf8);

constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace game::text
