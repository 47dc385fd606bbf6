// Many autoplayed races in one process, one after the other, each through the whole game flow (start-up,
// menus, race, evaluation): every level in turn, played perfectly, then wrongly, then idle. Built with
// the address and leak sanitizers (`make soak`), a leak or a memory fault is reported; this program
// checks each race's outcome and that resident memory after the last race stays within 10 % of what
// it was after race 30 (printed after every 30th race).
//
//   racer_soak [RACES]   (default 300; RACER_SOAK_RACES in the environment does the same)

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/race/HeadlessRace.h"

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's runtime has it; GCC's headers do not declare it.
extern "C" void __sanitizer_purge_allocator();  // NOLINT(bugprone-reserved-identifier)
#endif

namespace {

constexpr int kDefaultRaces = 300;
constexpr int kLevels = 30;
constexpr int kBaselineRace = 30;
constexpr double kMaxGrowth = 0.10;

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kilobytes = 0;
            fields >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

// Resident memory once the allocator has handed back what it only keeps for reuse (the sanitizer's
// quarantine of freed blocks would otherwise grow with the races until it is full).
long SettledResidentKilobytes() {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_purge_allocator();
#endif
    return ResidentKilobytes();
}

int RaceCount(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : std::getenv("RACER_SOAK_RACES");
    if (!text) {
        return kDefaultRaces;
    }
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && count > 0 && count <= 100000 ? static_cast<int>(count) : -1;
}

app::race::Autoplay AutoplayOf(int race) {
    switch ((race / kLevels) % 3) {
        case 0:
            return app::race::Autoplay::Perfect;
        case 1:
            return app::race::Autoplay::Wrong;
        default:
            return app::race::Autoplay::Idle;
    }
}

// Perfect play wins every level; a wrong or idle player loses it, but for the first level's idle
// player, whose changes the guide asks for and the bot's taps on the guide make.
bool AsExpected(const app::race::RaceResult& result, int level, app::race::Autoplay autoplay) {
    const bool guided = level == 1 && autoplay == app::race::Autoplay::Idle;
    const bool wins = autoplay == app::race::Autoplay::Perfect || guided;
    return result.error.empty() && result.loggedErrors == 0 && result.finished && result.win == wins;
}

}  // namespace

int main(int argc, char** argv) {
    const int races = RaceCount(argc, argv);
    if (races < 0) {
        std::fprintf(stderr, "racer_soak: expected a race count from 1 to 100000\n");
        return 2;
    }
    long baseline = 0;
    int failures = 0;
    for (int race = 0; race < races; ++race) {
        app::race::RaceOptions options;
        options.level = race % kLevels + 1;
        options.autoplay = AutoplayOf(race);
        const app::race::RaceResult result = app::race::RunHeadlessRace(options);
        if (!AsExpected(result, options.level, options.autoplay)) {
            ++failures;
            std::fprintf(stderr, "racer_soak: race %d unexpected: %s\n", race + 1, result.ToJsonLine().c_str());
        }
        const int done = race + 1;
        if (done % kBaselineRace == 0 || done == races) {
            const long resident = SettledResidentKilobytes();
            std::printf("racer_soak: resident memory after race %d: %.1f MB\n", done,
                        static_cast<double>(resident) / 1024.0);
            std::fflush(stdout);
            if (done == kBaselineRace) {
                baseline = resident;
            } else if (baseline > 0 &&
                       static_cast<double>(resident) > static_cast<double>(baseline) * (1.0 + kMaxGrowth)) {
                std::fprintf(stderr, "racer_soak: resident memory grew by %.1f %% from race %d to race %d\n",
                             100.0 * static_cast<double>(resident - baseline) / static_cast<double>(baseline),
                             kBaselineRace, done);
                ++failures;
            }
        }
    }
    std::printf("racer_soak: %d races, %d unexpected\n", races, failures);
    return failures == 0 ? 0 : 1;
}
