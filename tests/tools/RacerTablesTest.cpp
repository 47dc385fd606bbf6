/*
 * Drives the racer-tables executable as a separate process and judges it by its exit code and its
 * printed text, with stdout and stderr merged. Some inputs are the tables of the source tree,
 * others are written into a temporary folder by the test itself. Dumps that should be clean are
 * parsed as JSON, while messages are searched for as substrings.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/TempFolder.h"
#include "game/data/tables/CarTable.h"
#include "tools/ToolProcess.h"

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kTables = std::filesystem::path(RACER_SOURCE_DIR) / "content/Assets/Game/Table";

using Result = tools_test::ToolResult;
using tools_test::ToolPath;

Result RunTool(const std::string& arguments) {
    return tools_test::RunTool("racer-tables", arguments);
}

class RacerTablesTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so an unbuilt tool gives one
    // clear message instead of a string of failed expectations.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(ToolPath("racer-tables"))) << "build the racer-tables target";
    }
    // GoogleTest builds a new fixture for each test, so tests do not share this object.
    game::testing::TempFolder folder;
};

TEST_F(RacerTablesTest, DumpPrintsEveryLevelRow) {
    // The argument string goes through a shell; the single quotes keep a path with spaces one
    // word.
    const Result result = RunTool("dump '" + (kTables / "Level.bytes").string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const Json dump = Json::parse(result.out);
    EXPECT_EQ(dump.at("table"), "Level");
    // Must be fatal: `dump` is const, and indexing a const JSON array past its end is undefined
    // behaviour.
    ASSERT_GE(dump.at("rows").size(), 30u);
    EXPECT_EQ(dump["rows"][0]["Id"], 1);
}

TEST_F(RacerTablesTest, CompileThenDumpGivesTheSourceRows) {
    for (const char* name : {"Level", "Car", "UpgradePrice"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path out = folder / (std::string(name) + ".bytes");
        const Result compiled = RunTool("compile '" + (kTables / "src" / (std::string(name) + ".json")).string() +
                                        "' '" + out.string() + "'");
        ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
        // The compiled bytes must equal the stored table exactly, so a change to a source JSON
        // file needs its .bytes file rebuilt too.
        EXPECT_EQ(game::testing::ReadFileBytes(out),
                  game::testing::ReadFileBytes(kTables / (std::string(name) + ".bytes")));

        const Result dumped = RunTool("dump '" + out.string() + "'");
        ASSERT_EQ(dumped.exitCode, 0) << dumped.out;
        std::ifstream source(kTables / "src" / (std::string(name) + ".json"));
        // Objects of ordered_json compare as sequences, so the columns must match in order as well
        // as in value.
        EXPECT_EQ(Json::parse(dumped.out).at("rows"), Json::parse(source).at("rows"));
    }
}

// Regression: a table with invalid UTF-8 text, which the game loads, made the dump fail with a raw
// JSON library exception.
TEST_F(RacerTablesTest, DumpShowsTextThatIsNotUtf8AndSaysSo) {
    game::table::CarTable::Value row;
    row.id = 1;
    row.carType = "SportsCar";
    // The bytes 0xff and 0xfe cannot occur anywhere in UTF-8.
    row.iconName = "car\xff\xfe";
    game::testing::WriteFileBytes(folder / "Car.bytes", game::table::CarTable::Encode({row}));
    const Result dump = RunTool("dump '" + (folder / "Car.bytes").string() + "'");
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    // EF BF BD is U+FFFD, the replacement character; two of them are expected, one for each bad
    // byte.
    EXPECT_NE(dump.out.find("car\xef\xbf\xbd\xef\xbf\xbd"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("Car.bytes holds text that is not valid UTF-8"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find("json.exception"), std::string::npos) << dump.out;
}

TEST_F(RacerTablesTest, FailuresExitNonZeroWithTheReason) {
    std::vector<std::uint8_t> truncated = game::testing::ReadFileBytes(kTables / "UpgradePrice.bytes");
    truncated.resize(truncated.size() - 2);
    game::testing::WriteFileBytes(folder / "Prices.bytes", truncated);
    game::testing::WriteFileText(folder / "bad.json", R"({"table": "Level", "rows": [{"Id": 1}]})");

    // Prices.bytes is not named after its table, unlike the files the other tests dump, so --table
    // names it.
    const Result dump = RunTool("dump '" + (folder / "Prices.bytes").string() + "' --table UpgradePrice");
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.out.find("UpgradePrice table: truncated"), std::string::npos) << dump.out;
    // The offset belongs to the present UpgradePrice.bytes; editing that table can move it.
    EXPECT_NE(dump.out.find("at offset 160"), std::string::npos) << dump.out;

    const Result compile =
        RunTool("compile '" + (folder / "bad.json").string() + "' '" + (folder / "x.bytes").string() + "'");
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_NE(compile.out.find("Level rows[0].StartRoadId: missing column"), std::string::npos) << compile.out;
    // A failed compile must leave no output file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "x.bytes"));

    // An unknown command exits with 2, apart from the 1 of a command that ran and failed.
    EXPECT_EQ(RunTool("frobnicate").exitCode, 2);
    EXPECT_EQ(RunTool("--help").exitCode, 0);
}

}  // namespace
