#pragma once

// What every tool does with its standard output: a closed pipe (`racer-tables dump F | head -1`) is a
// failed write the tool finishes past and reports, not a kill halfway through the files it writes;
// output that never reached its reader (that pipe, a full disk) fails the run.

#include <csignal>
#include <cstdio>
#include <iostream>

namespace tools {

inline void IgnoreClosedPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

// The exit code once everything is printed: `code`, or 1 in place of a success whose output was lost.
inline int CheckedExit(const char* tool, int code) {
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", tool);
        return code == 0 ? 1 : code;
    }
    return code;
}

}  // namespace tools
