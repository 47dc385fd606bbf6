#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"

namespace {

// Output that never reached its reader (a closed pipe, a full disk) fails the run.
int CheckedExit(int code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "racer: cannot write to standard output\n");
        return code == 0 ? 1 : code;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe on standard output (`racer ... | head -1`) is a failed write, not a kill
    // before the final save.
    std::signal(SIGPIPE, SIG_IGN);
    app::CommandLine options;
    try {
        options = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::HelpText().c_str(), stdout);
        return CheckedExit(0);
    }
    try {
        return CheckedExit(app::RunGame(options));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer: %s\n", e.what());
        return CheckedExit(1);
    }
}
