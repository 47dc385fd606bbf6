#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/race/RaceOptions.h"
#include "app/session/GameSession.h"
#include "engine/core/Backends.h"
#include "engine/core/GlobalState.h"
#include "game/car/CarEntity.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/car/engine/CarEngineAfterFinishLine.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LoadNodes.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"
#include "game/ui/forms/WinNewCarUnlockingForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/NoviceGuidanceForm.h"
#include "game/ui/hud/PerfectChangeCarForm.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kSuccessGainCoin = 100;  // the shipped game setting

// `racer ARGS` in this process, headless, the save in plain text.
int Racer(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--editor"});
    engine::ResetGlobalState();
    const int code = app::RunGame(app::CommandLine::Parse(args));
    engine::ResetGlobalState();
    return code;
}

Json ReadSave(const fs::path& dir) {
    std::ifstream in(dir / "save.dat");
    return Json::parse(in);
}

// The analytics events one service received, in order.
std::vector<Json> Events(const fs::path& dir) {
    std::vector<Json> events;
    std::ifstream in(dir / "analytics" / "attribution.jsonl");
    for (std::string line; std::getline(in, line);) {
        Json record = Json::parse(line);
        if (record.at("call") == "event") {
            events.push_back(std::move(record));
        }
    }
    return events;
}

std::string Name(const Json& event) {
    return event.at("name").get<std::string>();
}

std::string Parameter(const Json& event, const char* key) {
    return event.at("parameters").at(key).get<std::string>();
}

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("racer-game-flow-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// Twelve races through the real graph and forms, the bot tapping: the save holds the thirteenth
// level, the coins the wins paid minus what the upgrades cost, and the analytics tell the whole story
// in order; a second run goes on from there without a second launch report.
TEST_F(GameFlowTest, TwelvePerfectRacesAdvanceTheSaveAndReportEveryStepInOrder) {
    ASSERT_EQ(Racer({"--autoplay", "perfect", "--levels", "12", "--seed", "1", "--data-dir", dir.string()}), 0);
    const Json save = ReadSave(dir);
    EXPECT_EQ(save.at("level").get<int>(), 13);
    EXPECT_EQ(save.at("currentLevel").get<int>(), 13);

    const std::vector<Json> events = Events(dir);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Name(events.front()), "qzr_pub_progress_res") << "the first launch comes first";
    // Per level: loading, start, (guide,) changes, result, finish; upgrades only on the home screen,
    // between a load and the next start. The coins move only by a win's pay and an upgrade's price.
    std::vector<std::string> spine;
    int balance = 0;
    int upgrades = 0;
    bool atHome = false;
    std::set<std::string> guidedLevels;
    for (const Json& event : events) {
        const std::string name = Name(event);
        if (name == "qzr_pub_progress_levelloading" || name == "qzr_pub_progress_start" ||
            name == "qzr_pub_progress_result" || name == "qzr_pub_progress_finish") {
            spine.push_back(name.substr(name.rfind('_') + 1) + " " + Parameter(event, "level"));
        }
        if (name == "qzr_pub_progress_guidestart") {
            guidedLevels.insert(Parameter(event, "level"));
        }
        if (name == "qzr_pub_progress_result" || name == "qzr_pub_progress_finish") {
            EXPECT_EQ(Parameter(event, "level_state"), "Win");
        }
        if (name == "qzr_pub_progress_finish") {
            balance += kSuccessGainCoin;
            EXPECT_EQ(std::stoi(Parameter(event, "sum_coin")), balance);
        }
        if (name == "qzr_pri_progress_upgrade") {
            EXPECT_TRUE(atHome) << "an upgrade outside the home screen";
            const int after = std::stoi(Parameter(event, "sum_coin"));
            EXPECT_LT(after, balance) << "an upgrade costs coins";
            balance = after;
            ++upgrades;
        }
        atHome = name == "qzr_pub_progress_levelloading" ? true : name == "qzr_pub_progress_start" ? false : atHome;
    }
    std::vector<std::string> expected;
    for (int level = 1; level <= 12; ++level) {
        for (const char* step : {"levelloading", "start", "result", "finish"}) {
            expected.push_back(std::string(step) + " " + std::to_string(level));
        }
    }
    EXPECT_EQ(spine, expected);
    EXPECT_TRUE(guidedLevels.contains("1")) << "the first level teaches the change";
    EXPECT_GT(upgrades, 0) << "the bot buys what it can afford";
    EXPECT_EQ(save.at("coin").get<int>(), balance);
    int levelsBought = 0;
    for (const auto& [car, level] : save.at("carLevels").items()) {
        levelsBought += level.get<int>() - 1;
    }
    EXPECT_EQ(levelsBought, upgrades);

    ASSERT_EQ(Racer({"--autoplay", "perfect", "--levels", "1", "--seed", "1", "--data-dir", dir.string()}), 0);
    EXPECT_EQ(ReadSave(dir).at("level").get<int>(), 14);
    const std::vector<Json> later = Events(dir);
    for (std::size_t i = events.size(); i < later.size(); ++i) {
        EXPECT_NE(Name(later[i]), "qzr_pub_progress_res") << "a second launch is no first launch";
    }
}

// A loss replays the level: the save's level does not move, the same level loads again.
TEST_F(GameFlowTest, AnIdlePlayerLosesAndReplaysTheSameLevel) {
    ASSERT_EQ(Racer({"--race", "4", "--autoplay", "idle", "--data-dir", dir.string()}), 0);
    EXPECT_EQ(ReadSave(dir).at("level").get<int>(), 4);
    ASSERT_EQ(Racer({"--autoplay", "idle", "--levels", "1", "--data-dir", dir.string()}), 0);
    EXPECT_EQ(ReadSave(dir).at("level").get<int>(), 4);
    std::vector<std::string> results;
    for (const Json& event : Events(dir)) {
        if (Name(event) == "qzr_pub_progress_result") {
            results.push_back(Parameter(event, "level") + " " + Parameter(event, "level_state"));
        }
    }
    EXPECT_EQ(results, (std::vector<std::string>{"4 Lose", "4 Lose"}));
}

// What the flow shows around one race, read at the end of every frame as a player would see it.
struct FlowWatch {
    bool homeShown = false;
    bool choiceShown = false;
    int levelWhileWinShown = -1;
    bool runOutOverAtWin = false;
    std::vector<std::string> openAtNextLoad;  // forms still open once the next level loads
};

FlowWatch WatchOneRace(int level, app::race::Autoplay autoplay, const fs::path& dir) {
    FlowWatch watch;
    app::session::SessionOptions options;
    options.raceLevel = level;
    options.autoplay = autoplay;
    options.dataDir = dir.string();
    options.editor = true;
    app::session::GameSession game(options);
    engine::HeadlessBackend backend(1.0 / 60.0, false);
    const auto open = [](int form) { return game::UIUtility::IsFormOpenedOrOpening(form); };
    while (!game.Finished()) {
        game.RunFrame(backend);
        watch.homeShown = watch.homeShown || open(game::HomeForm::UniqueId());
        watch.choiceShown = watch.choiceShown || open(game::ChooseCarTypeForm::UniqueId());
        if (watch.levelWhileWinShown < 0 && open(game::WinForm::UniqueId())) {
            watch.levelWhileWinShown = game::GameDataSystem::Get()->Level();
            const game::CarEntity* car = game::PlayerCarChangeSystem::Get()->CurrentActiveCar();
            watch.runOutOverAtWin = !car->ContainComponent(game::CarEngineAfterFinishLine::UniqueId());
        }
    }
    EXPECT_EQ(game.Error(), "");
    return watch;
}

// Levels 1 and 2 go from their load straight into the race; from level 3 the home screen and the
// vehicle choice come first. The win screen shows once the player's car has run out, and the level
// moves on only after it.
TEST_F(GameFlowTest, TheMenusComeFromLevelThreeAndTheLevelMovesOnlyAfterTheWinScreen) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const FlowWatch watch = WatchOneRace(level, app::race::Autoplay::Perfect, dir);
        EXPECT_EQ(watch.homeShown, level >= 3);
        EXPECT_EQ(watch.choiceShown, level >= 3);
        EXPECT_EQ(watch.levelWhileWinShown, level);
        EXPECT_TRUE(watch.runOutOverAtWin);
        EXPECT_EQ(ReadSave(dir).at("level").get<int>(), level + 1);
    }
}

// After the evaluation the unload closes every form the level opened: none lives into the next one.
TEST_F(GameFlowTest, TheUnloadClosesEveryFormOfTheLevel) {
    ASSERT_EQ(Racer({"--autoplay", "idle", "--levels", "1", "--data-dir", dir.string()}), 0);
    app::session::SessionOptions options;
    options.autoplay = app::race::Autoplay::Perfect;
    options.dataDir = dir.string();
    options.editor = true;
    options.levels = 2;
    app::session::GameSession game(options);
    engine::HeadlessBackend backend(1.0 / 60.0, false);
    bool checked = false;
    while (!game.Finished()) {
        game.RunFrame(backend);
        if (!checked && dynamic_cast<game::LoadNextLevelNode*>(game::GameProcedure::RunningNode())) {
            checked = true;
            for (const int form :
                 {game::CommonForm::UniqueId(), game::ControlForm::UniqueId(), game::PerfectChangeCarForm::UniqueId(),
                  game::BattleForm::UniqueId(), game::HomeForm::UniqueId(), game::ChooseCarTypeForm::UniqueId(),
                  game::NoviceGuidanceForm::UniqueId(), game::WinForm::UniqueId(), game::LoseForm::UniqueId(),
                  game::WinNewCarUnlockingForm::UniqueId()}) {
                EXPECT_FALSE(game::UIUtility::IsFormOpenedOrOpening(form)) << "form " << form;
            }
        }
    }
    EXPECT_TRUE(checked);
}

}  // namespace
