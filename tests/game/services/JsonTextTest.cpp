// The analytics' hand-written JSON is byte for byte what the JSON library dumps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/services/analytics/JsonText.h"

namespace game {
namespace {

std::string Dumped(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(JsonTextTest, StringsAreWrittenAsTheLibraryDumpsThem) {
    // The explicit length 13 keeps the text after the nul, where a plain literal would end. The
    // last case stops after two bytes of a three-byte character.
    const std::string cases[] = {"",
                                 "plain",
                                 "quote \" and backslash \\",
                                 "tab\tnew line\nreturn\rback\bfeed\f",
                                 std::string("nul \0 and \x01\x1f\x7f", 13),
                                 "打点 ünïcödé 🚗",
                                 "bad \xff byte",
                                 "cut \xe6\x89"};
    for (const std::string& text : cases) {
        std::string out;
        AppendJsonString(out, text);
        EXPECT_EQ(out, Dumped(nlohmann::ordered_json(text))) << text;
    }
}

TEST(JsonTextTest, ParametersAreOneObjectInTheirOrder) {
    const ReportParameters parameters{{"Level", "3"}, {"DeviceID", "a\"b"}, {"Aa", ""}};
    // ordered_json keeps insertion order, while plain json would sort the keys and put "Aa" first.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        object[key] = value;
    }
    // The leading "x" shows that the text is appended, not assigned.
    std::string out = "x";
    AppendJsonObject(out, parameters);
    EXPECT_EQ(out, "x" + Dumped(object));
    out.clear();
    AppendJsonObject(out, {});
    EXPECT_EQ(out, "{}");
}

}  // namespace
}  // namespace game
