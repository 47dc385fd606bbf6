#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "game/data/StringExtensions.h"
#include "game/data/text/CompositeFormat.h"
#include "game/data/text/DateTimeParsing.h"
#include "game/data/text/NumberParsing.h"
#include "game/data/text/TextElements.h"
#include "game/data/text/TextShaping.h"
#include "game/data/text/TextValidation.h"
#include "game/data/text/Utf16.h"

namespace racer_fuzz {
namespace {

namespace text = game::text;
namespace ext = game::StringExtensionLibrary;

bool IsValidUtf8(std::string_view utf8) {
    // Whatever decodes without a replacement character was valid, unless it held one already.
    return text::ToUtf8(text::DecodeUtf8(utf8)) == utf8;
}

}  // namespace

void Text(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Two texts where a helper takes two: split at the first NUL.
    const std::size_t split = input.find('\0');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);

    const std::u16string utf16 = text::ToUtf16(input);
    FUZZ_CHECK(utf16.size() == text::Utf16Length(input));
    if (IsValidUtf8(input)) {
        FUZZ_CHECK(text::ToUtf8(utf16) == input);
    }
    FUZZ_CHECK(IsValidUtf8(text::ToUtf8(utf16)));  // every repair is valid UTF-8

    std::string joined;
    for (const std::string& element : ext::ToTextElements(input)) {
        joined += element;
    }
    if (IsValidUtf8(input)) {
        FUZZ_CHECK(joined == input);
    }

    for (const text::NumberStyle style :
         {text::integerStyle, text::decimalStyle, text::integralAnyStyle, text::floatingAnyStyle}) {
        if (const auto number = text::ScanNumber(first, style)) {
            (void)text::ToIntegerValue(*number);
            (void)text::ToDouble(*number);
            (void)text::ToLongDouble(*number);
        }
    }
    (void)text::ParseExactDateTime(first, second);
    (void)text::ToFmtFormat(first);

    // The helpers that refuse some input with an exception, as the game expects of them: a
    // refusal is fine, a crash or a sanitizer report is a finding.
    const auto refusable = [](auto&& call) {
        try {
            call();
        } catch (const std::exception&) {
        }
    };
    const int length = second.empty() ? 3 : static_cast<unsigned char>(second[0]) % 40 - 5;
    const auto options = ext::StringSplitOptions::RemoveEmptyEntries | ext::StringSplitOptions::TrimEntries;
    refusable([&] { (void)ext::ToInt32(first); });
    refusable([&] { (void)ext::ToInt64(first); });
    refusable([&] { (void)ext::ToDecimal(first); });
    refusable([&] { (void)ext::ToBoolean(first); });
    refusable([&] { (void)ext::IsInteger(first); });
    refusable([&] { (void)ext::IsNumeric(first); });
    refusable([&] { (void)ext::IsDateTime(first, second); });
    refusable([&] { (void)ext::JsonToDictionary(first); });
    refusable([&] { (void)ext::SplitTo<int>(first, options, second); });
    refusable([&] { (void)ext::Format(first, second, 1, "x", 2.5); });
    refusable([&] { (void)ext::Left(first, length); });
    refusable([&] { (void)ext::Right(first, length); });
    refusable([&] { (void)ext::Truncate(first, length); });
    refusable([&] { (void)ext::Capitalize(first); });
    refusable([&] { (void)ext::Reverse(first); });
    refusable([&] { (void)ext::ReplaceLineFeeds(first); });
    refusable([&] { (void)ext::ParseStringToCsv(first); });
    refusable([&] { (void)ext::IsEmailAddress(first); });
    refusable([&] { (void)ext::IsValidIPv4(first); });
    refusable([&] { (void)ext::IsAlphaNumeric(first); });
    // The pattern is the game's own, never input: any regex engine takes exponential time on some
    // pattern and text, so fuzzing patterns finds only that.
    static constexpr const char* patterns[] = {"a", "[0-9]+", "\\s+", "(ab|c)*d"};
    refusable([&] { (void)ext::CountOccurrences(first, patterns[static_cast<unsigned>(length + 5) % 4]); });
    refusable([&] { (void)ext::IsLength(first, length, length + 10); });
}

}  // namespace racer_fuzz
