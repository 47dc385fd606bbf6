/*
 * Rewrites format strings with items such as {index,alignment:format} into the form that fmt
 * takes. ToFmtFormat scans from left to right, copies plain text and doubled braces, finds the end
 * of each item with ItemEnd and hands its inside to RewriteItem. No errors are reported here: an
 * item whose alignment cannot be read is copied as it stands.
 */
#include "game/data/text/CompositeFormat.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace game::text {

namespace {

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// `item` is the text between the braces of one format item.
std::string RewriteItem(std::string_view item) {
    // Split at the first colon before looking for a comma, so the comma in "{0:#,##0}" belongs to
    // the format and is not taken for an alignment.
    const std::size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const std::string_view formatPart = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    const std::size_t comma = head.find(',');
    if (comma == std::string_view::npos) return "{" + std::string(item) + "}";
    const std::string_view alignText = TrimSpaces(head.substr(comma + 1));
    int alignment = 0;
    const auto [end, error] = std::from_chars(alignText.data(), alignText.data() + alignText.size(), alignment);
    // The whole text must be a number: "5x" stops early and "+5" is not accepted by from_chars, so
    // both leave the item unchanged.
    if (error != std::errc() || end != alignText.data() + alignText.size()) return "{" + std::string(item) + "}";
    std::string out = "{" + std::string(TrimSpaces(head.substr(0, comma))) + ":";
    // A negative alignment means left: "{0,-8}" becomes "{0:<8}", and "{0,6:.2f}" becomes
    // "{0:>6.2f}".
    out += alignment < 0 ? '<' : '>';
    out += std::to_string(std::abs(alignment));
    out += formatPart;
    return out + "}";
}

// Index one past the brace closing the item opened at `open`, or npos.
std::size_t ItemEnd(std::string_view s, std::size_t open) {
    // Counting depth keeps nested braces inside one item, so "{0:{1}}" ends at its last brace.
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        if (s[i] == '{') ++depth;
        if (s[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::string ToFmtFormat(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const bool doubled = i + 1 < s.size() && s[i + 1] == s[i];
        // Tested before items, because "{{" is an escaped brace in both forms and must not open an
        // item.
        if ((s[i] == '{' || s[i] == '}') && doubled) {
            out.append(s.substr(i, 2));
            i += 2;
            continue;
        }
        const std::size_t end = s[i] == '{' ? ItemEnd(s, i) : std::string_view::npos;
        // Plain characters and braces without a partner are copied one at a time.
        if (end == std::string_view::npos) {
            out.push_back(s[i++]);
            continue;
        }
        // Leaves out both braces: for "{0}" at index 0, end is 3 and the length is 1.
        out += RewriteItem(s.substr(i + 1, end - i - 2));
        i = end;
    }
    return out;
}

}  // namespace game::text
