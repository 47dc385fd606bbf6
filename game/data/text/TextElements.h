#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::text {

// User-perceived characters: a base code point with its combining marks (U+0300..U+036F,
// U+1AB0..U+1AFF, U+1DC0..U+1DFF, U+20D0..U+20FF, U+FE20..U+FE2F), variation selectors, emoji
// modifiers and tag characters; CR LF; a pair of regional indicators; a zero-width joiner joins
// the next code point. Controls stand alone.
std::vector<std::string> SplitTextElements(std::string_view utf8);

}  // namespace game::text
