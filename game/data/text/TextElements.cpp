/*
 * Splits UTF-8 text into the units a reader sees as single characters. SplitTextElements decodes
 * to code points, asks ElementEnd for each boundary and encodes every slice back, so elements stay
 * in text order. ElementEnd returns at least start + 1, which keeps the loop moving.
 */
#include "game/data/text/TextElements.h"

#include "game/data/text/Utf16.h"

namespace game::text {

namespace {

constexpr char32_t zeroWidthJoiner = 0x200D;

bool IsExtender(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF) ||
           c == zeroWidthJoiner;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}
bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Index one past the element starting at `start`.
std::size_t ElementEnd(const std::u32string& cps, std::size_t start) {
    const char32_t first = cps[start];
    std::size_t end = start + 1;
    // Must come before the control test, which would split CR from LF.
    if (first == U'\r' && end < cps.size() && cps[end] == U'\n') return end + 1;
    if (IsControl(first)) return end;
    // Takes at most one partner, so four indicators in a row form two elements.
    if (IsRegionalIndicator(first) && end < cps.size() && IsRegionalIndicator(cps[end])) ++end;
    while (end < cps.size()) {
        // The joiner is itself an extender, so it is absorbed first and then pulls in whatever
        // non-control follows.
        const bool joined = cps[end - 1] == zeroWidthJoiner && !IsControl(cps[end]);
        if (!joined && !IsExtender(cps[end])) {
            break;
        }
        ++end;
    }
    return end;
}

}  // namespace

std::vector<std::string> SplitTextElements(std::string_view utf8) {
    const std::u32string cps = DecodeUtf8(utf8);
    std::vector<std::string> elements;
    for (std::size_t start = 0; start < cps.size();) {
        const std::size_t end = ElementEnd(cps, start);
        elements.push_back(ToUtf8(std::u32string_view(cps).substr(start, end - start)));
        start = end;
    }
    return elements;
}

}  // namespace game::text
