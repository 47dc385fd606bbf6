#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/GlobalState.h"

namespace {

namespace fs = std::filesystem;

int RunHeadless(const fs::path& dataDir) {
    engine::ResetGlobalState();
    const app::CommandLine options =
        app::CommandLine::Parse({"--headless", "--editor", "--data-dir", dataDir.string(), "--frames", "60"});
    const int code = app::RunGame(options);
    engine::ResetGlobalState();
    return code;
}

TEST(StartUpRunTest, TwoRunsShareTheSaveFileAndWriteBothAnalyticsFiles) {
    const fs::path dir = fs::temp_directory_path() / "racer-startup-run-test";
    fs::remove_all(dir);
    ASSERT_EQ(RunHeadless(dir), 0);
    ASSERT_EQ(RunHeadless(dir), 0);

    std::ifstream save(dir / "save.dat");
    ASSERT_TRUE(save.good());
    const nlohmann::json record = nlohmann::json::parse(save);
    EXPECT_EQ(record.at("gameLaunchTimes").get<int>(), 2);
    EXPECT_TRUE(fs::file_size(dir / "analytics" / "attribution.jsonl") > 0);
    EXPECT_TRUE(fs::file_size(dir / "analytics" / "social.jsonl") > 0);
    fs::remove_all(dir);
}

TEST(StartUpRunTest, AnUnknownConsoleActionFailsTheRun) {
    const fs::path dir = fs::temp_directory_path() / "racer-startup-console-test";
    fs::remove_all(dir);
    engine::ResetGlobalState();
    const int code = app::RunGame(app::CommandLine::Parse(
        {"--headless", "--data-dir", dir.string(), "--console", "no such action", "--frames", "600"}));
    engine::ResetGlobalState();
    EXPECT_EQ(code, 2);
    fs::remove_all(dir);
}

}  // namespace
