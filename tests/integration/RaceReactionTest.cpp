// The autopilot's reaction time, from the command line to the race: a late enough change is never
// perfect, and a bad value is refused before anything runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/GlobalState.h"

namespace app {
namespace {

TEST(RaceReactionTest, TheOptionTakesSecondsOfZeroOrMore) {
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--race", "3"}).reactionSeconds.has_value());
    EXPECT_EQ(CommandLine::Parse({"--autoplay", "perfect", "--reaction", "0"}).reactionSeconds, 0.0f);
    EXPECT_EQ(CommandLine::Parse({"--headless", "--race", "3", "--reaction", "0.75"}).reactionSeconds, 0.75f);

    for (const char* bad : {"-0.1", "nan", "NaN", "inf", "-inf", "0.5s", "soon", ""}) {
        SCOPED_TRACE(bad);
        try {
            CommandLine::Parse({"--headless", "--race", "3", "--reaction", bad});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("option --reaction expects"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(CommandLine::Parse({"--reaction"}), std::invalid_argument);
}

nlohmann::json RaceLine(const std::vector<std::string>& reaction) {
    const auto file =
        std::filesystem::temp_directory_path() / ("racer-reaction-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    // Level 4: no guide changes for the player there, and it has both menus before the race.
    std::vector<std::string> args{"--headless", "--race", "4", "--report", file.string()};
    args.insert(args.end(), reaction.begin(), reaction.end());
    engine::ResetGlobalState();
    EXPECT_EQ(RunGame(CommandLine::Parse(args)), 0);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::filesystem::remove(file);
    return nlohmann::json::parse(line);
}

TEST(RaceReactionTest, AReactionPastThePerfectWindowEarnsNoBonus) {
    const nlohmann::json quick = RaceLine({});
    EXPECT_GT(quick.at("perfectChanges").get<int>(), 0) << quick;
    EXPECT_GT(quick.at("playerBonusRate").get<double>(), 0.0) << quick;

    const nlohmann::json late = RaceLine({"--reaction", "1.2"});
    // Equal change counts show that the slower autopilot still made its changes, so zero perfect
    // ones cannot come from having made none.
    EXPECT_EQ(late.at("changes"), quick.at("changes")) << late;
    EXPECT_EQ(late.at("perfectChanges"), 0) << late;
    EXPECT_EQ(late.at("playerBonusRate").get<double>(), 0.0) << late;
}

}  // namespace
}  // namespace app
