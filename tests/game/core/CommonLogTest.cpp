/*
 * Checks where the game's log calls end up: in the engine console, and also in the framework
 * logger's file once a Framework component exists. Before a test body runs, the fixture redirects
 * console output into a vector and points the logger at a temporary file. Both tests then write
 * the same five lines and compare the console with one shared list, so the file's content is what
 * tells the two routes apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "framework/logging/Logger.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"

namespace game {
namespace {

class CommonLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        // The sink captures this fixture by pointer, so it may be called only while the test
        // object lives.
        engine::Debug::SetSink(
            [this](engine::LogType type, std::string_view text) { console.emplace_back(type, std::string(text)); });
        // One file per test: ctest runs the tests of this suite side by side.
        logFile = std::filesystem::path(::testing::TempDir()) /
                  ("common_log_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   ".log");
        // A file left by an aborted run could otherwise bring old lines into FileText().
        std::filesystem::remove(logFile);
        framework::Logger::SetLogFile(logFile.string());
    }
    void TearDown() override {
        // Closed before the removal, because some platforms refuse to delete an open file.
        framework::Logger::Close();
        std::filesystem::remove(logFile);
        engine::ResetGlobalState();
    }

    // Closes the logger as a side effect, so call it after the last log call of a test. A file
    // that was never created reads as an empty string.
    std::string FileText() const {
        framework::Logger::Close();  // flushes
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void WriteEveryKind() {
        Log::Info("plain");
        Log::Info(42);
        Log::Error("broken");
        Log::LogAdvertisement("banner shown");
        Log::LogEventReport("level_start", "{\"level\":3}");
    }

    std::vector<std::pair<engine::LogType, std::string>> console;
    std::filesystem::path logFile;
};

using Lines = std::vector<std::pair<engine::LogType, std::string>>;

// Order counts, since the vectors are compared element by element. The number 42 arrives as text,
// and the advertisement and event lines arrive with type Log and their prefix already added.
const Lines kExpectedConsole{
    {engine::LogType::Log, "plain"},
    {engine::LogType::Log, "42"},
    {engine::LogType::Error, "broken"},
    {engine::LogType::Log, "ADVERTISEMENT: banner shown"},
    {engine::LogType::Log, "打点level_start: {\"level\":3}"},
};

TEST_F(CommonLogTest, WithoutTheFrameworkLinesGoStraightToTheEngineConsole) {
    ASSERT_FALSE(Framework::FrameworkActiviting());
    WriteEveryKind();
    EXPECT_EQ(console, kExpectedConsole);
    EXPECT_EQ(FileText(), "") << "the framework logger was bypassed";
}

TEST_F(CommonLogTest, WhileTheFrameworkIsActiveLinesGoThroughTheFrameworkLogger) {
    engine::GameObject::Create("Framework")->AddComponent<Framework>();
    ASSERT_TRUE(Framework::FrameworkActiviting());
    WriteEveryKind();
    EXPECT_EQ(console, kExpectedConsole) << "the framework logger echoes to the console";
    const std::string file = FileText();
    // Looks for substrings, so anything else the logger writes around a line does not matter.
    for (const char* line : {"[Info] plain", "[Info] 42", "[Error] broken", "[Info] ADVERTISEMENT: banner shown",
                             "[Info] 打点level_start: {\"level\":3}"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace game
