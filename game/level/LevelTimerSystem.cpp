/*
 * Both sums grow only while the running flag is set, so after a stop the totals stay readable
 * until the next start zeroes them.
 */
#include "game/level/LevelTimerSystem.h"

namespace game {

void LevelTimerSystem::StartWatch() {
    timerRunning = true;
    racingSeconds = 0.0f;
    realRacingSeconds = 0.0f;
}

void LevelTimerSystem::StopWatch(float& elapseSeconds, float& realElapseSeconds) {
    timerRunning = false;
    elapseSeconds = racingSeconds;
    realElapseSeconds = realRacingSeconds;
}

void LevelTimerSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (timerRunning) {
        racingSeconds += elapseSeconds;
        realRacingSeconds += realElapseSeconds;
    }
}

}  // namespace game
