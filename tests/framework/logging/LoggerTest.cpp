/*
 * Checks Logger against its two outputs: the console, captured here through the engine's Debug
 * sink, and the log file, read back from a temporary folder. Tests that read the file close the
 * logger first, so the lines are written out by then. The remaining tests give it a file that
 * cannot be opened or written and expect the console to keep working.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "framework/logging/Logger.h"
#include "support/TempFolder.h"

namespace framework {
namespace {

// "yyyy-MM-dd HH:mm:ss.fff [Level] message": the text after the stamp, or empty when malformed.
std::string AfterStamp(const std::string& line) {
    const std::string pattern = "dddd-dd-dd dd:dd:dd.ddd [";
    if (line.size() < pattern.size()) {
        return "";
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A 'd' in the pattern stands for any digit and other characters for themselves. The cast
        // is needed because isdigit is undefined for negative char values, which UTF-8 bytes can
        // be.
        const bool ok =
            pattern[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == pattern[i];
        if (!ok) {
            return "";
        }
    }
    // Keeps the bracket that ends the pattern, so a good line yields "[Info] text" and cannot be
    // confused with the empty result for a bad one.
    return line.substr(pattern.size() - 1);
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        dir = folder / "log";
        // The sink captures this and fills console, so it must not be called once the fixture is
        // gone; the text is copied because a string_view owns nothing.
        engine::Debug::SetSink(
            [this](engine::LogType type, std::string_view text) { console.emplace_back(type, std::string(text)); });
    }
    void TearDown() override { engine::ResetGlobalState(); }

    std::vector<std::string> FileLines(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    const test::TempFolder folder;
    std::filesystem::path dir;
    std::vector<std::pair<engine::LogType, std::string>> console;
};

TEST_F(LoggerTest, LinesGoToTheConsoleAndAreAppendedToTheFileWithTimeAndLevel) {
    // Neither folder exists yet, so SetLogFile has to create them.
    const auto file = dir / "logs" / "game.log";
    Logger::Info("before the file");
    Logger::SetLogFile(file.string());
    Logger::Info("开始");
    Logger::Warning("careful");
    Logger::Error("broken");
    Logger::Close();
    Logger::Info("after closing");

    const std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(AfterStamp(lines[0]), "[Info] 开始");
    EXPECT_EQ(AfterStamp(lines[1]), "[Warning] careful");
    EXPECT_EQ(AfterStamp(lines[2]), "[Error] broken");

    // The three lines of the file plus one before it was set and one after it was closed, so the
    // file's first line is console[1].
    ASSERT_EQ(console.size(), 5u);
    EXPECT_EQ(console[1], (std::pair<engine::LogType, std::string>{engine::LogType::Log, "开始"}));
    EXPECT_EQ(console[2].first, engine::LogType::Warning);
    EXPECT_EQ(console[3].first, engine::LogType::Error);

    Logger::SetLogFile(file.string());  // appends, never truncates
    Logger::Info("again");
    Logger::Close();
    EXPECT_EQ(FileLines(file).size(), 4u);
}

TEST_F(LoggerTest, LinesFromSeveralThreadsStayWhole) {
    const auto file = dir / "threads.log";
    Logger::SetLogFile(file.string());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                Logger::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    Logger::Close();
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 800u);
    // Repeated lines collapse here, and so do malformed ones, which all come back as an empty
    // string.
    std::set<std::string> seen;
    for (const auto& line : lines) {
        seen.insert(AfterStamp(line));
    }
    EXPECT_EQ(seen.size(), 800u);  // every line whole and distinct
    EXPECT_EQ(seen.count("[Info] thread 3 line 199"), 1u);
}

TEST_F(LoggerTest, UnopenableFileLeavesTheConsoleOnly) {
    std::filesystem::create_directories(dir);
    Logger::SetLogFile(dir.string());  // a directory cannot be opened as a file
    // No path is kept after the failed open, and the failure itself is the first console entry,
    // which is why two are expected below.
    EXPECT_EQ(Logger::LogFile(), "");
    Logger::Info("still shown");
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].first, engine::LogType::Error);
    EXPECT_EQ(console[1].second, "still shown");
}

// Regression: a log file that stopped taking lines (a full disk) failed in silence.
TEST_F(LoggerTest, AFailedWriteToTheFileIsToldOnceAndTheConsoleKeepsEveryLine) {
    // ASSERT, not EXPECT: without an open file the write failures this test is about could not
    // happen.
    ASSERT_TRUE(Logger::SetLogFile("/dev/full"));  // opens, and every write fails
    Logger::Info("one");
    Logger::Info("two");
    Logger::Close();
    int failures = 0;
    for (const auto& [type, message] : console) {
        failures += message.find("cannot write to log file /dev/full") != std::string::npos ? 1 : 0;
    }
    // The failed write of "two" must add no second message.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(console.size(), 3u);  // "one", the failure, "two"
}

}  // namespace
}  // namespace framework
