/*
 * Starts racer-sprites with incomplete or surplus arguments and expects exit code 2 with the
 * matching message, then checks that no folder named after an option was created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/ToolProcess.h"

namespace {

// Regression: `racer-sprites --look` with no folder drew the whole set into ./--look.
TEST(RacerSpritesTest, AnOptionIsNeverTakenForAFolder) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--look", "racer-sprites: option --look needs one directory"},
        {"--look --sheet", "racer-sprites: option --look needs one directory"},
        {"--look a b", "racer-sprites: option --look needs one directory"},
        {"--sheet", "usage: racer-sprites OUTDIR"},
        {"", "usage: racer-sprites OUTDIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const tools_test::ToolResult run = tools_test::RunTool("racer-sprites", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    // The paths are relative: the tool inherits this test's working directory, so a folder it made
    // from a bare option name would appear right here.
    EXPECT_FALSE(std::filesystem::exists("--look"));
    EXPECT_FALSE(std::filesystem::exists("--sheet"));
}

}  // namespace
