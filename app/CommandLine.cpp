/*
 * Turns the program's arguments into a CommandLine, or throws std::invalid_argument with a message
 * that names the option at fault. Parse walks the arguments once, checks values as it reads them
 * and sends numbers through ParseNumber. It also records the names of the options given, because a
 * default such as frames = 0 cannot tell an option left out from one given with that value.
 * CheckModes runs last on that record, since a combination can only be judged once the whole line
 * is read, in whatever order the options came.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "app/race/RaceOptions.h"

namespace app {
namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// '12a' leaves end short of the text's end and is refused. It skips no blanks and takes no leading
// plus, and for an unsigned T no minus, so '-1' for --seed is an error here rather than a wrapped
// value.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number leaves value untouched and end behind its last digit. The test of end
    // keeps this message for texts that are nothing but a number: '99999999999' for an int is out
    // of range, while '99999999999z' goes on to the next check.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
        // Floating-point bounds in six digits, not the 39 of the plain number.
        constexpr const char* bounds = std::is_floating_point_v<T> ? "{:.6g} to {:.6g}" : "{} to {}";
        throw std::invalid_argument(
            "option " + option + " is out of range: '" + text + "' is not within " +
            fmt::format(fmt::runtime(bounds), std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()));
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("option " + option + " expects a number, got '" + text + "'");
    }
    return value;
}

// Options that only mean something in one mode are refused in the other, rather than ignored.
void CheckModes(const CommandLine& options, const std::set<std::string>& given) {
    for (const char* windowOnly : {"--window", "--screenshot", "--at"}) {
        if (options.headless && given.contains(windowOnly)) {
            throw std::invalid_argument(std::string("option ") + windowOnly + " does nothing with --headless");
        }
    }
    if (given.contains("--screenshot") != given.contains("--at")) {
        throw std::invalid_argument(given.contains("--at") ? "option --at only works with --screenshot"
                                                           : "option --screenshot needs --at");
    }
    // A headless race counts as bot-played without --autoplay, as SessionOptionsFrom picks the
    // perfect bot for it. So '--race 3 --headless --reaction 0.2' passes and the same line without
    // --headless does not.
    if (given.contains("--reaction") && options.autoplay.empty() && !(options.race && options.headless)) {
        throw std::invalid_argument("option --reaction only works when the bot plays (--autoplay)");
    }
    // A windowed game writes no report.
    if (!options.headless && given.contains("--report")) {
        throw std::invalid_argument("option --report only works with --headless");
    }
    // --frames and --console without --headless are not refused in this function: whether a window
    // opens depends on the display, which RunGame finds out.
    for (const char* notInRace : {"--frames", "--console", "--levels"}) {
        if (options.race && given.contains(notInRace)) {
            throw std::invalid_argument(std::string("option ") + notInRace + " does nothing with --race");
        }
    }
}

}  // namespace

// The default of --reaction is read from a fresh RaceOptions, so the text follows a change of that
// default; the other defaults are written out and must be changed by hand.
std::string CommandLine::HelpText() {
    return "usage: racer [options]\n"
           "  --help              show this text and exit\n"
           "  --headless          run without a window in fixed frames of 1/60 s: a --race as fast as it can,\n"
           "                      else at the pace of real time\n"
           "  --frames N          stop after N frames (0: run until the game quits); not in a window\n"
           "  --seed S            fix the random seed\n"
           "  --data-dir DIR      persistent data directory (save file, analytics, logs)\n"
           "  --content DIR       content root holding Assets/Game (default: beside the executable or the source "
           "tree)\n"
           "  --editor            development mode: plain-text save file, editor resource mode\n"
           "  --log FILE          also write the log to FILE\n"
           "  --console ACTION    run a debug-console action after start-up, then quit; not in a window\n"
           "  --race LEVEL        one race of content level LEVEL through the game (in a temporary data directory\n"
           "                      unless --data-dir is given), printing its result; headless the bot plays it\n"
           "  --levels N          stop after N races (default: play until the game quits)\n"
           "  --window WxH        the window's size (default 540x960)\n"
           "  --screenshot FILE   with --at: write a PNG of the race frame at SECONDS, then exit\n"
           "  --at SECONDS        race time of the screenshot\n"
           "  --autoplay MODE     the bot plays through the buttons: perfect, wrong or idle\n"
           "  --reaction SECONDS  how long the autopilot takes to change after entering a segment (default " +
           fmt::format("{}", race::RaceOptions{}.reactionSeconds) +
           ")\n"
           "  --report FILE       append one JSON line per race to FILE\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine options;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the element and not to the index, so it still names the option after value()
        // has moved i on.
        const std::string& arg = args[i];
        // The last of two would win in silence; say so instead.
        if (arg.starts_with("--") && !given.insert(arg).second) {
            throw std::invalid_argument("option " + arg + " is given more than once");
        }
        // Takes the next argument as the option's value and moves i onto it, so the loop's own
        // step then goes past it. Call it once per option: a second call would take the following
        // argument too.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument("option " + arg + " expects a value");
            }
            // Empty strings in CommandLine mean that an option was not given, so an empty value
            // would be dropped in silence.
            if (args[i + 1].empty()) {
                throw std::invalid_argument("option " + arg + " expects a value, got an empty one");
            }
            return args[++i];
        };
        // Only sets the flag: the remaining arguments are still checked, and a bad one throws even
        // with --help.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--editor") {
            options.editor = true;
        } else if (arg == "--frames") {
            options.frames = ParseNumber<int64_t>(arg, value());
            if (options.frames < 0) {
                throw std::invalid_argument("option --frames expects a count of 0 or more");
            }
        } else if (arg == "--seed") {
            options.seed = ParseNumber<uint32_t>(arg, value());
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--content") {
            options.contentDir = value();
        } else if (arg == "--log") {
            options.logFile = value();
        } else if (arg == "--console") {
            options.consoleAction = value();
        } else if (arg == "--race") {
            options.race = ParseNumber<int>(arg, value());
            if (*options.race < 1) {
                throw std::invalid_argument("option --race expects a level of 1 or more");
            }
        } else if (arg == "--levels") {
            options.levels = ParseNumber<int>(arg, value());
            if (options.levels < 1) {
                throw std::invalid_argument("option --levels expects a count of 1 or more");
            }
        } else if (arg == "--autoplay") {
            options.autoplay = value();
            // Kept as text after the check; SessionOptionsFrom parses it again and relies on the
            // name being known.
            if (!race::ParseAutoplay(options.autoplay)) {
                throw std::invalid_argument("option --autoplay expects perfect, wrong or idle, got '" +
                                            options.autoplay + "'");
            }
        } else if (arg == "--reaction") {
            const std::string& text = value();
            const float seconds = ParseNumber<float>(arg, text);
            // from_chars also reads 'inf' and 'nan'. A nan would slip past the comparison with 0,
            // which is false for it, so isfinite has to catch it.
            if (!std::isfinite(seconds) || seconds < 0.0f) {
                throw std::invalid_argument("option --reaction expects seconds of 0 or more, got '" + text + "'");
            }
            options.reactionSeconds = seconds;
        } else if (arg == "--report") {
            options.reportFile = value();
        } else if (arg == "--window") {
            const std::string& text = value();
            // Splits at the first x: '540x960' gives '540' and '960'. In '540x960x2' the second
            // part is '960x2', which ParseNumber refuses, as it does the empty side of 'x960'.
            const std::size_t x = text.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("option --window expects WIDTHxHEIGHT, got '" + text + "'");
            }
            options.windowWidth = ParseNumber<int>(arg, text.substr(0, x));
            options.windowHeight = ParseNumber<int>(arg, text.substr(x + 1));
            if (options.windowWidth < 64 || options.windowHeight < 64 || options.windowWidth > 8192 ||
                options.windowHeight > 8192) {
                throw std::invalid_argument("option --window expects a size from 64x64 to 8192x8192, got '" + text +
                                            "'");
            }
        } else if (arg == "--screenshot") {
            options.screenshotFile = value();
        } else if (arg == "--at") {
            const std::string& text = value();
            options.screenshotAt = ParseNumber<double>(arg, text);
            if (!std::isfinite(options.screenshotAt) || options.screenshotAt < 0.0 || options.screenshotAt > 3600.0) {
                throw std::invalid_argument("option --at expects seconds from 0 to 3600, got '" + text + "'");
            }
        } else {
            throw std::invalid_argument("unknown option '" + arg + "' (see racer --help)");
        }
    }
    CheckModes(options, given);
    return options;
}

}  // namespace app
