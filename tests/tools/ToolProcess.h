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

}  // namespace tools_test
