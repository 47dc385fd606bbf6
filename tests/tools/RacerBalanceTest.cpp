// racer-balance end to end on a tiny sweep: every race in the CSV, each level's longest winning
// delay agreeing with its races, a real PNG, and bad input refused before anything races.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

using tools_test::RunTool;

// Cells are split at plain commas with no handling of quotes, so a quoted cell holding a comma
// would come apart. A blank line still adds an empty row, and a file that cannot be opened gives
// no rows, which the callers' size assertions catch.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream cellsOf(line);
        for (std::string cell; std::getline(cellsOf, cell, ',');) {
            cells.push_back(cell);
        }
        // std::getline yields nothing after a final comma, so "2,1.2," would give two cells. The
        // extra empty cell makes it three, which matters for a level whose last column is blank.
        if (!line.empty() && line.back() == ',') {
            cells.emplace_back();
        }
        rows.push_back(cells);
    }
    return rows;
}

class RacerBalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so an unbuilt tool is reported
        // once instead of through a string of later mismatches.
        ASSERT_TRUE(std::filesystem::exists(tools_test::ToolPath("racer-balance"))) << "build racer-balance";
    }
    game::testing::TempFolder folder;
};

TEST_F(RacerBalanceTest, ASweepWritesEveryRaceEachLevelsLongestWinAndTheChart) {
    // From 0.2 to 1.2 in steps of 0.5 gives the delays 0.2, 0.7 and 1.2, with the end included.
    // Two levels times three delays makes the 6 races expected below.
    const tools_test::ToolResult run =
        RunTool("racer-balance", "--out '" + folder.path().string() + "' --levels 2,4 --from 0.2 --to 1.2 --step 0.5");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("6 races"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find((folder / "balance.png").string()), std::string::npos) << run.out;

    const auto races = ReadCsv(folder / "balance.csv");
    // Six races and the header. This has to be fatal, as the code below indexes rows up to 6
    // directly.
    ASSERT_EQ(races.size(), 7u);
    EXPECT_EQ(races[0], (std::vector<std::string>{"level", "delay", "result", "raceSeconds", "marginSeconds",
                                                  "marginMetres", "changes", "perfectChanges", "finalBonus"}));
    const std::vector<std::string> delays{"0.2", "0.7", "1.2"};
    // Rows are grouped by level, delays ascending: 1 to 3 are level 2, 4 to 6 are level 4. Row 5
    // is therefore level 4 with delays[(5 - 1) % 3], "0.7". The cells are compared as text, so the
    // tool's number format counts too.
    for (std::size_t i = 1; i < races.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(races[i].size(), 9u);
        EXPECT_EQ(races[i][0], i <= 3 ? "2" : "4");
        EXPECT_EQ(races[i][1], delays[(i - 1) % 3]);
        EXPECT_TRUE(races[i][2] == "Win" || races[i][2] == "Lose");
        // The sign of the margin is the result, but for two cars at the line in the same frame (a tie
        // is the player's).
        if (std::abs(std::stod(races[i][5])) > 1.0) {
            // Both margins must tell the same story as the result: a win needs both at zero or
            // above, a loss needs both below.
            EXPECT_EQ(races[i][2] == "Win", std::stod(races[i][4]) >= 0.0);
            EXPECT_EQ(races[i][2] == "Win", std::stod(races[i][5]) >= 0.0);
        }
    }
    // Past the perfect window of the shipped content no change is perfect (level 2 has no guide to
    // stop the race for the player).
    EXPECT_EQ(races[3][7], "0");
    EXPECT_EQ(races[3][8], "0");

    const auto levels = ReadCsv(folder / "balance-levels.csv");
    ASSERT_EQ(levels.size(), 3u);
    for (std::size_t row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        std::string longest;
        std::string firstLoss;
        // The scan stops at the first loss, so a win at a longer delay after it does not count:
        // Win, Lose, Win gives longest "0.2" and firstLoss "0.7". Three wins leave firstLoss
        // empty, and a loss at 0.2 leaves longest empty; the CSV must then hold an empty cell.
        for (std::size_t d = 0; d < 3 && firstLoss.empty(); ++d) {
            (races[3 * (row - 1) + d + 1][2] == "Win" ? longest : firstLoss) = delays[d];
        }
        ASSERT_GE(levels[row].size(), 3u);
        EXPECT_EQ(levels[row][0], row == 1 ? "2" : "4");
        EXPECT_EQ(levels[row][1], longest);
        EXPECT_EQ(levels[row][2], firstLoss);
    }

    std::ifstream picture(folder / "balance.png", std::ios::binary);
    // Prefilled with zero bytes, so a missing or truncated picture fails the comparison instead of
    // reading past the data.
    std::string signature(8, '\0');
    picture.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.is_directory()) << "scratch left behind: " << entry.path();
    }
}

// Exit code 2 stands for arguments that are refused, 1 for a run that could not be carried out,
// such as a missing executable or a level that does not load.
TEST_F(RacerBalanceTest, BadInputIsRefusedAndAFailedRaceFailsTheRun) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"--step 0", 2, "--step must be above 0"},
        {"--from -1", 2, "option --from expects seconds of 0 or more"},
        {"--to nan", 2, "option --to expects seconds of 0 or more"},
        {"--from 0.5 --to 0.4", 2, "--to must not be below --from"},
        {"--step 0.0001", 2, "too many"},
        {"--levels 3-1", 2, "bad range '3-1'"},
        {"--levels one", 2, "option --levels expects a number"},
        {"--jobs 0", 2, "option --jobs expects 1 or more"},
        {"--fast", 2, "unknown option '--fast'"},
        {"--from 0.2 --from 0.4", 2, "option --from is given more than once"},
        {"--no-plot --no-plot", 2, "option --no-plot is given more than once"},
        {"--racer /nonexistent/racer", 1, "no racer executable at /nonexistent/racer"},
        {"--levels 999 --from 0.2 --to 0.2 --no-plot", 1, "level 999 at 0.2 s: the level did not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The case's arguments follow --out unquoted, so one string can carry several options, as
        // the repeated --from does.
        const tools_test::ToolResult run =
            RunTool("racer-balance", "--out '" + folder.path().string() + "' " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

}  // namespace
