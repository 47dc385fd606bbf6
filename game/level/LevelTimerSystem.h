#pragma once

#include "game/core/SystemBase.h"

namespace game {

// The race clock: from race start until the first car finishes, counts game time (scaled) and real
// time (unscaled) apart. Created at race start, removed with the level.
class LevelTimerSystem final : public SystemOf<LevelTimerSystem> {
public:
    // Running, both counters at 0.
    void StartWatch();
    // Stops and hands out both counters (seconds).
    void StopWatch(float& elapseSeconds, float& realElapseSeconds);

    float RacingSeconds() const { return racingSeconds; }
    float RealRacingSeconds() const { return realRacingSeconds; }
    bool TimerRunning() const { return timerRunning; }

protected:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float racingSeconds = 0.0f;
    float realRacingSeconds = 0.0f;
    bool timerRunning = false;
};

}  // namespace game
