/*
 * Checks the command line parser from both sides: argument lists it must refuse, each with its
 * exact message, and lists it must accept, with the values that end up in the parsed result.
 * Refusals arrive as std::invalid_argument, which a helper turns into plain text so that a table
 * of cases can be compared in one loop. Parsing alone is exercised; no game is started.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {
namespace {

using Args = std::vector<std::string>;

// Returns an empty string when the arguments are accepted. No expected refusal is empty, so a line
// that is wrongly accepted fails its comparison. Other exception types are not caught: a
// std::out_of_range from a number conversion, for example, would fail the test.
std::string RefusalOf(const Args& args) {
    try {
        CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(CommandLineTest, OptionsThatWouldBeIgnoredOrOverriddenAreRefused) {
    struct Case {
        Args args;
        const char* refusal;
    };
    // The messages are compared in full, so where a line breaks two rules the row also fixes which
    // is reported. The reaction of 1e39 comes without --autoplay, yet the range error is expected,
    // not the missing bot. For the seed, 99999999999 is a number above the limit, while -1 does
    // not count as a number at all.
    const Case cases[] = {
        // Regression: every one of these was taken in silence.
        {{"--headless", "--race", "3", "--frames", "10"}, "option --frames does nothing with --race"},
        {{"--headless", "--race", "3", "--console", "清空存档"}, "option --console does nothing with --race"},
        {{"--headless", "--reaction", "0.5"}, "option --reaction only works when the bot plays (--autoplay)"},
        {{"--headless", "--race", "3", "--levels", "2"}, "option --levels does nothing with --race"},
        {{"--headless", "--levels", "0"}, "option --levels expects a count of 1 or more"},
        {{"--headless", "--seed", "1", "--seed", "2"}, "option --seed is given more than once"},
        {{"--headless", "--headless"}, "option --headless is given more than once"},
        {{"--headless", "--race", "3", "--report", ""}, "option --report expects a value, got an empty one"},
        {{"--log", ""}, "option --log expects a value, got an empty one"},
        {{"--seed", "99999999999"}, "option --seed is out of range: '99999999999' is not within 0 to 4294967295"},
        {{"--seed", "-1"}, "option --seed expects a number, got '-1'"},
        {{"--headless", "--race", "1", "--reaction", "1e39"},
         "option --reaction is out of range: '1e39' is not within -3.40282e+38 to 3.40282e+38"},
        {{"--race", "1", "--report", "r.jsonl"}, "option --report only works with --headless"},
        {{"--race", "1", "--reaction", "0.5"}, "option --reaction only works when the bot plays (--autoplay)"},
        {{"--headless", "--window", "540x960"}, "option --window does nothing with --headless"},
        {{"--headless", "--race", "3", "--screenshot", "a.png", "--at", "2"},
         "option --screenshot does nothing with --headless"},
        {{"--screenshot", "a.png"}, "option --screenshot needs --at"},
        {{"--at", "3"}, "option --at only works with --screenshot"},
        {{"--window", "540"}, "option --window expects WIDTHxHEIGHT, got '540'"},
        {{"--window", "10x10"}, "option --window expects a size from 64x64 to 8192x8192, got '10x10'"},
        {{"--screenshot", "a.png", "--at", "-1"}, "option --at expects seconds from 0 to 3600, got '-1'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            // The quotes keep an empty argument visible in the trace.
            line += "'" + arg + "' ";
        }
        // Lasts for one pass of the loop, so a failure shows the arguments of its own row.
        SCOPED_TRACE(line);
        EXPECT_EQ(RefusalOf(c.args), c.refusal);
    }
}

TEST(CommandLineTest, EachModeTakesItsOwnOptions) {
    // The seed is the highest accepted value, the upper end of the range quoted in the refusal
    // above.
    const CommandLine race = CommandLine::Parse({"--headless", "--race", "3", "--autoplay", "wrong", "--reaction",
                                                 "0.5", "--report", "r.jsonl", "--seed", "4294967295"});
    EXPECT_EQ(*race.race, 3);
    EXPECT_EQ(race.autoplay, "wrong");
    EXPECT_FLOAT_EQ(*race.reactionSeconds, 0.5f);
    EXPECT_EQ(race.reportFile, "r.jsonl");
    EXPECT_EQ(*race.seed, 4294967295u);
    // Without --headless, the window size is allowed, and so is the screenshot together with its
    // time, which may be a fraction of a second.
    const CommandLine window =
        CommandLine::Parse({"--race", "5", "--window", "720x1280", "--screenshot", "a.png", "--at", "2.5"});
    EXPECT_EQ(*window.race, 5);
    EXPECT_EQ(window.windowWidth, 720);
    EXPECT_EQ(window.windowHeight, 1280);
    EXPECT_EQ(window.screenshotFile, "a.png");
    EXPECT_DOUBLE_EQ(window.screenshotAt, 2.5);
    // --frames and --console are accepted here because there is no --race; the table above refuses
    // both next to it.
    const CommandLine run = CommandLine::Parse({"--headless", "--frames", "60", "--console", "清空存档"});
    EXPECT_EQ(run.frames, 60);
    EXPECT_EQ(run.consoleAction, "清空存档");
}

}  // namespace
}  // namespace app
