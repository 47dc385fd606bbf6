// Whole races, headless and deterministic, on the shipped content: every designed level is won by
// perfect play and lost by idle play, in a fair time, and a seed always gives the same race.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/race/HeadlessRace.h"
#include "game/core/Exceptions.h"
#include "game/core/SystemBase.h"
#include "support/TempFolder.h"

namespace app::race {
namespace {

constexpr int kDesignedLevels = 30;
constexpr float kShortestFairRace = 25.0f;  // s of game time at perfect play
constexpr float kLongestFairRace = 120.0f;

RaceResult Race(int level, Autoplay autoplay, std::uint32_t seed = 1) {
    RaceOptions options;
    options.level = level;
    options.autoplay = autoplay;
    options.seed = seed;
    return RunHeadlessRace(options);
}

void ExpectRan(const RaceResult& r) {
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.loggedErrors, 0) << r.firstLoggedError;
}

class EveryLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelTest, PerfectPlayWinsInAFairTimeAndIdlePlayLoses) {
    const int level = GetParam();
    const RaceResult perfect = Race(level, Autoplay::Perfect);
    SCOPED_TRACE(perfect.ToJsonLine());
    ExpectRan(perfect);
    EXPECT_TRUE(perfect.win);
    EXPECT_EQ(perfect.winner, "Player");
    EXPECT_GE(perfect.raceSeconds, kShortestFairRace);
    EXPECT_LE(perfect.raceSeconds, kLongestFairRace);
    EXPECT_GT(perfect.perfectChanges, 0);
    EXPECT_LE(perfect.perfectChanges, perfect.changes);

    // An idle player presses only what the guide asks for, and the guide asks for the right vehicle:
    // in the first level it teaches every terrain, so even an idle player wins there.
    const RaceResult idle = Race(level, Autoplay::Idle);
    SCOPED_TRACE(idle.ToJsonLine());
    ExpectRan(idle);
    EXPECT_EQ(idle.win, level == 1);
    EXPECT_EQ(idle.winner, level == 1 ? "Player" : "Npc");
    EXPECT_EQ(idle.changes, idle.perfectChanges);
}

INSTANTIATE_TEST_SUITE_P(DesignedLevels, EveryLevelTest, ::testing::Range(1, kDesignedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST(HeadlessRaceTest, WrongPlayIsHeldAtTheFirstWallOrObstacleAndLoses) {
    // Level 5 brings the big-foot obstacle road, level 11 the wall road.
    for (const int level : {5, 11}) {
        const RaceResult wrong = Race(level, Autoplay::Wrong);
        SCOPED_TRACE(wrong.ToJsonLine());
        ExpectRan(wrong);
        EXPECT_FALSE(wrong.win);
        EXPECT_EQ(wrong.winner, "Npc");
        EXPECT_LT(wrong.playerFinalSpeed, 1.0f) << "the player's car stands at the obstacle";
    }
}

TEST(HeadlessRaceTest, TheSameSeedGivesTheSameRace) {
    struct Case {
        int level;
        Autoplay autoplay;
        std::uint32_t seed;
    };
    // Wrong play draws its wrong vehicles from the seeded random numbers.
    const Case cases[] = {{4, Autoplay::Wrong, 7}, {23, Autoplay::Wrong, 1234}, {16, Autoplay::Perfect, 3}};
    for (const Case& c : cases) {
        const RaceResult first = Race(c.level, c.autoplay, c.seed);
        const RaceResult again = Race(c.level, c.autoplay, c.seed);
        ExpectRan(first);
        EXPECT_EQ(first.ToJsonLine(), again.ToJsonLine());
        EXPECT_EQ(first.raceSeconds, again.raceSeconds);
        EXPECT_EQ(first.frames, again.frames);
    }
}

TEST(HeadlessRaceTest, WrongPlayChangesButNeverPerfectlyAndLoses) {
    const RaceResult wrong = Race(12, Autoplay::Wrong, 5);
    SCOPED_TRACE(wrong.ToJsonLine());
    ExpectRan(wrong);
    EXPECT_FALSE(wrong.win);
    EXPECT_GT(wrong.changes, 0);
    EXPECT_EQ(wrong.perfectChanges, 0);
    EXPECT_EQ(wrong.playerBonusRate, 0.0f);
}

// Regression: the row of a level that does not exist said "Lose", a failure written down as a result.
TEST(HeadlessRaceTest, AMissingLevelIsReportedNotRaced) {
    RaceOptions options;
    options.level = 31;
    const RaceResult r = RunHeadlessRace(options);
    EXPECT_FALSE(r.finished);
    EXPECT_NE(r.error.find("no level 31"), std::string::npos) << r.error;
    EXPECT_EQ(r.Result(), std::string("Error"));
    EXPECT_EQ(nlohmann::json::parse(r.ToJsonLine())["result"], "Error");
    EXPECT_EQ(r.frames, 0);
}

// Regression: the limit was printed with six decimals ("600.000000 s"), then cut to whole seconds.
TEST(HeadlessRaceTest, ARaceOverItsTimeLimitEndsWithTheLimitInTheError) {
    RaceOptions options;
    options.level = 2;
    options.maxRaceSeconds = 2.5f;
    const RaceResult r = RunHeadlessRace(options);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.error, "no car reached the finish within 2.5 s");
    EXPECT_EQ(r.Result(), std::string("Error"));
}

// Throws in every update, as a system does that needs a vehicle the level did not load.
class BrokenRaceSystem final : public game::SystemOf<BrokenRaceSystem> {
protected:
    void OnUpdate(float, float) override { throw game::GameLogicException("没有载入类型为Train的车辆"); }
};

// Regression: a system failing every frame kept the race from ever ending, logging every frame.
TEST(HeadlessRaceTest, ASystemFailingEveryFrameEndsTheRaceWithItsError) {
    RaceOptions options;
    options.level = 2;
    HeadlessRace race(options);
    ASSERT_TRUE(race.Load()) << race.Result().error;
    race.Start();
    game::SystemBase::Create<BrokenRaceSystem>();
    while (race.StepFrame()) {
    }
    const RaceResult& r = race.Result();
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.Result(), std::string("Error"));
    EXPECT_NE(r.error.find("BrokenRaceSystem failed in every frame for 60 frames: 没有载入类型为Train的车辆"),
              std::string::npos)
        << r.error;
    EXPECT_EQ(r.frames, 60);
    EXPECT_EQ(r.loggedErrors, 1);  // repeats are not logged again within the second
}

TEST(HeadlessRaceTest, ReportAppendsOneJsonLinePerRace) {
    const auto file =
        std::filesystem::temp_directory_path() / ("racer-report-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    RaceResult r;
    r.level = 3;
    r.finished = true;
    r.win = true;
    r.raceSeconds = 41.2f;
    r.changes = 6;
    r.perfectChanges = 4;
    ASSERT_TRUE(AppendRaceReport(file.string(), r));
    r.level = 4;
    r.win = false;
    ASSERT_TRUE(AppendRaceReport(file.string(), r));

    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto first = nlohmann::json::parse(line);
    EXPECT_EQ(first["level"], 3);
    EXPECT_EQ(first["result"], "Win");
    EXPECT_DOUBLE_EQ(first["raceSeconds"].get<double>(), 41.2);
    EXPECT_EQ(first["changes"], 6);
    EXPECT_EQ(first["perfectChanges"], 4);
    for (const char* key : {"winner", "playerFinalSpeed", "npcFinalSpeed"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["result"], "Lose");
    EXPECT_FALSE(std::getline(in, line));
    // Regression: a window closed before the finish printed "Lose".
    RaceResult left;
    left.level = 5;
    EXPECT_EQ(left.Result(), std::string("Unfinished"));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace app::race

namespace app::race {
namespace {

// Regression: a change swaps the car's bus listeners inside the delivery of the tap, and the new
// car's collector was skipped, so analytics got no change records at all.
TEST(HeadlessRaceAnalyticsTest, EveryChangeOfThePlayerIsReported) {
    const test::TempFolder folder;
    const std::filesystem::path dir = folder / "data";
    RaceOptions options;
    options.level = 3;
    options.dataDir = dir.string();
    const RaceResult result = RunHeadlessRace(options);
    ASSERT_GT(result.changes, 0);

    std::ifstream social(dir / "analytics" / "social.jsonl");
    int records = 0;
    for (std::string line; std::getline(social, line);) {
        records += line.find("\"change_result\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(records, result.changes);
}

}  // namespace
}  // namespace app::race
