/*
 * Tests the persistent game data through whole game runs against a real save file in a temporary
 * folder. StartRun builds a new run and creates the GameDataSystem, which loads the file as it is
 * enabled; a second call stands for a relaunch, because the folder outlives the run. A test that
 * needs an old file or special settings therefore puts them in place before StartRun. Writes are
 * then provoked by an immediate or deferred save, the timer, loss of focus, quitting or removal,
 * and checked by reading the file back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "game/data/GameRunFixture.h"
#include "game/data/TempFolder.h"
#include "game/data/save/AtomicFile.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/events/GameStateEventArgs.h"

namespace game {
namespace {

using testing::GameRun;
using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::WriteFileBytes;
using testing::WriteFileText;

double NowSeconds() {
    return double(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// Records the payloads of the bus events it hears.
struct BusRecorder {
    std::vector<int> coins;
    std::vector<bool> focus;

    // The subscriptions are made with this recorder's address, so it must stay in place for as
    // long as the bus delivers events.
    void Listen(framework::EventComponent& bus) {
        bus.Subscribe(OnCoinCountChangedEventArgs::UniqueId(), this, &BusRecorder::OnCoin);
        bus.Subscribe(OnGameFocusChangedEventArgs::UniqueId(), this, &BusRecorder::OnFocus);
    }
    void OnCoin(void*, OnCoinCountChangedEventArgs& e) { coins.push_back(e.Count()); }
    void OnFocus(void*, OnGameFocusChangedEventArgs& e) { focus.push_back(e.IsFocus()); }
};

class GameDataSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        // Editor mode is the default here because its save file is plain text, which tests can
        // search and write by hand; on a device the file is scrambled.
        Configure(true);
    }
    void TearDown() override {
        run.reset();
        engine::ResetGlobalState();
    }

    void Configure(bool editor) { testing::ConfigureApplication(folder.path(), editor); }
    GameDataSystem* StartRun() {
        // Frees the old run before the new one is built; the assignment alone would construct the
        // new run while the old one still existed.
        run.reset();
        run = std::make_unique<GameRun>();
        return SystemBase::Create<GameDataSystem>();
    }
    std::filesystem::path SavePath() const { return folder / "save.dat"; }

    // Declared before `run` and so destroyed after it. Files in it survive each StartRun, which
    // replaces only the run.
    testing::TempFolder folder;
    std::unique_ptr<GameRun> run;
};

TEST_F(GameDataSystemTest, FirstLaunchStartsFromDefaultsAndWritesVersionOne) {
    const double before = NowSeconds();
    GameDataSystem* data = StartRun();
    const double after = NowSeconds();

    EXPECT_EQ(GameDataSystem::Get(), data);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_GE(data->FirstLaunchGameUtcTimestamp(), before);
    EXPECT_LE(data->FirstLaunchGameUtcTimestamp(), after);
    // Nobody has left the game yet, so the leave time starts out as the launch time.
    EXPECT_EQ(data->LastLeaveGameUtcTime(), data->FirstLaunchGameUtcTimestamp());
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->CurrentLevel(), 1);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->VariantName(), "Default");
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // enabling reads, never writes

    data->SaveDataImmediate();
    EXPECT_NE(ReadFileText(SavePath()).find("\"dataVersion\": 1,"), std::string::npos);
}

TEST_F(GameDataSystemTest, ProgressSurvivesTwoRunsOnADevice) {
    Configure(false);
    GameDataSystem* first = StartRun();
    first->IncreaseCoin(300);
    first->IncreaseLevel();
    first->IncreaseLoadLevelTimes();
    first->SetUpgradeCarType(3, 4);
    EXPECT_EQ(first->GetUpgradeCarLevel(5), 1);  // reading creates the entry
    first->SetVariantName("Blue");
    first->SetQualityLevel(2);
    const double firstLaunch = first->FirstLaunchGameUtcTimestamp();
    run->Quit();  // the kernel is freed without disabling its systems: quitting is the final write

    EXPECT_NE(ReadFileBytes(SavePath()).front(), '{');  // scrambled on a device
    GameDataSystem* second = StartRun();
    EXPECT_EQ(second->GameLaunchTimes(), 2u);
    EXPECT_EQ(second->Coin(), 300);
    EXPECT_EQ(second->Level(), 2);
    EXPECT_EQ(second->CurrentLevel(), 2);
    EXPECT_EQ(second->LoadLevelTimes(), 1);
    EXPECT_EQ(second->CarLevels(), (std::map<std::int32_t, std::int32_t>{{3, 4}, {5, 1}}));
    EXPECT_EQ(second->VariantName(), "Blue");
    EXPECT_EQ(second->QualityLevel(), 2);
    EXPECT_EQ(second->FirstLaunchGameUtcTimestamp(), firstLaunch);

    // Removing the system (the kernel's shutdown path) writes as well.
    second->IncreaseCoin(5);
    SystemEntry::RemoveSystem(GameDataSystem::UniqueId());
    // 300 coins loaded plus 5 make 305, which the third run can find only if the removal wrote the
    // file.
    EXPECT_EQ(StartRun()->Coin(), 305);
}

TEST_F(GameDataSystemTest, BadFilesStartFromDefaultsAndAreReplacedAtTheNextWrite) {
    Configure(false);
    const std::vector<std::vector<std::uint8_t>> files = {
        {0x9f, 0x00, 0x13, 0xff, 0x42, 0x7a, 0x01, 0xc3, 0x88, 0x5d},  // random bytes
        {'n', 'u', 'l', 'l'},                                          // not even scrambled
    };
    for (const auto& bytes : files) {
        // The run of the previous pass still exists here and is freed by StartRun afterwards. This
        // relies on freeing a run without saving; a save at that point would put the 7 coins back
        // over the bad bytes.
        WriteFileBytes(SavePath(), bytes);
        GameDataSystem* data = StartRun();
        // The count starts at 0 and is raised when the run starts, exactly as on a first launch.
        EXPECT_EQ(data->GameLaunchTimes(), 1u);
        EXPECT_EQ(data->Coin(), 0);
        data->IncreaseCoin(7);
        data->SaveDataImmediate();
        EXPECT_EQ(data->File().Read().coin, 7);
    }
}

TEST_F(GameDataSystemTest, VersionZeroLoadsAndIsWrittenBackAsOne) {
    // Only three fields are given, so loading must also cope with a record that lacks the others.
    // The 3 stored launches become 4 when this run starts.
    WriteFileText(SavePath(), R"({"dataVersion": 0, "coin": 12, "gameLaunchTimes": 3})");
    GameDataSystem* data = StartRun();
    EXPECT_EQ(data->Coin(), 12);
    EXPECT_EQ(data->GameLaunchTimes(), 4u);
    data->SaveDataImmediate();
    EXPECT_NE(ReadFileText(SavePath()).find("\"dataVersion\": 1,"), std::string::npos);
}

TEST_F(GameDataSystemTest, FiveSecondFrameCountsOneSecondOfPlayAndOfTheSaveTimer) {
    GameDataSystem* data = StartRun();
    engine::Time::SetMaximumDeltaTime(10.0f);  // let the frame through unclamped
    // A frame adds at most one second, however long it lasted, so a long stall does not inflate
    // the play time.
    engine::MainLoop::Step(1, 5.0);
    EXPECT_EQ(data->TotalGameTime(), 1u);

    // 59 s are left on the save timer: 58 one-second frames do not save, the next one does.
    engine::MainLoop::Step(58, 1.0);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    engine::MainLoop::Step(1, 1.0);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    // 1 from the five-second frame, 58 and then 1 from the one-second frames.
    EXPECT_EQ(data->TotalGameTime(), 60u);

    // A paused game counts nothing.
    engine::Time::SetTimeScale(0.0f);
    engine::MainLoop::Step(120, 1.0);
    EXPECT_EQ(data->TotalGameTime(), 60u);
}

TEST_F(GameDataSystemTest, SaveDataWritesAtTheNextUpdate) {
    GameDataSystem* data = StartRun();
    data->IncreaseCoin(40);
    // Only requests the write, unlike SaveDataImmediate; the file appears with the next frame.
    data->SaveData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    engine::MainLoop::Step(1);
    EXPECT_EQ(data->File().Read().coin, 40);
}

TEST_F(GameDataSystemTest, CoinsNeverGoBelowZeroAndEveryChangeIsAnnounced) {
    GameDataSystem* data = StartRun();
    BusRecorder recorder;
    recorder.Listen(*run->bus);
    data->IncreaseCoin(300);
    data->IncreaseCoin(0);
    // 300 - 500 would be -200 and is held at 0. The event carries the count after that limit, and
    // the change by 0 sends none, so three calls lead to the two events 300 and 0.
    data->IncreaseCoin(-500);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(recorder.coins.empty());  // the bus delivers at its next update
    engine::MainLoop::Step(1);
    EXPECT_EQ(recorder.coins, (std::vector<int>{300, 0}));
}

TEST_F(GameDataSystemTest, LevelsWrapToTheCycleStartAfterTheLastOne) {
    GameSetting setting;
    // The last level is still played: 29 goes to 30, and only the step after that goes to 5
    // instead of 31. The current level ignores the cycle and simply counts on, 41 + 2 = 43.
    setting.maxLevel = 30;
    setting.cycleStartLevel = 5;
    SettingUtility::SetGameSetting(&setting);
    WriteFileText(SavePath(), R"({"level": 29, "currentLevel": 41})");
    GameDataSystem* data = StartRun();
    data->IncreaseLevel();
    EXPECT_EQ(data->Level(), 30);
    data->IncreaseLevel();
    EXPECT_EQ(data->Level(), 5);
    EXPECT_EQ(data->CurrentLevel(), 43);
}

TEST_F(GameDataSystemTest, LosingFocusWritesAtOnceAndEveryChangeIsAnnounced) {
    GameDataSystem* data = StartRun();
    BusRecorder recorder;
    recorder.Listen(*run->bus);
    data->IncreaseCoin(9);
    engine::PlatformFrame lose;
    lose.focusChanged = false;
    engine::MainLoop::RunFrame(lose);
    // No save was requested and the timer is far from due, so the coins can be in the file only
    // through the loss of focus.
    EXPECT_EQ(data->File().Read().coin, 9);
    EXPECT_GE(data->LastLeaveGameUtcTime(), data->FirstLaunchGameUtcTimestamp());

    engine::PlatformFrame gain;
    gain.focusChanged = true;
    engine::MainLoop::RunFrame(gain);
    // Gives the bus one more update to deliver an event still queued from the previous frame.
    engine::MainLoop::Step(1);
    EXPECT_EQ(recorder.focus, (std::vector<bool>{false, true}));
}

TEST_F(GameDataSystemTest, ClearSaveDataWritesAFreshRecord) {
    GameDataSystem* data = StartRun();
    data->IncreaseCoin(50);
    data->IncreaseLevel();
    data->ClearSaveData();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->Level(), 1);
    const PersistenceData saved = data->File().Read();
    EXPECT_EQ(saved.coin, 0);
    // Clearing does not count as a launch: the fresh record holds 0, and the next start raises it
    // to 1.
    EXPECT_EQ(saved.gameLaunchTimes, 0u);
}

TEST_F(GameDataSystemTest, FailedWriteIsLoggedAndTheNextTriggerWritesAgain) {
    std::vector<std::string> errors;
    engine::Debug::SetSink([&errors](engine::LogType type, std::string_view message) {
        if (type == engine::LogType::Error) {
            errors.emplace_back(message);
        }
    });
    GameDataSystem* data = StartRun();
    data->IncreaseCoin(3);
    {
        // The limit of 8 bytes is shorter than any record and ends with this block, so the later
        // write can succeed.
        const testing::FileSizeLimit full(8);  // as a full disk
        // The failure must end in the log and not as an exception, since saves are also triggered
        // from within frames.
        EXPECT_NO_THROW(data->SaveDataImmediate());
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("save"), std::string::npos);

    // The failed write left the record in memory untouched, so the same 3 coins are written now.
    data->SaveDataImmediate();
    EXPECT_EQ(data->File().Read().coin, 3);
    // The sink refers to the local `errors`, so it is taken out before that vector is destroyed.
    engine::Debug::SetSink({});
}

}  // namespace
}  // namespace game
