// racer-content: checks all content without running a race.
//
//   racer-content check [--content DIR]    DIR holds Assets/Game (default: the engine's content root)
//
// Prints one line per problem, "ASSET: FIELD: what", and exits 1 when there is any.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "ContentCheck.h"
#include "engine/assets/AssetDatabase.h"
#include "tools/ToolOutput.h"

namespace {

// Also returned when the check throws; the output tells the two apart, as problems go to stdout
// and the exception's text to stderr.
constexpr int kProblems = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fputs("usage: racer-content check [--content DIR]\n", stderr);
    return kUsage;
}

// Returns the exit code instead of exiting, so that main can hand it to CheckedExit.
int Run(const std::vector<std::string_view>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs("usage: racer-content check [--content DIR]\n", stdout);
        return 0;
    }
    // The size test comes first so that args[0] and args[1] are read only when they exist. No
    // arguments, or two as in "check --content" without a directory, end in the usage text and
    // exit code 2.
    if ((args.size() != 1 && args.size() != 3) || args[0] != "check" || (args.size() == 3 && args[1] != "--content")) {
        return Usage();
    }
    const std::filesystem::path root =
        args.size() == 3 ? std::filesystem::path(args[2]) : engine::AssetDatabase::DefaultContentRoot();
    try {
        const std::vector<racer_content::Problem> problems = racer_content::CheckContent(root);
        for (const racer_content::Problem& problem : problems) {
            std::printf("%s\n", problem.Line().c_str());
        }
        // The total follows the problem lines on stdout, so the last line sums up the run either
        // way.
        if (!problems.empty()) {
            std::printf("racer-content: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                        root.c_str());
            return kProblems;
        }
        std::printf("racer-content: the content in %s is sound\n", root.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer-content: %s\n", e.what());
        return kProblems;
    }
}

}  // namespace

int main(int argc, char** argv) {
    tools::IgnoreClosedPipes();
    // Skips the program name. The views point into argv, which outlives Run, so the argument text
    // need not be copied.
    return tools::CheckedExit("racer-content", Run(std::vector<std::string_view>(argv + 1, argv + argc)));
}
