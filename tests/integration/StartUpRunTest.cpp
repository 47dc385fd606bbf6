/*
 * Plays whole runs of the game inside the test process: a command line is parsed and handed to
 * `app::RunGame`, and the run is judged by its exit code, the files it leaves and what it wrote to
 * stdout or stderr. Engine state is global, so the two run helpers reset it before and after each
 * run. Tests that must act in the middle of a run add a main loop hook first and remove it
 * afterwards; such a hook has to outlive the reset at the start of the run. In these cases 0 is a
 * normal end, 1 a run stopped by an error and 2 a request that was refused.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/Backends.h"
#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "game/core/Exceptions.h"
#include "game/core/SystemBase.h"
#include "game/data/save/DataDirectoryLock.h"
#include "game/level/LevelTimerSystem.h"
#include "support/TempFolder.h"
#include "tests/integration/LoadedModules.h"

namespace {

namespace fs = std::filesystem;

// The reset before the run gives it the start of a fresh process, so two calls on one `dataDir`
// share nothing but the files there; the reset after it keeps its state from the next test. The 60
// frames make the run end by itself.
int RunHeadless(const fs::path& dataDir) {
    engine::ResetGlobalState();
    const app::CommandLine options =
        app::CommandLine::Parse({"--headless", "--editor", "--data-dir", dataDir.string(), "--frames", "60"});
    const int code = app::RunGame(options);
    engine::ResetGlobalState();
    return code;
}

// The second run has to read what the first one saved: a save that was ignored or overwritten with
// defaults would count one launch, not two.
TEST(StartUpRunTest, TwoRunsShareTheSaveFileAndWriteBothAnalyticsFiles) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    ASSERT_EQ(RunHeadless(dir), 0);
    ASSERT_EQ(RunHeadless(dir), 0);

    std::ifstream save(dir / "save.dat");
    ASSERT_TRUE(save.good());
    const nlohmann::json record = nlohmann::json::parse(save);
    EXPECT_EQ(record.at("gameLaunchTimes").get<int>(), 2);
    EXPECT_TRUE(fs::file_size(dir / "analytics" / "attribution.jsonl") > 0);
    EXPECT_TRUE(fs::file_size(dir / "analytics" / "social.jsonl") > 0);
}

// A save from a phone that stepped down to a level this build no longer has keeps the lowest
// quality, never the best: the save is read and clamped before the quality system applies it.
TEST(StartUpRunTest, ASavedQualityBeyondTheListStartsAtTheLowestLevel) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    // The game has not run yet, so the folder for the prepared save is made here.
    fs::create_directories(dir);
    // Levels count from 0, so three levels are 0, 1 and 2, and the 7 is written back as 2. Falling
    // back to 0 would also be a valid level but the wrong end of the list.
    std::ofstream(dir / "save.dat") << R"({"level": 2, "QualityLevel": 7})";
    ASSERT_EQ(RunHeadless(dir), 0);
    std::ifstream save(dir / "save.dat");
    ASSERT_TRUE(save.good());
    EXPECT_EQ(nlohmann::json::parse(save).at("QualityLevel").get<int>(), 2) << "the last of the three levels";
}

// The exit code must tell a script that its action did not run. The 600 frames only bound the run
// should the name be accepted.
TEST(StartUpRunTest, AnUnknownConsoleActionFailsTheRun) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    engine::ResetGlobalState();
    const int code = app::RunGame(app::CommandLine::Parse(
        {"--headless", "--data-dir", dir.string(), "--console", "no such action", "--frames", "600"}));
    engine::ResetGlobalState();
    EXPECT_EQ(code, 2);
}

// For runs that need other options than `RunHeadless` gives. `Parse` reports a malformed value by
// throwing, so a code returned from here is the verdict of `RunGame` itself.
int RunArgs(const std::vector<std::string>& args) {
    engine::ResetGlobalState();
    const int code = app::RunGame(app::CommandLine::Parse(args));
    engine::ResetGlobalState();
    return code;
}

// Regression: SIGTERM, SIGINT and SIGHUP ended the game without its final save.
TEST(StartUpRunTest, ATerminationSignalQuitsThroughTheNormalQuitAndSaves) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const test::TempFolder folder;
        const fs::path dir = folder / "data";
        // The signal is raised from inside the loop, at frame 30, when the game's handlers must
        // already be in place: the default action of all three signals would end the test program
        // itself.
        const auto hook = engine::MainLoop::AddHook(engine::LoopStage::Update, 0, [signal] {
            if (engine::Time::frameCount() == 30) {
                std::raise(signal);
            }
        });
        // With no frame limit, the signal is what has to end this run.
        const int code = RunArgs({"--headless", "--editor", "--data-dir", dir.string()});  // no frame limit
        // A hook left in place would raise the previous signal in the next round as well.
        engine::MainLoop::RemoveHook(hook);
        EXPECT_EQ(code, 0);
        std::ifstream save(dir / "save.dat");
        ASSERT_TRUE(save.good());
        EXPECT_EQ(nlohmann::json::parse(save).at("gameLaunchTimes").get<int>(), 1);
    }
}

// Fails in each update it gets. Both the class name and the exception's text are part of the error
// line the tests look for.
class BrokenRunSystem final : public game::SystemOf<BrokenRunSystem> {
protected:
    void OnUpdate(float, float) override { throw game::GameLogicException("broken in every frame"); }
};

// Regression: the game's loop ran on in silence (a reminder a second) while a system failed every frame.
TEST(StartUpRunTest, ASystemFailingEveryFrameEndsTheRunWithItsError) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    // The system is created from within the run because `RunArgs` resets the global state first.
    // Comparing with exactly frame 10 creates it once.
    const auto hook = engine::MainLoop::AddHook(engine::LoopStage::Update, -1, [] {
        if (engine::Time::frameCount() == 10) {
            game::SystemBase::Create<BrokenRunSystem>();
        }
    });
    testing::internal::CaptureStderr();
    // Sixty failing frames from about frame 10 end the run near frame 70, far below the limit of
    // 600, so reaching the limit would mean the failure was ignored.
    const int code = RunArgs({"--headless", "--data-dir", dir.string(), "--frames", "600"});
    const std::string err = testing::internal::GetCapturedStderr();
    engine::MainLoop::RemoveHook(hook);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("racer: BrokenRunSystem failed in every frame for 60 frames: broken in every frame"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(dir / "save.dat"));  // ended by the normal quit
}

// Regression: a windowed race ended by a system failing every frame played its finish shot, took
// its picture and exited 0.
TEST(StartUpRunTest, AWindowedRaceEndedByAFailingSystemExitsWithItsError) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    // The hook runs in every update, and this flag keeps it to one broken system. It is captured
    // by reference, so the hook must be removed before the test returns.
    bool broken = false;
    const auto hook = engine::MainLoop::AddHook(engine::LoopStage::Update, -1, [&broken] {
        // The level timer exists only once the level is being set up, so the failure falls into
        // the race and not into the start of the program.
        if (!broken && game::LevelTimerSystem::Get()) {
            broken = true;
            test::KeepLoadedModulesMapped();  // the window is open
            game::SystemBase::Create<BrokenRunSystem>();
        }
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunArgs({"--race", "2", "--window", "64x64", "--data-dir", dir.string(), "--screenshot",
                              (dir / "shot.png").string(), "--at", "3"});
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    engine::MainLoop::RemoveHook(hook);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("racer: BrokenRunSystem failed in every frame for 60 frames: broken in every frame"),
              std::string::npos)
        << err;
    // The error must show in both places: the message on stderr and the race's row on stdout.
    EXPECT_NE(out.find("\"result\":\"Error\""), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// Regression: with a display, `racer --console 清空存档` opened a race window and never cleared the save.
TEST(StartUpRunTest, OptionsOfTheGameLoopAreRefusedWhereAWindowOpens) {
    // A driver that can open a window rules out a missing display as the reason for the refusal.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Neither case passes `--headless`, which is what makes the option meaningless.
    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {{"--console", "清空存档"}, "racer: option --console does nothing in a window (add --headless)"},
        {{"--frames", "60"}, "racer: option --frames does nothing in a window (add --headless)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunArgs(c.args), 2);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.refusal), std::string::npos);
    }
}

// Regression: a headless run without a race spun a core at tens of thousands of frames a second.
// A bot's run waits for nobody.
TEST(StartUpRunTest, AHeadlessRunTakesFixedFramesAtThePaceOfRealOnesUnlessABotPlays) {
    // No game runs here; the backend is built and asked directly. Its frame is exactly 1/60 s long
    // however much real time has passed.
    const auto paced = app::MakeHeadlessBackend(app::CommandLine::Parse({"--headless"}));
    EXPECT_TRUE(paced->keepsRealTime());
    EXPECT_DOUBLE_EQ(paced->BeginFrame().deltaSeconds, 1.0 / 60.0);
    EXPECT_FALSE(
        app::MakeHeadlessBackend(app::CommandLine::Parse({"--headless", "--autoplay", "idle"}))->keepsRealTime());
}

// Regression: a missing content root logged once and then ran frames doing nothing, forever.
TEST(StartUpRunTest, AMissingContentRootEndsTheRunWithTheMessage) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    testing::internal::CaptureStderr();
    // The frame limit ends the test even if the run were to go on without content.
    const int code = RunArgs(
        {"--headless", "--data-dir", dir.string(), "--content", (dir / "no-such-content").string(), "--frames", "600"});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("Resources cannot initialise: content root"), std::string::npos) << err;
}

TEST(StartUpRunTest, ASecondGameOnTheSameDataDirectoryRefusesToStart) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    // The lock is held by this same process, so it must also conflict between two holders in one
    // process.
    game::DataDirectoryLock first;
    std::string why;
    ASSERT_TRUE(first.Acquire(dir, why)) << why;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunArgs({"--headless", "--data-dir", dir.string(), "--frames", "5"}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another racer is already running on the data directory"), std::string::npos) << err;
    // The refusal has to come before anything is written to the directory the other game is using.
    EXPECT_FALSE(fs::exists(dir / "save.dat"));
    // The same command succeeds once the lock is released, which shows that the lock alone had
    // stopped it.
    first.Release();
    EXPECT_EQ(RunArgs({"--headless", "--data-dir", dir.string(), "--frames", "5"}), 0);
}

// Regression: a log file whose folder did not exist had the folders made for it.
TEST(StartUpRunTest, ALogFileInAFolderThatDoesNotExistIsRefused) {
    const test::TempFolder folder;
    const fs::path dir = folder / "data";
    testing::internal::CaptureStderr();
    // Two folder levels are missing; checking for the outer one catches the creation of either.
    EXPECT_EQ(RunArgs({"--headless", "--data-dir", dir.string(), "--log", (dir / "a" / "b" / "game.log").string(),
                       "--frames", "5"}),
              1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "a"));
}

// Regression: a race's row said "loggedErrors": 0 however many errors the game wrote during it.
TEST(StartUpRunTest, ARacesRowCountsTheErrorsLoggedDuringIt) {
    const test::TempFolder folder;
    const auto hook = engine::MainLoop::AddHook(engine::LoopStage::Update, 0, [] {
        // Frames 100, 101 and 102 log one error each: the row must count 3 and quote the one from
        // frame 100.
        if (const int frame = engine::Time::frameCount(); frame >= 100 && frame < 103) {
            engine::Debug::LogError("broken marker " + std::to_string(frame));
        }
    });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunArgs({"--headless", "--race", "2", "--data-dir", (folder / "data").string()});
    // The text is not needed, but the capture must be ended: GoogleTest allows one capture of a
    // stream at a time.
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    engine::MainLoop::RemoveHook(hook);
    EXPECT_EQ(code, 0);
    // The row is the first line of the output. With exceptions turned off, bad JSON gives a
    // discarded value, and the next check can print the whole output.
    const nlohmann::json row = nlohmann::json::parse(out.substr(0, out.find('\n')), nullptr, false);
    ASSERT_FALSE(row.is_discarded()) << out;
    // The default of -1 tells a missing field from a count of 0.
    EXPECT_EQ(row.value("loggedErrors", -1), 3) << out;
    EXPECT_EQ(row.value("firstLoggedError", ""), "broken marker 100") << out;
}

// Regression: `racer --headless --race 31` appended a row saying "Lose" for a level that does not exist.
TEST(StartUpRunTest, ARaceThatCannotRunWritesAnErrorRowNotAResult) {
    const test::TempFolder folder;
    const fs::path report = folder / "report.jsonl";
    testing::internal::CaptureStdout();
    // The failure must reach both the exit code and the report, since whoever collects the rows
    // may never see the code.
    EXPECT_EQ(RunArgs({"--headless", "--race", "31", "--report", report.string()}), 1);
    testing::internal::GetCapturedStdout();
    std::ifstream in(report);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const nlohmann::json row = nlohmann::json::parse(line);
    EXPECT_EQ(row.at("result"), "Error");
    EXPECT_NE(row.at("error").get<std::string>().find("no level 31"), std::string::npos) << line;
}

}  // namespace
