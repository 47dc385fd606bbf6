#include "tools/ToolProcess.h"

#include <sys/wait.h>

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

namespace {

ToolResult RunCommand(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolResult result;
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

}  // namespace tools_test
