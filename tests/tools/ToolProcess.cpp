/*
 * Runs the built tools through the shell and hands back their exit code and text. The public
 * functions only build a command line; RunCommand starts it, reads it to the end and decodes its
 * status. A result that could not be obtained keeps the exit code -1, which no tool that exits
 * normally returns.
 */
#include "tools/ToolProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace tools_test {

std::filesystem::path ToolPath(const std::string& tool) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / tool;
}

namespace {

ToolResult RunCommand(const std::string& command);

}  // namespace

ToolResult RunTool(const std::string& tool, const std::string& arguments) {
    return RunCommand("'" + ToolPath(tool).string() + "' " + arguments + " 2>&1");
}

ToolResult RunToolFor(int seconds, const std::string& tool, const std::string& arguments) {
    return RunCommand("timeout -k 2 " + std::to_string(seconds) + " '" + ToolPath(tool).string() + "' " + arguments +
                      " 2>&1");
}

ToolResult RunToolWithOutput(Output output, const std::string& tool, const std::string& arguments, int fileBlocks) {
    // The limit's signal ignored, so a write past it fails as one on a full disk does.
    const std::string limit = fileBlocks < 0 ? "" : "trap '' XFSZ; ulimit -f " + std::to_string(fileBlocks) + "; ";
    // The order of redirections matters: 2>&1 first ties the error output to the collecting pipe,
    // so a later >/dev/full moves standard output alone and the error message can still be read.
    const std::string run = limit + "'" + ToolPath(tool).string() + "' " + arguments + " 2>&1";
    if (output == Output::Collected) {
        return RunCommand(run);
    }
    if (output == Output::FullDisk) {
        return RunCommand(run + " >/dev/full");
    }
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        return {};
    }
    ::close(ends[0]);
    ToolResult result;
    if (ends[1] <= 9) {  // the shell redirects only single-digit descriptors
        result = RunCommand(run + " >&" + std::to_string(ends[1]));
    } else {
        result.out = "no descriptor below 10 was free for the pipe";
    }
    ::close(ends[1]);
    return result;
}

namespace {

ToolResult RunCommand(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolResult result;
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    // Reading until the end comes before pclose, as a tool with more output than the pipe holds
    // would otherwise wait for a reader.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

}  // namespace tools_test
