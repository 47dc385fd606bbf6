// Start-up as a player sees it: milliseconds from the process's start (the kernel's clock of it,
// 10 ms steps) to the first frame in a 540 x 960 window whose home screen takes a tap to start the
// race (goal: 300 ms), with a save at level 5 (the first levels are guided races that skip the home
// screen), and from the first line of main() to it; also when the home screen first showed (under the
// black cover fading out, which takes no tap). One start-up per process: run it several times and take
// the median (scripts/perf_figures.py does).
//
// Without a display the window uses SDL's offscreen driver. `--headless`: no window and no pacing,
// the start-up's own work; `--trace`: each frame's end, cost and running node on standard error.

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/bot/FormButtons.h"
#include "app/session/GameSession.h"
#include "engine/core/Backends.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "game/core/Exceptions.h"
#include "game/flow/GameProcedure.h"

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

// One line per frame on standard error: when it ended, what it cost, what it drew and which node ran.
void TraceFrame(int frame, double endMs, Clock::duration cost) {
    const game::ProcedureNodeBase* node = game::GameProcedure::RunningNode();
    const engine::FrameStats& stats = engine::Graphics::lastFrameStats();
    std::fprintf(stderr, "frame %2d: %6.1f ms after main, %5.1f ms, %d cameras, %d draws, %s%s%s\n", frame, endMs,
                 std::chrono::duration<double, std::milli>(cost).count(), stats.cameras, stats.drawCalls,
                 engine::Graphics::screenCover() ? "covered, " : "",
                 node ? game::FullTypeName(typeid(*node)).c_str() : "no node",
                 app::bot::HomeOpen() ? ", home open" : "");
}

struct Options {
    bool trace = false;     // --trace: one line per frame on standard error
    bool headless = false;  // --headless: no window, frames as fast as they run (the start-up's own work)
};

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    int frames = 0;
    double shownMs = -1.0;  // the first frame with the home screen open (under the fading cover)
    double tapMs = 0.0;     // the first frame whose home screen takes a tap
};

// Frames from a new session to the first home screen that takes a tap; nullopt when none comes.
std::optional<Run> RunToHome(engine::PlatformBackend& platform, const Options& options, Clock::time_point mainStart) {
    app::session::SessionOptions session;
    session.raceLevel = 5;  // the save's level, in a temporary data directory
    app::session::GameSession game(session);
    if (options.trace) {
        std::fprintf(stderr, "session made: %.1f ms after main\n", MillisecondsSince(mainStart));
    }
    Run run;
    // The benchmark's own looks at the screen (a tap's place is searched with many ray casts) are no
    // part of the game's start-up: their time is taken off.
    Clock::duration ownTime{};
    while (game.Error().empty() && !game.Finished() && run.frames < 6000) {
        const auto frameStart = Clock::now();
        game.RunFrame(platform);
        ++run.frames;
        const auto frameEnd = Clock::now();
        const double gameMs = std::chrono::duration<double, std::milli>(frameEnd - mainStart - ownTime).count();
        if (options.trace) {
            TraceFrame(run.frames, gameMs, frameEnd - frameStart);
        }
        const bool open = app::bot::HomeOpen();
        if (open && run.shownMs < 0.0) {
            run.shownMs = gameMs;
        }
        const bool takesTap = open && app::bot::StartPoint();
        ownTime += Clock::now() - frameEnd;
        if (takesTap) {
            run.tapMs = gameMs;
            game.Stop();
            return run;
        }
    }
    std::fprintf(stderr, "startup_bench: no home screen (%s)\n", game.Error().c_str());
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = Clock::now();
    const double sinceProcessStart = NowSinceBoot() - ProcessStartSinceBoot();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else {
            std::fprintf(stderr, "usage: startup_bench [--trace] [--headless]\n");
            return 2;
        }
    }
    if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    std::unique_ptr<engine::PlatformBackend> platform;
    if (options.headless) {
        platform = std::make_unique<engine::HeadlessBackend>(1.0 / 60.0, false);
    } else {
        platform = std::make_unique<engine::SdlPlatform>(engine::WindowOptions{});
    }
    if (options.trace) {
        std::fprintf(stderr, "%s: %.1f ms after main\n", options.headless ? "backend" : "window",
                     MillisecondsSince(mainStart));
    }
    const std::optional<Run> run = RunToHome(*platform, options, mainStart);
    platform.reset();
    if (!run) {
        return 1;
    }
    const double before = sinceProcessStart * 1000.0;
    std::printf(
        "startup_bench: first interactive home frame %.0f ms after the process started "
        "(%.0f ms after main, %d frames); home shown at %.0f ms\n",
        run->tapMs + before, run->tapMs, run->frames, run->shownMs + before);
    return 0;
}
