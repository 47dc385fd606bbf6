#pragma once

#include <filesystem>
#include <string>

namespace tools_test {

struct ToolResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr
};

// The tools are built beside the test program.
std::filesystem::path ToolPath(const std::string& tool);

// Runs `tool` with `arguments` (shell words, quoted by the caller) and collects what it printed.
ToolResult RunTool(const std::string& tool, const std::string& arguments);
// The same, killed after `seconds` (exit code 124): a tool that hangs fails its case, not the suite.
ToolResult RunToolFor(int seconds, const std::string& tool, const std::string& arguments);

// Where a tool's standard output goes.
enum class Output {
    Collected,   // with its error output, as RunTool does
    FullDisk,    // /dev/full: every write fails
    ClosedPipe,  // a pipe whose reader is gone before the tool starts
};
// Runs `tool` with its standard output sent to `output` (else only its error output is collected) and, with
// `fileBlocks` of 0 or more, no file it writes growing past that many blocks of 512 bytes, as on a full disk.
ToolResult RunToolWithOutput(Output output, const std::string& tool, const std::string& arguments, int fileBlocks = -1);

}  // namespace tools_test
