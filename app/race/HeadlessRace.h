#pragma once

#include <memory>

#include "app/race/RaceOptions.h"
#include "app/race/RaceResult.h"
#include "engine/core/Backends.h"

namespace app::session {
class GameSession;
}

namespace app::race {

// One race of a content level through the game's own flow, headless, in fixed frames as fast as
// the machine runs them: the start-up, the level load, the home screen and the vehicle choice where
// the level has them, the race, and its evaluation (the result screen dismissed, the save written).
// The bot plays the player's side through the real buttons.
//
// Global state is reset when the race is made and again when it goes, so races run one after the
// other in one process and never see each other.
class HeadlessRace {
public:
    explicit HeadlessRace(RaceOptions options);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Start-up, level load and the menus, up to the race's first frame; false (with the result's
    // error) on failure.
    bool Load();
    // The flow starts the race itself once the menus are passed: kept for callers that time the
    // race apart from its load.
    void Start() {}
    // One race frame; false once a car reached the finish (or the race cannot go on).
    bool StepFrame();
    // The frames after the finish until the evaluation is over.
    void Evaluate();
    bool Over() const { return over; }
    RaceResult Result() const;

    // Load, the race's frames, the evaluation.
    RaceResult Run();

private:
    bool Fail();

    RaceOptions options;
    std::unique_ptr<session::GameSession> game;
    engine::HeadlessBackend backend;
    bool over = false;
};

// Runs one race with `options` (see HeadlessRace) and returns its result.
RaceResult RunHeadlessRace(const RaceOptions& options);

}  // namespace app::race
