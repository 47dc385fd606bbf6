/*
 * Converts between UTF-8, UTF-16 and code points, replacing malformed input with U+FFFD instead of
 * failing. Everything that reads UTF-8 loops over DecodeOne, so the conversions and the length
 * count agree on where characters begin and which bytes are invalid. Everything that writes UTF-8
 * goes through AppendUtf8, which holds the matching check for values that cannot be encoded.
 */
#include "game/data/text/Utf16.h"

#include <cstddef>
#include <cstdint>

namespace game::text {

namespace {

struct LeadByte {
    int length;        // bytes in the whole sequence; 0 when the byte cannot start one
    std::uint8_t low;  // valid range of the second byte (excludes overlongs and surrogates)
    std::uint8_t high;
    // Payload bits of the lead byte, which become the top bits of the code point.
    char32_t bits;
};

// The narrower second-byte ranges keep out bad values early: after E0 it starts at A0 because less
// would encode below U+0800, after ED it ends at 9F to exclude surrogates, and after F4 it ends at
// 8F to stay within U+10FFFF. ED has to be tested before the E1 to EF range that contains it.
LeadByte ClassifyLead(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF, b & 0x1Fu};
    if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (b == 0xED) return {3, 0x80, 0x9F, 0xD};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF, b & 0x0Fu};
    if (b == 0xF0) return {4, 0x90, 0xBF, 0};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF, b & 0x07u};
    if (b == 0xF4) return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}

// Decodes the sequence at `pos`, advancing past it (or past its maximal invalid prefix).
char32_t DecodeOne(std::string_view utf8, std::size_t& pos) {
    // Needs `pos` inside the text. At least this byte is consumed, which guarantees that the
    // callers' loops end.
    const auto lead = static_cast<std::uint8_t>(utf8[pos++]);
    if (lead < 0x80) return lead;
    const LeadByte info = ClassifyLead(lead);
    if (info.length == 0) return replacementCharacter;
    char32_t value = info.bits;
    for (int i = 1; i < info.length; ++i) {
        if (pos >= utf8.size()) return replacementCharacter;
        const auto next = static_cast<std::uint8_t>(utf8[pos]);
        const std::uint8_t low = i == 1 ? info.low : 0x80;
        const std::uint8_t high = i == 1 ? info.high : 0xBF;
        // The offending byte is not consumed, so it can start the next character: E2 82 41 gives
        // U+FFFD and then "A".
        if (next < low || next > high) return replacementCharacter;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
        ++pos;
    }
    return value;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        out.push_back(DecodeOne(utf8, pos));
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // The byte count is enough, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeOne(utf8, pos);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // For U+1F600 the offset is 0xF600; its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        length += DecodeOne(utf8, pos) < 0x10000 ? 1 : 2;
    }
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before the
    // length is chosen.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through to the unpaired case.
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half has been used as well; without this step it would be written again as
            // U+FFFD.
            ++i;
        } else {
            AppendUtf8(out, unit);  // an unpaired surrogate comes out as U+FFFD
        }
    }
    return out;
}

std::string ToUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints) AppendUtf8(out, c);
    return out;
}

}  // namespace game::text
