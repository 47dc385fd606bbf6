/*
 * Turns the command line into a run and the run's outcome into the exit code: 2 for arguments that
 * do not parse, 0 after the help text, 1 for an escaped exception, otherwise RunGame's own answer.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHost.h"

int main(int argc, char** argv) {
    app::CommandLine options;
    try {
        options = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(app::CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    try {
        return app::RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer: %s\n", e.what());
        return 1;
    }
}
