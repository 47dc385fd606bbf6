/*
 * Drives a game session frame by frame through load, race and evaluation, and reads the recorder
 * to know which phase it is in. Load has to succeed before the race is stepped; a session error
 * ends the current phase and shows up in the result. Run does the whole sequence, while other
 * callers can step it themselves.
 */
#include "app/race/HeadlessRace.h"

#include <utility>

#include "app/session/GameSession.h"
#include "app/session/RaceRecorder.h"

namespace app::race {

// The backend reads the frame time from the member, not from the moved-from parameter; that relies
// on options being declared before backend.
HeadlessRace::HeadlessRace(RaceOptions raceOptions)
    : options(std::move(raceOptions)), backend(options.frameSeconds, false) {
    session::SessionOptions session;
    session.contentDir = options.contentDir;
    session.dataDir = options.dataDir;
    session.logFile = options.logFile;
    session.editor = options.editor;
    session.seed = options.seed;
    session.autoplay = options.autoplay;
    session.reactionSeconds = options.reactionSeconds;
    session.raceLevel = options.level;
    session.maxRaceSeconds = options.maxRaceSeconds;
    session.maxLoadFrames = options.maxLoadFrames;
    game = std::make_unique<session::GameSession>(std::move(session));
}

// Defined here, where GameSession can be a complete type, as the unique_ptr needs to delete it.
HeadlessRace::~HeadlessRace() = default;

bool HeadlessRace::Fail() {
    over = true;
    return false;
}

bool HeadlessRace::Load() {
    while (game->Error().empty() && !game->Finished() && !game->Recorder().Racing()) {
        game->RunFrame(backend);
    }
    return game->Error().empty() && game->Recorder().Racing() ? true : Fail();
}

bool HeadlessRace::StepFrame() {
    if (over) {
        return false;
    }
    game->RunFrame(backend);
    if (!game->Error().empty() || game->Recorder().Over() || !game->Recorder().Racing()) {
        over = true;
    }
    return !over;
}

void HeadlessRace::Evaluate() {
    while (game->Error().empty() && !game->Finished()) {
        game->RunFrame(backend);
    }
}

RaceResult HeadlessRace::Result() const {
    // The last entry of the session's races is preferred; while there is none, the recorder's
    // current state is returned, so a failed load has a result too.
    RaceResult result = game->Races().empty() ? game->Recorder().Current() : game->Races().back();
    result.level = options.level;
    result.autoplay = std::string(AutoplayName(options.autoplay));
    result.seed = options.seed;
    if (result.winner.empty()) {
        result.winner = "None";
    }
    if (!game->Error().empty()) {
        result.error = game->Error();
    }
    result.loggedErrors = game->LoggedErrors();
    result.firstLoggedError = game->FirstLoggedError();
    return result;
}

RaceResult HeadlessRace::Run() {
    if (Load()) {
        while (StepFrame()) {
        }
        Evaluate();
    }
    return Result();
}

RaceResult RunHeadlessRace(const RaceOptions& options) {
    HeadlessRace race(options);
    return race.Run();
}

}  // namespace app::race
