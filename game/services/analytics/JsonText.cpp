/*
 * Turns text and event parameters into JSON directly inside a caller's string, without building
 * JSON objects on the normal path. AppendJsonObject walks the parameters and hands each key and
 * value to AppendJsonString, which checks the whole text for valid UTF-8 before escaping it byte
 * by byte. Text that fails the check goes to the JSON library instead. Everything is appended, so
 * what the buffer already holds stays.
 */
#include "game/services/analytics/JsonText.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Length of the valid UTF-8 sequence starting at `at`, or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop below, so a sequence cut off at the end of the text is rejected
    // without reading past it.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 130, then 8364,
        // which is U+20AC.
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so it is not accepted as
    // a second spelling of NUL.
    return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
        const auto byte = static_cast<unsigned char>(c);
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
        return;
    }
    out += c;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    // Tested before the opening quote is written, because the library's dump brings its own
    // quotes.
    if (!ValidUtf8(text)) {
        // Rare (text from outside the game): the library's own replacement of the bad bytes.
        out += nlohmann::ordered_json(text).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char c : text) {
        AppendEscaped(out, c);
    }
    out += '"';
}

void AppendJsonObject(std::string& out, const ReportParameters& parameters) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
    }
    out += '}';
}

}  // namespace game
