// racer-balance: races every level with the perfect autopilot at a sweep of reaction delays and
// reports how much each level forgives: a CSV of every race, one line per level with its longest
// winning delay, and a picture of both through gnuplot.
//
//   racer-balance [--out DIR] [--levels 1-30|3,7,9] [--from S] [--to S] [--step S] [--seed N]
//                 [--jobs N] [--floor S] [--racer PATH] [--content DIR] [--no-plot]

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "tools/ToolOutput.h"
#include "tools/racer-balance/BalanceReport.h"
#include "tools/racer-balance/RaceSweep.h"

namespace {

namespace fs = std::filesystem;

// Exit codes: 1 when a race, a file or the chart failed, 2 when the command line was refused.
constexpr int kFailure = 1;
constexpr int kUsage = 2;
// Upper limit on the delays of one sweep, each of which is raced on each chosen level.
constexpr std::size_t kMostDelays = 200;

// A type of its own lets RunMain answer a bad command line with the usage text and exit code 2,
// apart from failures during the work.
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

void PrintUsage(std::ostream& out) {
    out << "usage: racer-balance [--out DIR] [--levels 1-30|3,7,9] [--from S] [--to S] [--step S] [--seed N]\n"
           "                     [--jobs N] [--floor S] [--racer PATH] [--content DIR] [--no-plot]\n"
           "Races every level with the perfect autopilot at reaction delays FROM..TO (default 0.2..1.2 in steps\n"
           "of 0.1), JOBS races at once (default: one per processor), and writes DIR/balance.csv (every race),\n"
           "DIR/balance-levels.csv (each level's longest winning delay) and DIR/balance.png. Each option is\n"
           "given at most once.\n";
}

struct Options {
    fs::path out = "balance";
    std::string levels;  // empty: every designed level
    double from = 0.2;
    double to = 1.2;
    double step = 0.1;
    std::uint32_t seed = 1;
    int jobs = 0;  // 0: one per processor
    // In seconds. It only draws a line on the delay chart and does not affect the races or the
    // exit code; 0 draws none.
    double floor = 0.35;
    fs::path racer;
    std::string contentDir;
    bool plot = true;
};

// The whole text must be the number: "12x", an empty text and a value too large for T are all
// refused. Integers may still be negative here, so callers check their own range.
template <class T>
T Number(std::string_view option, std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw UsageError(fmt::format("option {} expects a number, got '{}'", option, text));
    }
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also reads "inf" and "nan", which would break the count of delays later on.
        if (!std::isfinite(value) || value < 0) {
            throw UsageError(fmt::format("option {} expects seconds of 0 or more, got '{}'", option, text));
        }
    }
    return value;
}

Options Parse(const std::vector<std::string>& args) {
    Options options;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the option itself, so messages still name it after value() has moved i
        // on.
        const std::string& arg = args[i];
        // As the game's own: the last of two values silently winning hid a mistyped sweep.
        if (arg.starts_with("--") && !given.insert(arg).second) {
            throw UsageError("option " + arg + " is given more than once");
        }
        // Moves i onto the value, so the loop does not go on to read it as an option. Call it once
        // per option, as each call consumes an argument.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError("option " + arg + " expects a value");
            }
            return args[++i];
        };
        if (arg == "--out") {
            options.out = value();
        } else if (arg == "--levels") {
            options.levels = value();
        } else if (arg == "--from") {
            options.from = Number<double>(arg, value());
        } else if (arg == "--to") {
            options.to = Number<double>(arg, value());
        } else if (arg == "--step") {
            options.step = Number<double>(arg, value());
        } else if (arg == "--seed") {
            options.seed = Number<std::uint32_t>(arg, value());
        } else if (arg == "--jobs") {
            options.jobs = Number<int>(arg, value());
            if (options.jobs < 1) {
                throw UsageError("option --jobs expects 1 or more");
            }
        } else if (arg == "--floor") {
            options.floor = Number<double>(arg, value());
        } else if (arg == "--racer") {
            options.racer = value();
        } else if (arg == "--content") {
            options.contentDir = value();
        } else if (arg == "--no-plot") {
            options.plot = false;
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // FROM, TO and STEP are compared only after the loop, because the options may come in any
    // order.
    if (options.to < options.from) {
        throw UsageError("--to must not be below --from");
    }
    // A step of 0 is fine when FROM equals TO: there is a single delay and Delays never divides by
    // the step.
    if (options.step <= 0 && options.to > options.from) {
        throw UsageError("--step must be above 0");
    }
    return options;
}

// Delays by index from FROM, so that steps do not add up rounding; each is raced as printed.
std::vector<balance::RaceJob> Delays(const Options& options) {
    const double span = options.to - options.from;
    // The defaults span 1.0 in steps of 0.1: 10 steps, so 11 delays with both ends. The 1e-6 saves
    // the last delay when rounding leaves the quotient just under a whole number, as 0.3 / 0.1
    // does.
    const std::size_t count = span > 0 ? static_cast<std::size_t>(std::floor(span / options.step + 1e-6)) + 1 : 1;
    if (count > kMostDelays) {
        throw UsageError(fmt::format("{} delays are too many (at most {})", count, kMostDelays));
    }
    std::vector<balance::RaceJob> delays;
    for (std::size_t i = 0; i < count; ++i) {
        balance::RaceJob job;
        // Rounded to thousandths of a second: 0.2 + 0.1 comes out as 0.30000000000000004 and
        // becomes 0.3, so delayText is short too.
        job.delay = std::round((options.from + static_cast<double>(i) * options.step) * 1000.0) / 1000.0;
        job.delayText = fmt::format("{}", job.delay);
        delays.push_back(job);
    }
    return delays;
}

// Reads maxLevel from the same content folder the races are given. A missing file, bad JSON, an
// absent key and a value below 1 all end in one error that names the file.
int DesignedLevels(const Options& options) {
    const fs::path root =
        options.contentDir.empty() ? engine::AssetDatabase::DefaultContentRoot() : fs::path(options.contentDir);
    const fs::path file = root / "Assets/Game/Setting/GameSetting.asset";
    std::ifstream in(file);
    try {
        const int levels = nlohmann::json::parse(in).at("maxLevel").get<int>();
        if (levels < 1) {
            throw std::runtime_error("maxLevel below 1");
        }
        return levels;
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the number of levels from " + file.string() + ": " + e.what());
    }
}

// "1-30", "3,7,9" or a mix: "1-3,10".
std::vector<int> Levels(const Options& options) {
    // Without a list, levels 1 to maxLevel are raced.
    if (options.levels.empty()) {
        std::vector<int> all(static_cast<std::size_t>(DesignedLevels(options)));
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i) + 1;
        }
        return all;
    }
    std::vector<int> levels;
    std::string_view rest = options.levels;
    // "1-3,10" is cut into "1-3", which adds 1, 2 and 3, and "10", which adds 10. The order given
    // is kept and repeated levels stay repeated. An empty part, as in "3,,7", is refused by
    // Number.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        // Without a comma the rest must become empty explicitly: npos + 1 wraps to 0 and would
        // start the same text again without end.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t dash = part.find('-');
        const int first = Number<int>("--levels", part.substr(0, dash));
        const int last = dash == std::string_view::npos ? first : Number<int>("--levels", part.substr(dash + 1));
        if (first < 1 || last < first) {
            throw UsageError(fmt::format("option --levels: bad range '{}'", part));
        }
        for (int level = first; level <= last; ++level) {
            levels.push_back(level);
        }
    }
    return levels;
}

// Follows the link to this executable, so the racer is found whatever the working directory is.
fs::path RacerBesideThisTool() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "racer";
}

void PrintLevels(const std::vector<balance::LevelBalance>& levels) {
    std::printf("level  longest winning delay  race s at the shortest delay\n");
    for (const balance::LevelBalance& level : levels) {
        std::printf("%5d  %-21s  %.1f\n", level.level,
                    (level.longestWin.value_or("none") + (level.winsAgainLater ? " (wins again later)" : "")).c_str(),
                    level.raceSecondsAtShortest);
    }
}

// Levels and Delays come first, so a bad list or too many delays is refused before a folder is
// made or a race started.
int Run(const Options& options) {
    const std::vector<int> levels = Levels(options);
    const std::vector<balance::RaceJob> delays = Delays(options);
    std::vector<balance::RaceJob> jobs;
    // Levels outside, delays inside: this is the block order Summarize and WriteMargins count on.
    // With 11 delays the second level starts at row 11.
    for (int level : levels) {
        for (balance::RaceJob job : delays) {
            job.level = level;
            jobs.push_back(job);
        }
    }

    balance::SweepOptions sweep;
    sweep.racer = options.racer.empty() ? RacerBesideThisTool() : options.racer;
    // Checked up front, so a wrong path gives one message instead of an error for each race.
    if (!fs::exists(sweep.racer)) {
        throw std::runtime_error("no racer executable at " + sweep.racer.string());
    }
    sweep.contentDir = options.contentDir;
    fs::create_directories(options.out);
    // The process id keeps the scratch folders of two runs into the same output folder apart.
    sweep.workDir = options.out / (".races-" + std::to_string(::getpid()));
    sweep.seed = options.seed;
    const std::size_t processors = balance::AllowedProcessors().size();
    // Each race is pinned to its own processor, so --jobs is capped at the processors allowed: 16
    // asked for on 8 gives 8. The default of 0 takes them all.
    sweep.jobs = static_cast<int>(std::min<std::size_t>(options.jobs > 0 ? options.jobs : processors, processors));

    balance::SweepCost cost;
    const std::vector<balance::RaceRow> rows = balance::RunSweep(jobs, sweep, cost);
    // A race with an error is reported and counted, but the report is still written from the rest;
    // the count turns the exit code into 1 at the end.
    int failed = 0;
    for (const balance::RaceRow& row : rows) {
        if (!row.error.empty()) {
            std::fprintf(stderr, "racer-balance: level %d at %s s: %s\n", row.job.level, row.job.delayText.c_str(),
                         row.error.c_str());
            ++failed;
        }
    }

    const balance::ReportFiles files = balance::FilesIn(options.out);
    const std::vector<balance::LevelBalance> summary = balance::Summarize(rows, delays.size());
    balance::WriteRaces(files.races, rows);
    balance::WriteLevels(files.levels, summary);
    // The CSV files are finished before Plot, whose script reads two of them.
    balance::WriteMargins(files.margins, rows, delays.size());
    PrintLevels(summary);
    std::printf("%zu races, %d at once, in %.1f s (%.1f s of processor time)\n", rows.size(), sweep.jobs,
                cost.wallSeconds, cost.cpuSeconds);
    std::printf("races:  %s\nlevels: %s\n", files.races.string().c_str(), files.levels.string().c_str());

    bool plotted = true;
    if (options.plot) {
        balance::PlotOptions plot;
        plot.caption = fmt::format("Perfect autopilot, seed {}, reaction delays {} to {} s", options.seed,
                                   delays.front().delayText, delays.back().delayText);
        // Leaves one step of room above the longest delay: 1.2 gives a top of 1.3. A single delay
        // has no step to measure, so 0.1 is used.
        plot.topDelay = delays.back().delay + (delays.size() > 1 ? delays[1].delay - delays[0].delay : 0.1);
        plot.floor = options.floor;
        // --levels may list levels in any order, so the last one need not be the highest.
        plot.lastLevel = *std::max_element(levels.begin(), levels.end());
        std::string error;
        plotted = balance::Plot(options.out, plot, error);
        if (plotted) {
            std::printf("chart:  %s\n", files.picture.string().c_str());
        } else {
            std::fprintf(stderr, "racer-balance: %s\n", error.c_str());
        }
    }
    // A race the autopilot loses is a result, not a failure; only races with an error or a failed
    // chart give 1. Leaving the chart out with --no-plot counts as success.
    return failed == 0 && plotted ? 0 : kFailure;
}

int RunMain(const std::vector<std::string>& args) {
    // --help is looked for before parsing, so it works even beside options that would be refused.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        PrintUsage(std::cout);
        return 0;
    }
    try {
        // UsageError is itself a std::exception, so its handler has to stand before the general
        // one.
        return Run(Parse(args));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "racer-balance: %s\n", e.what());
        PrintUsage(std::cerr);
        return kUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "racer-balance: %s\n", e.what());
        return kFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the first output, as a closed pipe would otherwise kill the process.
    // CheckedExit goes last, once RunMain has printed everything, and can turn a 0 into 1.
    tools::IgnoreClosedPipes();
    return tools::CheckedExit("racer-balance", RunMain(std::vector<std::string>(argv + 1, argv + argc)));
}
