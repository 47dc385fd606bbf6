// Start-up as a player sees it: milliseconds from the process's start (the kernel's clock of it,
// 10 ms steps) to the first frame in a 540 x 960 window whose home screen takes a tap to start the
// race (goal: 300 ms), with a save at level 5 (the first levels are guided races that skip the home screen),
// and from the first line of main() to it. One start-up per
// process: run it several times and take the median (scripts/perf_figures.sh does).
//
// Without a display the window uses SDL's offscreen driver.

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/bot/FormButtons.h"
#include "app/session/GameSession.h"
#include "engine/platform/SdlPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since boot at which this process started (field 22 of /proc/self/stat, in clock ticks).
double ProcessStartSinceBoot() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields after it start past its closing parenthesis.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    fields >> ticks;
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double NowSinceBoot() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
    const auto mainStart = Clock::now();
    const double sinceProcessStart = NowSinceBoot() - ProcessStartSinceBoot();
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    int frames = 0;
    double mainMs = 0.0;
    {
        engine::WindowOptions window;
        auto platform = std::make_unique<engine::SdlPlatform>(window);
        app::session::SessionOptions options;
        options.raceLevel = 5;  // the save's level, in a temporary data directory
        app::session::GameSession game(options);
        while (game.Error().empty() && !game.Finished() && frames < 6000) {
            game.RunFrame(*platform);
            ++frames;
            if (app::bot::HomeOpen() && app::bot::StartPoint()) {
                break;
            }
        }
        mainMs = std::chrono::duration<double, std::milli>(Clock::now() - mainStart).count();
        if (!game.Error().empty() || frames >= 6000) {
            std::fprintf(stderr, "startup_bench: no home screen (%s)\n", game.Error().c_str());
            return 1;
        }
        game.Stop();
    }
    std::printf(
        "startup_bench: first interactive home frame %.0f ms after the process started "
        "(%.0f ms after main, %d frames)\n",
        mainMs + sinceProcessStart * 1000.0, mainMs, frames);
    return 0;
}
