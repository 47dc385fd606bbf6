/*
 * Pins down the string helpers, mostly with tables of inputs and expected results, in three
 * groups: conversion, shaping and validation. NullableText keeps null apart from empty text, and
 * many helpers treat the two differently. Text is stored as UTF-8, but lengths and cuts count
 * UTF-16 code units, so a cut through a surrogate pair yields U+FFFD. Argument errors are checked
 * by exact type, parameter name and message through two shared helpers. The tests share nothing
 * but constants and these helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "game/data/StringExtensions.h"

namespace {

using namespace game::StringExtensionLibrary;
using game::ArgumentException;
using game::ArgumentNullException;
using game::ArgumentOutOfRangeException;
using game::NullableText;

// Stands for "no text": it is compared with optional results and also passed as an argument.
const std::optional<std::string> null;
// Half a surrogate pair has no UTF-8 form of its own, so results that cut a pair contain this
// character instead.
const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

// Runs `call` and checks that it throws exactly E with the parameter name and message.
template <class E, class F>
void ExpectArgumentError(F&& call, const std::string& paramName, const std::string& message) {
    try {
        call();
        // ADD_FAILURE records the failure without leaving the try block. An exception of a type
        // other than E escapes from this helper and fails the calling test.
        ADD_FAILURE() << "expected an exception for parameter " << paramName;
    } catch (const E& error) {
        // The catch clause also accepts classes derived from E. typeid on the reference gives the
        // dynamic type, so a subclass is turned down here.
        EXPECT_EQ(typeid(error), typeid(E));
        EXPECT_EQ(error.ParamName(), paramName);
        EXPECT_EQ(std::string(error.what()), message);
    }
}

template <class F>
void ExpectNullArgument(F&& call, const std::string& paramName) {
    // Null arguments share one message pattern, so callers give only the parameter name: "val"
    // must produce "val parameter is null".
    ExpectArgumentError<ArgumentNullException>(call, paramName, paramName + " parameter is null");
}

// ---- Conversions -------------------------------------------------------------------------------

TEST(StringExtensionsConversion, ToBooleanAcceptsTheWords) {
    // Case is ignored and white space around the word is trimmed, including tabs and line breaks.
    const std::vector<std::pair<std::string, bool>> cases = {
        {" Yes ", true}, {"TRUE", true}, {"t", true},  {"Y", true},      {"\tyes\n", true},
        {"no", false},   {"F", false},   {"n", false}, {"False", false}, {" NO ", false},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(ToBoolean(input), expected);
    }
}

// Two messages are told apart: null or blank text repeats the parameter name, while any other
// unknown word gives "Invalid boolean". Digits are not accepted as booleans, and a space inside a
// word is not trimmed away.
TEST(StringExtensionsConversion, ToBooleanRejectsBlankAndOtherWords) {
    for (const NullableText blank : {NullableText("   "), NullableText(""), NullableText(nullptr)}) {
        ExpectArgumentError<ArgumentException>([&] { ToBoolean(blank); }, "value", "value");
    }
    for (const char* word : {"1", "0", "on", "yess", "t rue"}) {
        SCOPED_TRACE(word);
        ExpectArgumentError<ArgumentException>([&] { ToBoolean(word); }, "value", "Invalid boolean");
    }
}

// These parsers give 0 where the text does not fit, so a caller cannot tell a failed parse from a
// real zero. Each text goes through all three widths: "-32769" is one below the Int16 minimum, so
// ToInt16 gives 0 and does not wrap to 32767, while the wider two return the number.
TEST(StringExtensionsConversion, ToIntegersParseDecimalOrGiveZero) {
    struct Case {
        NullableText input;
        // Expected values are stored in 64 bits for every width, so one table can hold the Int64
        // limits too.
        std::int64_t int32;
        std::int64_t int64;
        std::int64_t int16;
        const char* comment;
    };
    const std::vector<Case> cases = {
        {"42", 42, 42, 42, "plain"},
        {" -17 ", -17, -17, -17, "sign and white space"},
        {"+5", 5, 5, 5, "plus sign"},
        {"12a", 0, 0, 0, "letter after the digits"},
        {"1 2", 0, 0, 0, "inner space"},
        {"1.0", 0, 0, 0, "no decimal point"},
        {"1,000", 0, 0, 0, "no group separator"},
        {"", 0, 0, 0, "empty"},
        {nullptr, 0, 0, 0, "null"},
        {"-", 0, 0, 0, "sign alone"},
        {"32767", 32767, 32767, 32767, "Int16 max"},
        {"-32769", -32769, -32769, 0, "below Int16"},
        {"2147483647", 2147483647, 2147483647, 0, "Int32 max"},
        {"-2147483648", -2147483648LL, -2147483648LL, 0, "Int32 min"},
        {"2147483648", 0, 2147483648LL, 0, "above Int32"},
        {"9223372036854775807", 0, std::numeric_limits<std::int64_t>::max(), 0, "Int64 max"},
        {"-9223372036854775808", 0, std::numeric_limits<std::int64_t>::min(), 0, "Int64 min"},
        {"9223372036854775808", 0, 0, 0, "above Int64"},
        {"000123", 123, 123, 123, "leading zeros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(ToInt32(c.input), c.int32);
        EXPECT_EQ(ToInt64(c.input), c.int64);
        EXPECT_EQ(ToInt16(c.input), c.int16);
    }
}

// In contrast to the integer parsers, a decimal point and group commas are allowed here, though a
// comma may not come before the first digit. An exponent is refused, so "1e3" gives 0 and not
// 1000, and a number too large for the type gives 0 as well.
TEST(StringExtensionsConversion, ToDecimalAllowsPointAndGroups) {
    const std::vector<std::pair<NullableText, long double>> cases = {
        {"1,234.5", 1234.5L}, {" -0.25 ", -0.25L}, {"+3", 3.0L},  {".5", 0.5L},
        {"5.", 5.0L},         {"1e3", 0.0L},       {"abc", 0.0L}, {"1.2.3", 0.0L},
        {"", 0.0L},           {nullptr, 0.0L},     {",5", 0.0L},  {"100000000000000000000000000000", 0.0L},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(std::string(input.View()));
        // Exact comparison works because 1234.5, 0.25 and 0.5 are sums of powers of two and have
        // no rounding error.
        EXPECT_EQ(ToDecimal(input), expected);
    }
}

// The value decides, not the notation: "50e-1" is 5 and passes, "5e-1" is 0.5 and fails, "1e10" is
// whole but beyond Int32. A true result therefore does not promise that ToInt32 can read the text,
// since "1,000" passes here and gives 0 there.
TEST(StringExtensionsConversion, IsIntegerNeedsAnExactInt32) {
    const std::vector<std::pair<NullableText, bool>> cases = {
        {"42", true},         {" -42 ", true},       {"1,000", true}, {"1.0", true},         {"1e3", true},
        {"2147483647", true}, {"-2147483648", true}, {"-0", true},    {"2147483648", false}, {"-2147483649", false},
        {"1.5", false},       {"1e10", false},       {"abc", false},  {"", false},           {nullptr, false},
        {"0x10", false},      {"Infinity", false},   {"1e", false},   {"5e-1", false},       {"50e-1", true},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(std::string(input.View()));
        EXPECT_EQ(IsInteger(input), expected);
    }
}

// A value too large for a double is refused, as with "1e400", but one too small is accepted, as
// with "1e-400". Infinity and NaN count as numeric in their full spelling, while "Inf" does not.
TEST(StringExtensionsConversion, IsNumericAcceptsTheInvariantNotation) {
    const std::vector<std::pair<NullableText, bool>> cases = {
        {"1.5", true},      {"-1e-3", true},     {" 1,234.5 ", true}, {".5", true},     {"5.", true},
        {"Infinity", true}, {"-Infinity", true}, {"NaN", true},       {"1e-400", true}, {"+7E+2", true},
        {"1e400", false},   {"abc", false},      {"", false},         {nullptr, false}, {"1e", false},
        {"--1", false},     {"1 2", false},      {".", false},        {"1.2.3", false}, {"Inf", false},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(std::string(input.View()));
        EXPECT_EQ(IsNumeric(input), expected);
    }
}

// The whole text has to match the format, and the result has to be a real date. A format of one
// letter is a standard format, so "d" means MM/dd/yyyy; "%d" turns the same letter into a custom
// format for the day alone.
TEST(StringExtensionsConversion, IsDateTimeParsesExactly) {
    struct Case {
        NullableText text;
        NullableText format;
        bool expected;
        const char* comment;
    };
    const std::vector<Case> cases = {
        {"2024-02-29", "yyyy-MM-dd", true, "leap day of a leap year"},
        {"2023-02-29", "yyyy-MM-dd", false, "no leap day in 2023"},
        {"1900-02-29", "yyyy-MM-dd", false, "century without leap day"},
        {"2000-02-29", "yyyy-MM-dd", true, "400-year leap day"},
        {"2024-04-31", "yyyy-MM-dd", false, "April has 30 days"},
        {"2024-13-01", "yyyy-MM-dd", false, "month 13"},
        {"0000-01-01", "yyyy-MM-dd", false, "year 0"},
        {"2024-2-29", "yyyy-MM-dd", false, "MM needs two digits"},
        {"2024-2-9", "yyyy-M-d", true, "M and d take one or two digits"},
        {"24-02-29", "yy-MM-dd", true, "two-digit year 2024"},
        {"2024-01-01 ", "yyyy-MM-dd", false, "trailing text"},
        {"2024/01/01", "yyyy-MM-dd", false, "wrong literal"},
        {"13:45:30", "HH:mm:ss", true, "24-hour time"},
        {"24:00:00", "HH:mm:ss", false, "hour 24"},
        {"12:60:00", "HH:mm:ss", false, "minute 60"},
        {"01:30 PM", "hh:mm tt", true, "12-hour time with designator"},
        {"12:00 am", "hh:mm tt", true, "designator in any case"},
        {"13:30 PM", "hh:mm tt", false, "hour 13 on a 12-hour clock"},
        {"13:30", "hh:mm", false, "12-hour clock without designator"},
        {"2024-01-01T10:00:00.123", "yyyy-MM-dd'T'HH:mm:ss.fff", true, "quoted literal and fraction"},
        {"2024-01-01T10:00:00.12", "yyyy-MM-dd'T'HH:mm:ss.fff", false, "fff needs three digits"},
        {"10:00:00.1", "HH:mm:ss.FFF", true, "F digits are optional"},
        {"Mon, 01 Jan 2024", "ddd, dd MMM yyyy", true, "1 January 2024 is a Monday"},
        {"Tue, 01 Jan 2024", "ddd, dd MMM yyyy", false, "day name contradicts the date"},
        {"29 february 2024", "d MMMM yyyy", true, "full month name, any case"},
        {"01/31/2024", "d", true, "standard short date MM/dd/yyyy"},
        {"31/01/2024", "d", false, "standard short date is month first"},
        {"2024-01-01 +05:30", "yyyy-MM-dd zzz", true, "offset"},
        {"2024-01-01 +15:00", "yyyy-MM-dd zzz", false, "offset beyond 14 hours"},
        {"day 5 of 2024-01", "'day' d \\o\\f yyyy-MM", true, "quoted and escaped literals"},
        {"2024年1月", "yyyy年M月", true, "non-ASCII literals"},
        {"31", "%d", true, "a day alone falls in January of the current year"},
        {"32", "%d", false, "no day 32"},
        {"2024-01-01", "", false, "empty format"},
        {"2024-01-01", nullptr, false, "null format"},
        {nullptr, "yyyy", false, "null text"},
        {"2024", "yyyy'", false, "unclosed quote"},
    };
    // The row with "%d" and 31 gives the same result in whatever month the tests run, because the
    // missing month becomes January, which has 31 days, and not the current month.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(IsDateTime(c.text, c.format), c.expected);
    }
}

TEST(StringExtensionsConversion, SplitToConvertsEachPiece) {
    // The separator text is a set of characters, not one string: ",;" splits at a comma and also
    // at a semicolon.
    EXPECT_EQ(SplitTo<int>("1,2;3", ",;"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SplitTo<int>("1,,2", StringSplitOptions::RemoveEmptyEntries, ","), (std::vector<int>{1, 2}));
    // With no separators given, the text is split at white space, here a space and a tab.
    EXPECT_EQ(SplitTo<double>("1.5 -2e3\t4", ""), (std::vector<double>{1.5, -2000.0, 4.0}));
    // Pieces are trimmed before they are read as bool, and case does not matter. The words are
    // narrower than those of ToBoolean: "yes" is a FormatException here.
    EXPECT_EQ(SplitTo<bool>("True,false, TRUE ", ","), (std::vector<bool>{true, false, true}));
    // Minus zero is still zero, so an unsigned type accepts the sign; "-1" overflows instead.
    EXPECT_EQ(SplitTo<std::uint32_t>("-0,4294967295", ","), (std::vector<std::uint32_t>{0, 4294967295U}));
    // The smallest Int64 has no positive counterpart, so a conversion that read the digits first
    // and negated afterwards would overflow.
    EXPECT_EQ(SplitTo<std::int64_t>("-9223372036854775808", ","),
              (std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()}));
}

TEST(StringExtensionsConversion, SplitOptionsShapeThePieces) {
    using Pieces = std::vector<std::string>;
    const auto trim = StringSplitOptions::TrimEntries;
    const auto remove = StringSplitOptions::RemoveEmptyEntries;
    // Without options the pieces stay as they are: the space before b is kept, and the closing
    // comma leaves an empty last piece.
    EXPECT_EQ(SplitTo<std::string>("a, b ,", ","), (Pieces{"a", " b ", ""}));
    EXPECT_EQ(SplitTo<std::string>("a, b , ", trim, ","), (Pieces{"a", "b", ""}));
    // Trimming happens before empty pieces are removed. The last piece is a single space, becomes
    // empty and is dropped; with removal alone, in the next check, that space stays.
    EXPECT_EQ(SplitTo<std::string>("a, b , ", trim | remove, ","), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitTo<std::string>("a, b , ", remove, ","), (Pieces{"a", " b ", " "}));
    // Empty text gives one empty piece, not an empty list.
    EXPECT_EQ(SplitTo<std::string>("", ","), (Pieces{""}));
    // The emoji is two code units, and each of them is a separator of its own. The empty piece in
    // the middle is what lies between the two halves.
    EXPECT_EQ(SplitTo<std::string>("x😀y", "😀"), (Pieces{"x", "", "y"})) << "each code unit separates";
}

// Unlike ToInt32 and its relatives, which give 0, a piece that cannot be converted raises an
// error: FormatException when the text is not a value of the type, OverflowException when the
// number does not fit.
TEST(StringExtensionsConversion, SplitToRaisesConversionErrorsAtTheCall) {
    EXPECT_THROW(SplitTo<int>("1,,2", ","), game::FormatException);
    EXPECT_THROW(SplitTo<int>("1,x", ","), game::FormatException);
    EXPECT_THROW(SplitTo<bool>("yes", ","), game::FormatException);
    EXPECT_THROW(SplitTo<std::uint32_t>("-1", ","), game::OverflowException);
    EXPECT_THROW(SplitTo<double>("1e400", ","), game::OverflowException);
    try {
        // The comma separates here and does not group digits: the pieces are 1 and 200. The first
        // fits a signed byte, the second exceeds 127, and one bad piece fails the whole call.
        SplitTo<std::int8_t>("1,200", ",");
        ADD_FAILURE() << "expected an overflow";
    } catch (const game::OverflowException& error) {
        EXPECT_STREQ(error.what(), "Value was either too large or too small for a signed byte.");
    }
    ExpectNullArgument([] { SplitTo<int>(nullptr, ","); }, "val");
}

TEST(StringExtensionsConversion, ToBytesWritesUtf16LittleEndian) {
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give the unit D83D, and its lower
    // ten, 0x200, give DE00. The low byte comes first in each unit, hence 3D D8 00 DE.
    EXPECT_EQ(ToBytes("A😀"), (std::vector<std::uint8_t>{0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(ToBytes("é"), (std::vector<std::uint8_t>{0xE9, 0x00}));
    EXPECT_EQ(ToBytes("a\xFF"), (std::vector<std::uint8_t>{0x61, 0x00, 0xFD, 0xFF})) << "invalid UTF-8 is U+FFFD";
    EXPECT_TRUE(ToBytes("").empty());
    ExpectNullArgument([] { ToBytes(nullptr); }, "val");
}

struct Racer {
    std::string name;
    int level = 0;
};
// The JSON library finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Racer.
void from_json(const nlohmann::json& json, Racer& racer) {
    // at() throws when the member is absent and get_to throws when its kind is wrong, so a Racer
    // is never quietly filled with defaults.
    json.at("name").get_to(racer.name);
    json.at("level").get_to(racer.level);
}

// Values stay JSON nodes, so arrays and nested objects survive unconverted. JSON null gives no
// dictionary at all, whereas an empty object gives a dictionary without entries.
TEST(StringExtensionsConversion, JsonToDictionaryMapsMembers) {
    const auto members = JsonToDictionary(R"({"a": 1, "b": [1, 2], "c": {"d": "e"}})");
    ASSERT_TRUE(members.has_value());
    ASSERT_EQ(members->size(), 3U);
    EXPECT_EQ(members->at("a"), 1);
    EXPECT_EQ(members->at("b"), nlohmann::json::array({1, 2}));
    EXPECT_EQ(members->at("c").at("d"), "e");
    EXPECT_FALSE(JsonToDictionary("null").has_value());
    EXPECT_TRUE(JsonToDictionary("{}")->empty());
}

TEST(StringExtensionsConversion, JsonToDictionaryErrors) {
    ExpectNullArgument([] { JsonToDictionary(nullptr); }, "val");
    // Empty text is reported like a null argument here, while JsonToObject answers blank text with
    // an empty optional.
    ExpectNullArgument([] { JsonToDictionary(""); }, "val");
    // The two exception types separate valid JSON of the wrong kind from text that is not JSON at
    // all.
    EXPECT_THROW(JsonToDictionary("[1, 2]"), nlohmann::json::type_error);
    EXPECT_THROW(JsonToDictionary("{\"a\": "), nlohmann::json::parse_error);
}

TEST(StringExtensionsConversion, JsonToObjectReadsThroughFromJson) {
    // A comment after the value is accepted, although standard JSON has none; a strict parse would
    // reject this text.
    const auto racer = JsonToObject<Racer>(R"({"name": "Ann", "level": 3} // trailing comment)");
    ASSERT_TRUE(racer.has_value());
    EXPECT_EQ(racer->name, "Ann");
    EXPECT_EQ(racer->level, 3);
    EXPECT_EQ(JsonToObject<std::vector<int>>("[1,2]"), (std::vector<int>{1, 2}));
    EXPECT_FALSE(JsonToObject<Racer>("null").has_value());
    EXPECT_FALSE(JsonToObject<Racer>("  ").has_value());
    EXPECT_THROW(JsonToObject<Racer>(R"({"name": 5, "level": 1})"), nlohmann::json::type_error);
    EXPECT_THROW(JsonToObject<Racer>("{"), nlohmann::json::parse_error);
}

TEST(StringExtensionsConversion, GetLengthCountsCodeUnits) {
    // Null has no length, which is different from the length 0 of empty text.
    EXPECT_FALSE(GetLength(nullptr).has_value());
    EXPECT_EQ(GetLength(""), 0);
    EXPECT_EQ(GetLength("abc"), 3);
    EXPECT_EQ(GetLength("é"), 1);
    EXPECT_EQ(GetLength("😀"), 2);
    // The two bytes begin a three-byte sequence that is never completed. The broken start counts
    // as one replacement character, not as one for each byte.
    EXPECT_EQ(GetLength("\xE2\x82"), 1) << "a truncated sequence is one U+FFFD";
}

TEST(StringExtensionsConversion, GetByteSizePerEncoding) {
    // One character each of one, two and four UTF-8 bytes, 7 in total. UTF-16 needs 1 + 1 + 2
    // units, or 8 bytes, and UTF-32 four bytes for each of the three code points, or 12. ASCII
    // spends one byte per code point, so the emoji costs one and not two.
    const std::string text = "aé😀";
    EXPECT_EQ(GetByteSize(text, Encoding::Utf8), 7U);
    EXPECT_EQ(GetByteSize(text, Encoding::Utf16LE), 8U);
    EXPECT_EQ(GetByteSize(text, Encoding::Utf16BE), 8U);
    EXPECT_EQ(GetByteSize(text, Encoding::Utf32), 12U);
    EXPECT_EQ(GetByteSize(text, Encoding::Ascii), 3U);
    EXPECT_EQ(GetByteSize("\xFF", Encoding::Utf8), 3U) << "invalid byte written as U+FFFD";
    ExpectNullArgument([] { GetByteSize(nullptr, Encoding::Utf8); }, "val");
    // The cast makes a value outside the enumeration, which must end in an argument error and not
    // in a size.
    ExpectArgumentError<ArgumentException>([] { GetByteSize("a", static_cast<Encoding>(99)); }, "encoding", "encoding");
}

TEST(StringExtensionsConversion, ToTextElementsGroupsUserPerceivedCharacters) {
    // The list is both the input, once joined, and the expected result, so its order matters. The
    // accent near the end has to follow the line break: after a letter it would merge with that
    // letter, as it does in the first entry.
    const std::vector<std::string> expected = {
        "e\u0301",          // base and combining acute
        "😀",                // surrogate pair
        "👍🏽",         // skin-tone modifier
        "\r\n",             // CR LF
        "👨\u200D👩\u200D👧",  // joiner sequence
        "🇫🇷",               // regional indicator pair
        "❤\uFE0F",          // variation selector
        "\n",
        "\u0301",  // a control is never extended
        "a",
    };
    std::string text;
    for (const std::string& element : expected) text += element;
    EXPECT_EQ(ToTextElements(text), expected);
    EXPECT_TRUE(ToTextElements("").empty());
    ExpectNullArgument([] { ToTextElements(nullptr); }, "val");
}

TEST(StringExtensionsConversion, FormatIsCompositeFormatting) {
    EXPECT_EQ(Format("{0} and {1}", 1, "x"), "1 and x");
    EXPECT_EQ(Format("{1}{0}{1}", 'a', std::string("b")), "bab");
    // The number after the comma is the minimum width: positive pads on the left, negative on the
    // right.
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", "ab"), "[   ab|ab   ]");
    // The part after the colon is applied first and the width afterwards: 3.14159 becomes "3.14",
    // and two spaces fill it up to 6.
    EXPECT_EQ(Format("{0,6:.2f}", 3.14159), "  3.14");
    // 2.25 is exact in binary and so lies precisely between 2.2 and 2.3; the tie goes to the even
    // digit.
    EXPECT_EQ(Format("{0:.1f}", 2.25), "2.2");
    EXPECT_EQ(Format("{{0}} {0}", 7), "{0} 7");
    // A vector of strings supplies the numbered items itself and is not treated as one single
    // argument.
    EXPECT_EQ(Format("{0}-{1}", std::vector<std::string>{"a", "b"}), "a-b");
    EXPECT_EQ(Format("no items"), "no items");
    // An index without an argument is an error and is not printed as it stands, and so is the
    // brace left open in the next check.
    EXPECT_THROW(Format("{1}", 1), fmt::format_error);
    EXPECT_THROW(Format("{0", 1), fmt::format_error);
    ExpectNullArgument([] { Format(nullptr, 1); }, "val");
}

// ---- Text shaping ------------------------------------------------------------------------------

TEST(StringExtensionsShaping, NullAndEmptyDefaults) {
    // The three helpers trim in the same way and differ only in their answer for null or blank
    // text: empty text, no value, or the given default.
    struct Case {
        NullableText input;
        std::string emptyIfNull;
        std::optional<std::string> nullIfEmpty;
        std::string defaultIfEmpty;
    };
    // White space includes the no-break space, the em space and the ideographic space, so trimming
    // has to look beyond ASCII.
    const std::vector<Case> cases = {
        {nullptr, "", std::nullopt, "d"}, {"", "", std::nullopt, "d"},      {" \t\u3000", "", std::nullopt, "d"},
        {"  x y ", "x y", "x y", "x y"},  {"\u00A0z\u2003", "z", "z", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input.View()));
        EXPECT_EQ(GetEmptyStringIfNull(c.input), c.emptyIfNull);
        EXPECT_EQ(GetNullIfEmptyString(c.input), c.nullIfEmpty);
        EXPECT_EQ(GetDefaultIfEmpty(c.input, "d"), c.defaultIfEmpty);
    }
}

// The first character is raised and the rest lowered, for accented and Greek letters too. A first
// character without case, such as a digit, stays as it is while the rest is still lowered.
TEST(StringExtensionsShaping, Capitalize) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hELLO", "Hello"}, {"", ""}, {"a", "A"}, {"élan VITAL", "Élan vital"}, {"ΩΜΕΓΑ", "Ωμεγα"}, {"1ABC", "1abc"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Capitalize(input), expected);
    }
    ExpectNullArgument([] { Capitalize(nullptr); }, "val");
}

// Null and empty text both give no value. An emoji takes two units, so its first or last unit
// alone is half a pair and comes out as the replacement character.
TEST(StringExtensionsShaping, FirstAndLastCharacterAreCodeUnits) {
    EXPECT_EQ(FirstCharacter(nullptr), null);
    EXPECT_EQ(LastCharacter(""), null);
    EXPECT_EQ(FirstCharacter("abc"), "a");
    EXPECT_EQ(LastCharacter("abc"), "c");
    EXPECT_EQ(LastCharacter("aé"), "é");
    EXPECT_EQ(FirstCharacter("😀x"), replacement) << "half a surrogate pair";
    EXPECT_EQ(LastCharacter("x😀"), replacement);
}

// The maximum counts the code units kept from the input, and the dots come on top: "abcdef" cut to
// 3 becomes "abc...", six characters long. In "a😀" the second unit is the first half of the pair,
// so it turns into the replacement character. A maximum of zero or below gives empty text without
// dots.
TEST(StringExtensionsShaping, Truncate) {
    struct Case {
        NullableText input;
        int maxLength;
        std::string expected;
        const char* comment;
    };
    const std::vector<Case> cases = {
        {"abcdef", 3, "abc...", "longer text"},
        {"abc", 3, "abc", "exactly the maximum"},
        {"ab", 3, "ab", "shorter"},
        {"abc", 0, "", "zero maximum"},
        {"abc", -1, "", "negative maximum"},
        {nullptr, 3, "", "null"},
        {"", 3, "", "empty"},
        {"😀", 2, "😀", "one pair is two units"},
        {"😀😀", 2, "😀...", "cut between pairs"},
        {"a😀", 2, "a" + replacement + "...", "cut inside a pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(Truncate(c.input, c.maxLength), c.expected);
    }
}

// The second argument is a set of characters to drop, not a substring, and an empty set changes
// nothing. Both functions must give the same results for every row.
TEST(StringExtensionsShaping, ReplaceAndRemoveCharsDropListedUnits) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"a.b,c", ".,", "abc"}, {"hello", "l", "heo"}, {"naïve", "ï", "nave"}, {"abc", "", "abc"}, {"", "x", ""},
    };
    for (const auto& [input, chars, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Replace(input, chars), expected);
        EXPECT_EQ(RemoveChars(input, chars), expected);
    }
    ExpectNullArgument([] { Replace(nullptr, "a"); }, "val");
    ExpectNullArgument([] { RemoveChars(nullptr, "a"); }, "val");
}

TEST(StringExtensionsShaping, ReverseReversesCodeUnits) {
    EXPECT_EQ(Reverse("abc"), "cba");
    EXPECT_EQ(Reverse(""), "");
    EXPECT_EQ(Reverse("aé"), "éa");
    // The pair D83D DE00 comes out as DE00 D83D. In that order the halves no longer form a
    // character, so each is replaced separately.
    EXPECT_EQ(Reverse("ab😀"), replacement + replacement + "ba") << "a reversed pair is two lone surrogates";
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
    // one. The invalid byte is replaced as a whole character and moves with the rest.
    EXPECT_EQ(Reverse(std::string("a\xFF") + "b"), "b" + replacement + "a");
    ExpectNullArgument([] { Reverse(nullptr); }, "val");
}

TEST(StringExtensionsShaping, ParseStringToCsvQuotes) {
    // Outer spaces are trimmed, inner quotes are doubled, and the result is then wrapped in
    // quotes: two quotes around hi become four, and the wrapping adds two more.
    EXPECT_EQ(ParseStringToCsv("  say \"hi\" "), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(ParseStringToCsv("a,b"), "\"a,b\"");
    // Null still yields a quoted empty field, so the columns of a row do not shift.
    EXPECT_EQ(ParseStringToCsv(nullptr), "\"\"");
}

// Direction 1 turns backslashes into slashes, 0 turns slashes into backslashes, and the other
// values tried here return the text unchanged.
TEST(StringExtensionsShaping, ReverseSlash) {
    EXPECT_EQ(ReverseSlash("a\\b/c", 1), "a/b/c");
    EXPECT_EQ(ReverseSlash("a\\b/c", 0), "a\\b\\c");
    EXPECT_EQ(ReverseSlash("a\\b/c", 2), "a\\b/c");
    EXPECT_EQ(ReverseSlash("a\\b/c", -1), "a\\b/c");
    ExpectNullArgument([] { ReverseSlash(nullptr, 1); }, "val");
}

// Line breaks go only at the two ends, while full stops go everywhere: "a.b" loses its stop in the
// middle, but the breaks between a and b stay.
TEST(StringExtensionsShaping, ReplaceLineFeedsStripsOuterBreaksAndFullStops) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\na.b\n", "ab"}, {"\r\n\r\nx\ny.\r\n", "x\ny"}, {"a\n\nb", "a\n\nb"}, {"...", ""}, {"\n", ""}, {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(ReplaceLineFeeds(input), expected);
    }
    ExpectNullArgument([] { ReplaceLineFeeds(nullptr); }, "val");
}

// When the prefix is absent the text comes back unchanged, so the result does not show whether
// anything was removed. RemoveSuffix below differs in this.
TEST(StringExtensionsShaping, RemovePrefixKeepsTextWithoutThePrefix) {
    EXPECT_EQ(RemovePrefix("prefix-body", "prefix-", false), "body");
    EXPECT_EQ(RemovePrefix("body", "prefix-", false), "body");
    EXPECT_EQ(RemovePrefix("PREFIX-body", "prefix-", true), "body");
    EXPECT_EQ(RemovePrefix("PREFIX-body", "prefix-", false), "PREFIX-body");
    EXPECT_EQ(RemovePrefix("pre", "prefix", false), "pre");
    EXPECT_EQ(RemovePrefix("😀x", "😀", false), "x");
    EXPECT_EQ(RemovePrefix(nullptr, "p", false), null);
    EXPECT_EQ(RemovePrefix("", "p", false), "");
    ExpectNullArgument([] { RemovePrefix("a", nullptr, false); }, "prefix");
}

// A missing suffix gives null and not the original text, so a caller has to check the result
// before using it. Text that consists of the suffix alone gives empty text, which keeps the two
// outcomes apart.
TEST(StringExtensionsShaping, RemoveSuffixGivesNullWithoutTheSuffix) {
    EXPECT_EQ(RemoveSuffix("body.txt", ".txt", false), "body");
    EXPECT_EQ(RemoveSuffix("body", ".txt", false), null);
    EXPECT_EQ(RemoveSuffix("BODY.TXT", ".txt", true), "BODY");
    EXPECT_EQ(RemoveSuffix("BODY.TXT", ".txt", false), null);
    EXPECT_EQ(RemoveSuffix("abc", "abc", false), "");
    EXPECT_EQ(RemoveSuffix("", ".txt", false), null);
    EXPECT_EQ(RemoveSuffix(nullptr, ".txt", false), null);
    ExpectNullArgument([] { RemoveSuffix("a", nullptr, false); }, "suffix");
}

TEST(StringExtensionsShaping, AppendAffixIfMissing) {
    EXPECT_EQ(AppendSuffixIfMissing("file", ".txt", false), "file.txt");
    EXPECT_EQ(AppendSuffixIfMissing("file.txt", ".txt", false), "file.txt");
    // An affix that matches apart from case counts as present, and the text keeps its own
    // spelling.
    EXPECT_EQ(AppendSuffixIfMissing("file.TXT", ".txt", true), "file.TXT");
    EXPECT_EQ(AppendSuffixIfMissing("file.TXT", ".txt", false), "file.TXT.txt");
    EXPECT_EQ(AppendSuffixIfMissing(nullptr, ".txt", false), null);
    // Empty text stays empty and does not become the suffix alone.
    EXPECT_EQ(AppendSuffixIfMissing("", ".txt", false), "");
    EXPECT_EQ(AppendPrefixIfMissing("path", "/", false), "/path");
    EXPECT_EQ(AppendPrefixIfMissing("/path", "/", false), "/path");
    EXPECT_EQ(AppendPrefixIfMissing("Http://x", "http://", true), "Http://x");
    EXPECT_EQ(AppendPrefixIfMissing(nullptr, "/", false), null);
    ExpectNullArgument([] { AppendSuffixIfMissing("a", nullptr, false); }, "suffix");
    ExpectNullArgument([] { AppendPrefixIfMissing("a", nullptr, false); }, "prefix");
}

TEST(StringExtensionsShaping, QueryStringToDictionary) {
    using Map = std::map<std::string, std::string>;
    // Names are trimmed and lowercased, so "B " becomes "b". Values stay as written, and the
    // percent escape in the next check is not decoded.
    EXPECT_EQ(QueryStringToDictionary("?a=1&B =2"), (Map{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(QueryStringToDictionary("?name=Ann%20B&empty="), (Map{{"empty", ""}, {"name", "Ann%20B"}}));
    EXPECT_EQ(QueryStringToDictionary("??a=1?"), (Map{{"a", "1"}})) << "every ? is removed";
    EXPECT_EQ(QueryStringToDictionary("?a=1=2"), (Map{{"a", "1"}})) << "the value ends at a second =";
    // These inputs give no dictionary and raise no error: null, blank, a text without the leading
    // question mark, and one without any name=value pair.
    for (const NullableText none :
         {NullableText(nullptr), NullableText("   "), NullableText("a=1"), NullableText("?abc"), NullableText("")}) {
        SCOPED_TRACE(std::string(none.View()));
        EXPECT_FALSE(QueryStringToDictionary(none).has_value());
    }
}

TEST(StringExtensionsShaping, QueryStringToDictionaryErrors) {
    ExpectArgumentError<ArgumentException>([] { QueryStringToDictionary("?a=1&a=2"); }, "query",
                                           "An item with the same key has already been added. Key: a");
    // Names are compared after trimming and lowercasing, so "A" and " a" collide, and the message
    // names the normalised key.
    ExpectArgumentError<ArgumentException>([] { QueryStringToDictionary("?A=1& a=2"); }, "query",
                                           "An item with the same key has already been added. Key: a");
    // Once a valid pair is present, a part without an equals sign is an error, while "?abc" alone
    // merely gives no dictionary. A trailing ampersand leaves an empty part and fails the same
    // way.
    EXPECT_THROW(QueryStringToDictionary("?a=1&b"), ArgumentException);
    EXPECT_THROW(QueryStringToDictionary("?a=1&"), ArgumentException);
}

// The digests cover the UTF-16 bytes, so "abc" goes in as the six bytes 61 00 62 00 63 00. Hashing
// the UTF-8 bytes would give other digests, and values stored earlier would no longer match.
TEST(StringExtensionsShaping, HashesOfUtf16LittleEndianBytes) {
    // Expected values: printf 'a\0b\0c\0' | sha256sum (and sha512sum); printf '=\xd8\x00\xde' | sha256sum.
    EXPECT_EQ(CreateHashSha256("abc"), "13e228567e8249fce53337f25d7970de3bd68ab2653424c7b8f9fd05e33caedf");
    EXPECT_EQ(CreateHashSha512("abc"),
              "add8b8154df7a734d2947a981f4e61c5366710d610040e5b54894d1006e89283"
              "cba082287ed5dd4c25cdaa5af56d24ab9fbedc56897130b0b5f3e50c7f9ee6df");
    EXPECT_EQ(CreateHashSha256("😀"), "81c96284b596ed3155a3f0f11da0dd13494dc91618323a3bff4c9701229015cc");
    // Null and empty text are refused alike, with an ArgumentException that is not the null
    // subtype used elsewhere.
    for (const NullableText none : {NullableText(nullptr), NullableText("")}) {
        ExpectArgumentError<ArgumentException>([&] { CreateHashSha256(none); }, "val", "val");
        ExpectArgumentError<ArgumentException>([&] { CreateHashSha512(none); }, "val", "val");
    }
}

// ---- Validation --------------------------------------------------------------------------------

TEST(StringExtensionsValidation, AffixTestsIgnoringCase) {
    EXPECT_TRUE(StartsWithIgnoreCase("Hello", "hE"));
    // Case is ignored beyond ASCII as well, so a bytewise comparison of lowercased ASCII would not
    // be enough.
    EXPECT_TRUE(StartsWithIgnoreCase("Élan", "éL"));
    EXPECT_FALSE(StartsWithIgnoreCase("He", "hello")) << "text shorter than the prefix";
    EXPECT_TRUE(StartsWithIgnoreCase("abc", ""));
    EXPECT_TRUE(EndsWithIgnoreCase("File.TXT", ".txt"));
    EXPECT_FALSE(EndsWithIgnoreCase("txt", "a.txt"));
    ExpectNullArgument([] { StartsWithIgnoreCase(nullptr, "a"); }, "val");
    ExpectNullArgument([] { StartsWithIgnoreCase("a", nullptr); }, "prefix");
    ExpectNullArgument([] { EndsWithIgnoreCase(nullptr, "a"); }, "val");
    ExpectNullArgument([] { EndsWithIgnoreCase("a", nullptr); }, "suffix");
    // With both arguments null, the text is checked first and only that parameter is named.
    ExpectArgumentError<ArgumentNullException>([] { StartsWithIgnoreCase(nullptr, nullptr); }, "val",
                                               "val parameter is null");
}

// A null on either side counts as "does not start" or "does not end" and raises nothing, in
// contrast to the tests that ignore case above. Case matters here.
TEST(StringExtensionsValidation, DoesNotStartOrEndWith) {
    EXPECT_TRUE(DoesNotStartWith(nullptr, "a"));
    EXPECT_TRUE(DoesNotStartWith("a", nullptr));
    EXPECT_FALSE(DoesNotStartWith("Hello", "He"));
    EXPECT_TRUE(DoesNotStartWith("Hello", "he")) << "case-sensitive";
    EXPECT_TRUE(DoesNotEndWith(nullptr, nullptr));
    EXPECT_FALSE(DoesNotEndWith("Hello", "lo"));
    EXPECT_TRUE(DoesNotEndWith("Hello", "LO"));
}

TEST(StringExtensionsValidation, NullTests) {
    EXPECT_TRUE(IsNull(nullptr));
    EXPECT_TRUE(IsNull(std::nullopt));
    // The cast chooses the conversion from a C string, where a null pointer must become null text
    // and must not be read as characters.
    EXPECT_TRUE(IsNull(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsNull(""));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty(null));
    EXPECT_FALSE(IsNullOrEmpty(" "));
    EXPECT_FALSE(IsNullOrEmpty(std::optional<std::string>("x")));
}

// Both bounds are inclusive, so lengths 4 and 10 pass for 4 to 10. Each single check looks at its
// own side only: "abc" is too short but still passes the maximum. Null fails all three, even with
// a minimum of 0, while empty text passes 0 to 0.
TEST(StringExtensionsValidation, LengthBounds) {
    struct Case {
        NullableText input;
        int min;
        int max;
        bool minOk;
        bool maxOk;
        bool lengthOk;
    };
    const std::vector<Case> cases = {
        {"abcd", 4, 10, true, true, true},
        {"abcde", 4, 10, true, true, true},  // inside min..max
        {"abc", 4, 10, false, true, false},
        {"abcdefghijk", 4, 10, true, false, false},
        {"abcdefghij", 4, 10, true, true, true},
        {"😀", 2, 2, true, true, true},  // two code units
        {"", 0, 0, true, true, true},
        {nullptr, 0, 10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input.View()));
        EXPECT_EQ(IsMinLength(c.input, c.min), c.minOk);
        EXPECT_EQ(IsMaxLength(c.input, c.max), c.maxOk);
        EXPECT_EQ(IsLength(c.input, c.min, c.max), c.lengthOk);
    }
}

// Letters and digits of any script count, and spaces are allowed around and between them, but at
// least one letter or digit is needed: blank text fails. The emoji is neither letter nor digit.
TEST(StringExtensionsValidation, IsAlphaAndAlphaNumeric) {
    struct Case {
        NullableText input;
        bool alpha;
        bool alphaNumeric;
    };
    const std::vector<Case> cases = {
        {"abc", true, true},  {" a b ", true, true}, {"Ωμέγα", true, true},   {"日本", true, true},
        {"ab1", false, true}, {"١٢٣", false, true},  {"abc-1", false, false}, {"a_b", false, false},
        {"😀", false, false},  {"", false, false},    {nullptr, false, false}, {"   ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input.View()));
        EXPECT_EQ(IsAlpha(c.input), c.alpha);
        EXPECT_EQ(IsAlphaNumeric(c.input), c.alphaNumeric);
    }
}

// Nothing is trimmed, so a leading space or a trailing line break fails. The rows also fix the
// smallest accepted parts: a local part of one character or a last domain label of one letter is
// not enough, and a leading digit is refused.
TEST(StringExtensionsValidation, IsEmailAddress) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"john.doe@example.com", true},   {"a1@b2.co", true},
        {"j_d-x@mail.example.org", true}, {"a@example.com", false},  // the local part needs two characters
        {"john@example", false},          {"john@@example.com", false},
        {"1john@example.com", false},     {"john@example.c", false},
        {"john@example.com.", false},     {"john@-example.com", false},
        {" john@example.com", false},     {"john@example.com\n", false},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(IsEmailAddress(input), expected);
    }
    ExpectNullArgument([] { IsEmailAddress(nullptr); }, "val");
}

TEST(StringExtensionsValidation, IsValidIPv4) {
    const std::vector<std::pair<NullableText, bool>> cases = {
        {"192.168.0.1", true},
        {"http://10.0.0.1:8080", true},
        {"host 8.8.8.8 up", true},
        {"255.255.255.255", true},
        {"://1.2.3.4", true},
        {"0.0.0.0:80", true},
        {"256.1.1.1", false},
        {"1.2.3", false},
        {"a1.2.3.4", false},
        {"1.2.3.4.5", false},
        {"1.2.3.4:1", false},
        {"HTTP://1.2.3.4", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(std::string(input.View()));
        EXPECT_EQ(IsValidIPv4(input), expected);
    }
}

// The second argument is a regular expression, so a literal dot has to be escaped. Case is
// ignored, which is why "abcABCabc" holds three matches.
TEST(StringExtensionsValidation, CountOccurrencesIgnoresCase) {
    EXPECT_EQ(CountOccurrences("abcABCabc", "abc"), 3);
    EXPECT_EQ(CountOccurrences("a.b.c", "\\."), 2);
    EXPECT_EQ(CountOccurrences("a1b22c333", "\\d+"), 3);
    EXPECT_EQ(CountOccurrences("xyz", "q"), 0);
    // Matching goes by whole characters, not by code units; GetLength would count four for the
    // same text.
    EXPECT_EQ(CountOccurrences("é😀é", "."), 3) << "one match per character";
    // A broken pattern is reported as an argument error and not with the exception of a regular
    // expression library.
    EXPECT_THROW(CountOccurrences("abc", "("), ArgumentException);
    ExpectNullArgument([] { CountOccurrences(nullptr, "a"); }, "val");
    ExpectNullArgument([] { CountOccurrences("a", nullptr); }, "pattern");
}

TEST(StringExtensionsValidation, LeftAndRight) {
    EXPECT_EQ(Left("abc", 3), "abc");
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 3), "abc");
    // Counts two code units from the end, which is exactly the emoji. In the next check one unit
    // from the front cuts the pair in half.
    EXPECT_EQ(Right("a😀", 2), "😀");
    EXPECT_EQ(Left("😀a", 1), replacement);
    const std::string outOfRange = "length cannot be higher than total string length or less than 0";
    // The two values just outside the valid range of 0 to 3 for "abc"; both ends themselves are
    // accepted above.
    for (const int length : {4, -1}) {
        SCOPED_TRACE(length);
        ExpectArgumentError<ArgumentOutOfRangeException>([&] { Left("abc", length); }, "length", outOfRange);
        ExpectArgumentError<ArgumentOutOfRangeException>([&] { Right("abc", length); }, "length", outOfRange);
    }
    for (const NullableText none : {NullableText(nullptr), NullableText("")}) {
        // A length of 0 would fit empty text, so this error comes from the check of the text,
        // which reports empty like null.
        ExpectNullArgument([&] { Left(none, 0); }, "val");
        ExpectNullArgument([&] { Right(none, 0); }, "val");
    }
}

TEST(StringExtensionsValidation, ArgumentErrorsAreStandardExceptions) {
    try {
        Left("abc", 9);
        ADD_FAILURE() << "expected an exception";
    } catch (const std::exception& error) {  // one unambiguous std::exception base
        // The pointer form of dynamic_cast gives null on a mismatch and does not throw. A match
        // shows that code which knows only the standard exceptions can still catch these as
        // std::invalid_argument.
        EXPECT_NE(dynamic_cast<const std::invalid_argument*>(&error), nullptr);
    }
}

}  // namespace
