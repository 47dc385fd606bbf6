/*
 * Arms a countdown on TryLoad and fires the load function once when Update has run it out;
 * reported failures lengthen the next wait and a success resets it.
 */
#include "game/services/advertising/AdLoader.h"

#include <algorithm>
#include <cmath>

namespace game {

AdLoader::AdLoader(std::function<void(std::int32_t)> loadFunction) : loadFunction(std::move(loadFunction)) {}

float AdLoader::LoadDelay(std::int32_t retryTimes) {
    // The exponent is capped before the power: a long outage would overflow it otherwise.
    const std::int32_t exponent = std::clamp(retryTimes, 0, 5) + 1;
    // 0 failures give 2^1 = 2 s, 3 give 2^4 = 16 s, and 5 or more stay at 2^6 = 64 s.
    return std::min(std::ldexp(1.0f, exponent), MaxLoadDelaySeconds);
}

void AdLoader::TryLoad() {
    nextLoadCountDown = LoadDelay(retryTimes);
    needToLoad = true;
}

void AdLoader::Update(float deltaTime) {
    if (nextLoadCountDown > 0.0f) {
        nextLoadCountDown -= deltaTime;
    }
    if (nextLoadCountDown <= 0.0f && needToLoad) {
        nextLoadCountDown = 0.0f;
        // Cleared before the call, so a TryLoad made inside loadFunction stays armed.
        needToLoad = false;
        if (loadFunction) {
            loadFunction(retryTimes);
        }
    }
}

void AdLoader::OnLoadSuccess() {
    nextLoadCountDown = 0.0f;
    retryTimes = 0;
}

void AdLoader::OnLoadFailure() {
    // Only counts: the next attempt needs a TryLoad after this, which then reads the raised count.
    ++retryTimes;
}

}  // namespace game
