#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/race/RaceMargin.h"
#include "app/race/RaceResult.h"
#include "engine/core/MainLoop.h"

namespace game {
class CarEntity;
class OnCarReachFinishLineEventArgs;
class OnPlayerClickChangeCarEventArgs;
}  // namespace game

namespace app::session {

// Watches the game's flow from the outside, frame after frame, and writes down each race it runs:
// the level, who reached the finish first and when, the player's vehicle-change requests (the HUD's
// or the keys'), the perfect ones, the speeds and the margin at the line. A race counts as done once
// its evaluation is over (the result dismissed and the level unloading), so what the evaluation
// writes (coins, the next level) is in the save by then.
class RaceRecorder {
public:
    using RaceDone = std::function<void(const race::RaceResult&)>;

    RaceRecorder(std::string autoplay, unsigned seed, float maxRaceSeconds, RaceDone onRaceDone);
    ~RaceRecorder();
    RaceRecorder(const RaceRecorder&) = delete;
    RaceRecorder& operator=(const RaceRecorder&) = delete;

    bool Racing() const { return racing; }
    // A car reached the finish in the race being recorded (or it was given up).
    bool Over() const { return over; }
    // The race being recorded (or the last one).
    const race::RaceResult& Current() const { return current; }
    // Seconds since the race being recorded started (every frame after the start counts).
    double SecondsSinceStart() const { return sinceStart; }
    int RacesDone() const { return racesDone; }

private:
    // At the end of every frame.
    void AfterFrame();
    void Begin();
    void Record();
    void End();
    void Subscribe();
    void Unsubscribe();
    void OnCarReachFinishLine(void* sender, game::OnCarReachFinishLineEventArgs& e);
    void OnPlayerClickChangeCar(void* sender, game::OnPlayerClickChangeCarEventArgs& e);

    std::string autoplay;
    unsigned seed;
    float maxRaceSeconds;
    RaceDone onRaceDone;
    engine::MainLoop::HookId hook;

    race::RaceResult current;
    race::RaceMargin margin;
    std::vector<game::CarEntity*> finished;
    bool racing = false;      // the race node runs
    bool over = false;        // a car finished (or the race was given up)
    bool evaluating = false;  // after the race node, until the level unloads
    bool subscribed = false;
    double sinceStart = 0.0;
    int racesDone = 0;
};

}  // namespace app::session
