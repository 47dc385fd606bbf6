#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/race/RaceMargin.h"
#include "app/race/RaceOptions.h"
#include "app/race/RaceResult.h"
#include "game/data/save/DataDirectoryLock.h"

namespace app::race {

class RaceAutopilot;
class RaceWatch;

// One headless race in this process, until the full game flow exists: the start scene's objects,
// the start-up steps a race needs (resources, save data, variant, entity groups, settings, tables,
// the common systems), the level setting and scene, the level build order without the forms
// (road, cars, both change systems with their first cars, the ready components, the camera rig), the race start
// (timer, race components for both sides, the racing node), then fixed frames until a car reaches
// the finish. The autopilot plays the player's side through the event bus only.
//
// Global state is reset when the race is made and again when it goes, so races run one after the
// other in one process and never see each other.
class HeadlessRace {
public:
    explicit HeadlessRace(RaceOptions options);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Start-up and level build, up to the start line; false (with the result's error) on failure.
    bool Load();
    // The race start, as the waiting node does it.
    void Start();
    // One frame; false once the race is over (a car at the finish, or the time limit).
    bool StepFrame();
    bool Over() const { return over; }
    const RaceResult& Result() const { return result; }

    // Load, Start, frames to the end.
    RaceResult Run();

private:
    void CreateStartScene();
    bool RunUntilComplete(bool (*done)(const HeadlessRace&), const char* what);
    void Finish();
    // Ends the race with the error of a system that has failed in every frame for a second.
    bool FailWhenStuck();
    void UnloadLevel();
    // Each side's speed as long as its car races: at the end, the speeds at the finish line.
    void RecordRacingSpeeds();
    void RecordPositions();

    RaceOptions options;
    RaceResult result;
    std::filesystem::path temporaryDataDir;  // removed with the race
    game::DataDirectoryLock dataDirectoryLock;
    RaceAutopilot* autopilot = nullptr;
    std::unique_ptr<RaceWatch> watch;
    RaceMargin margin;
    bool loaded = false;
    bool started = false;
    bool over = false;
};

// Runs one race with `options` (see HeadlessRace) and returns its result.
RaceResult RunHeadlessRace(const RaceOptions& options);

}  // namespace app::race
