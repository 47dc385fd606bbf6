/*
 * Maps the parsed options onto a game session and runs its loop until there is an exit status to
 * return. RunGame picks the loop: the windowed one, or RunHeadless, which drives a GameSession
 * with a HeadlessBackend and lets RaceReports print finished races after every frame.
 * SessionOptionsFrom serves both loops.
 */
#include "app/GameHost.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/RaceReports.h"
#include "app/WindowedGame.h"
#include "app/race/RaceOptions.h"
#include "app/race/RaceResult.h"
#include "app/session/RaceRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/Backends.h"
#include "engine/core/QuitSignals.h"

namespace app {
namespace {

int RunHeadless(const CommandLine& options) {
    const bool oneRace = options.race.has_value();
    session::GameSession game(SessionOptionsFrom(options));
    const std::unique_ptr<engine::HeadlessBackend> backend = MakeHeadlessBackend(options);
    RaceReports reports(options.reportFile);
    bool reportsWritten = true;
    if (!oneRace) {
        std::printf("racer %s started (headless)\n", engine::Application::version().c_str());
        std::fflush(stdout);
    }
    // A termination signal quits as the game's own quit does, so the last progress is saved.
    engine::QuitSignals::Install();
    // A limit of 0 switches the count off. At 1/60 s a frame, --frames 600 stops after 10 s of
    // game time.
    while (!game.Finished() && (options.frames == 0 || game.Frames() < options.frames)) {
        game.RunFrame(*backend);
        // Write stands before && so that it still runs after an earlier failure; the other way
        // round, one failed append would stop later races from being printed in this loop.
        reportsWritten = reports.Write(game) && reportsWritten;
    }
    game.Stop();
    engine::QuitSignals::Uninstall();
    reportsWritten = reports.Write(game) && reportsWritten;
    reports.WriteUnfinished(game, options);
    if (!oneRace) {
        std::printf("racer stopped after %lld frames\n", static_cast<long long>(game.Frames()));
    }
    // An error of the game outranks a failed console action, which outranks a report that could
    // not be written: status 1, then 2, then 1 again.
    if (!game.Error().empty()) {
        std::fprintf(stderr, "racer: %s\n", game.Error().c_str());
        return 1;
    }
    if (game.ConsoleActionFailed()) {
        return 2;
    }
    return reportsWritten ? 0 : 1;
}

}  // namespace

std::unique_ptr<engine::HeadlessBackend> MakeHeadlessBackend(const CommandLine& options) {
    const bool bot = !options.autoplay.empty() || options.race.has_value();
    return std::make_unique<engine::HeadlessBackend>(1.0 / 60.0, !bot);
}

session::SessionOptions SessionOptionsFrom(const CommandLine& options) {
    session::SessionOptions session;
    session.contentDir = options.contentDir;
    session.dataDir = options.dataDir;
    session.logFile = options.logFile;
    session.editor = options.editor;
    session.seed = options.seed;
    if (!options.autoplay.empty()) {
        session.autoplay = race::ParseAutoplay(options.autoplay);
    } else if (options.race && options.headless) {
        session.autoplay = race::Autoplay::Perfect;  // a headless race needs a player
    }
    // Left alone when not given, so the session keeps its own default.
    if (options.reactionSeconds) {
        session.reactionSeconds = *options.reactionSeconds;
    }
    session.raceLevel = options.race;
    session.levels = options.levels;
    session.consoleAction = options.consoleAction;
    return session;
}

int RunGame(const CommandLine& options) {
    // A picture takes the windowed path even where no display is found.
    if (!options.headless && (CanOpenWindow() || !options.screenshotFile.empty())) {
        // Only known here, where a window can open: the options of the game's own loop mean nothing in it.
        for (const auto& [option, given] :
             {std::pair{"--frames", options.frames != 0}, std::pair{"--console", !options.consoleAction.empty()}}) {
            // The values are tested, not the names given, so --frames 0 passes: it asks for no
            // limit, which is how a window runs anyway.
            if (given) {
                std::fprintf(stderr, "racer: option %s does nothing in a window (add --headless)\n", option);
                return 2;
            }
        }
        return RunWindowedGame(options);
    }
    return RunHeadless(options);
}

}  // namespace app
