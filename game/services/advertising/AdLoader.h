#pragma once

#include <cstdint>
#include <functional>

namespace game {

// Retries an advertisement load with a doubling wait: the first attempt 2 s after TryLoad, and
// after n failures 2^(n+1) s, but never more than MaxLoadDelaySeconds, so a network that stays
// down for a while is still asked about once a minute. A success starts again from 2 s.
class AdLoader {
public:
    static constexpr float MaxLoadDelaySeconds = 64.0f;

    // `loadFunction` gets the number of failures so far.
    explicit AdLoader(std::function<void(std::int32_t)> loadFunction);

    void TryLoad();
    // Counts the wait down; when it has run out and a load is wanted, starts the load.
    void Update(float deltaTime);
    void OnLoadSuccess();
    void OnLoadFailure();

    // The wait before the next attempt for `retryTimes` failures.
    static float LoadDelay(std::int32_t retryTimes);

    float NextLoadCountDown() const { return nextLoadCountDown; }
    std::int32_t RetryTimes() const { return retryTimes; }
    bool NeedToLoad() const { return needToLoad; }

private:
    std::function<void(std::int32_t)> loadFunction;
    float nextLoadCountDown = 0.0f;  // seconds
    std::int32_t retryTimes = 0;
    bool needToLoad = false;
};

}  // namespace game
