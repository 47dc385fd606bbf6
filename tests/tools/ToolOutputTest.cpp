// Output that cannot be written: the tools and the game print a clear error and exit 1 when their
// standard output goes to a full disk or a closed pipe, or a file they write does not fit, and they
// finish their work first (a closed pipe is no kill halfway).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/data/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

namespace fs = std::filesystem;
using tools_test::Output;
using tools_test::ToolResult;

const fs::path kContent = fs::path(RACER_SOURCE_DIR) / "content";

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

nlohmann::json ReadSave(const fs::path& dir) {
    std::ifstream in(dir / "save.dat");
    return nlohmann::json::parse(in, nullptr, false);
}

class ToolOutputTest : public ::testing::Test {
protected:
    game::testing::TempFolder folder;
};

// Regression: every tool but the game exited 0 with its output on a full disk, and was killed by the
// closed pipe's signal, part of its files unwritten.
TEST_F(ToolOutputTest, StandardOutputThatCannotBeWrittenFailsEveryTool) {
    const struct {
        const char* tool;
        std::string arguments;
        const char* written;  // a file the run must still write, relative to the folder; "" for none
    } cases[] = {
        {"racer-tables", "dump " + Quote(kContent / "Assets/Game/Table/Car.bytes"), ""},
        {"racer-content", "check --content " + Quote(kContent), ""},
        {"racer-sprites", "--look " + Quote(folder / "look"), "look/TrackTread.png"},
        {"racer-sounds", Quote(folder / "sound"), "sound/LoseSting.wav"},
        {"racer-balance", "--levels 2 --from 0.2 --to 0.2 --out " + Quote(folder / "balance"),
         "balance/balance-levels.csv"},
        {"racer", "--help", ""},
        {"racer", "--headless --editor --race 2 --data-dir " + Quote(folder / "data"), "data/save.dat"},
    };
    for (const Output output : {Output::FullDisk, Output::ClosedPipe}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.tool) + " " + c.arguments +
                         (output == Output::FullDisk ? " > /dev/full" : " | closed pipe"));
            fs::remove_all(folder.path());
            fs::create_directories(folder.path());
            const ToolResult run = tools_test::RunToolWithOutput(output, c.tool, c.arguments);
            EXPECT_EQ(run.exitCode, 1) << run.out;
            EXPECT_NE(run.out.find(std::string(c.tool) + ": cannot write to standard output"), std::string::npos)
                << run.out;
            if (*c.written) {
                EXPECT_TRUE(fs::exists(folder / c.written)) << "the work is done all the same";
            }
        }
    }
    EXPECT_EQ(ReadSave(folder / "data").value("level", 0), 3) << "the race's win is saved";
}

// Regression: the sprites and the balance chart were cut short on a full disk and reported as written.
TEST_F(ToolOutputTest, AFileThatDoesNotFitFailsTheToolThatWritesIt) {
    const struct {
        const char* tool;
        std::string arguments;
        int fileBlocks;
        const char* message;
    } cases[] = {
        {"racer-sprites", "--look " + Quote(folder / "look"), 0, "racer-sprites: cannot write"},
        {"racer-sounds", Quote(folder / "sound"), 4, "racer-sounds: cannot write"},
        {"racer-tables",
         "compile " + Quote(kContent / "Assets/Game/Table/src/Car.json") + " " + Quote(folder / "Car.bytes"), 0,
         "racer-tables: cannot write"},
        // The tables and the script fit in 2 KiB, the chart does not.
        {"racer-balance", "--levels 2 --from 0.2 --to 0.2 --out " + Quote(folder / "balance"), 4,
         "racer-balance: gnuplot could not write all of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        const ToolResult run = tools_test::RunToolWithOutput(Output::Collected, c.tool, c.arguments, c.fileBlocks);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST_F(ToolOutputTest, AFinalSaveThatDoesNotFitFailsTheGameAndKeepsTheSaveBeforeIt) {
    const std::string run = "--headless --editor --data-dir " + Quote(folder / "data") + " --frames 5";
    ASSERT_EQ(tools_test::RunTool("racer", run).exitCode, 0);
    ASSERT_EQ(ReadSave(folder / "data").value("gameLaunchTimes", 0), 1);

    const ToolResult full = tools_test::RunToolWithOutput(Output::Collected, "racer", run, 0);
    EXPECT_EQ(full.exitCode, 1) << full.out;
    EXPECT_NE(full.out.find("racer: Cannot write the save file"), std::string::npos) << full.out;
    EXPECT_EQ(ReadSave(folder / "data").value("gameLaunchTimes", 0), 1) << "the first run's save, whole";
}

}  // namespace
