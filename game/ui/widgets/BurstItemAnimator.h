#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "game/core/Routine.h"
#include "game/core/SimpleObjectPool.h"

namespace engine {
class RectTransform;
}

namespace game {

// Bursts copies of an item out of a point and flies each along a random cubic Bezier curve to a
// target (coins flying to the counter). Positions are world positions. The copies come from a pool
// under the template's parent; the template itself is hidden.
class BurstItemAnimator {
public:
    using Callback = std::function<void()>;

    explicit BurstItemAnimator(engine::RectTransform* itemTemplate);
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;
    ~BurstItemAnimator();

    bool IsAnimationComplete() const { return isAnimationComplete; }
    // Ends a running animation first (without its callback). Seconds for the times; the ranges are
    // scatter radii in world units.
    void PlayAnimation(int spawnCount, const engine::Vector3& startPosition, float randomStartRange,
                       float startControlPointRange, const engine::Vector3& endPosition, float randomEndRange,
                       float endControlPointRange, float eachBurstAnimTime, float burstInterval, Callback onComplete,
                       Callback onEachItemMoveComplete = nullptr);
    // Stops at once: every item goes back to the pool; the completion callback runs when asked.
    void Complete(bool callCompleteCallback);
    void Dispose();
    // Items in flight.
    std::size_t ActiveItemCount() const { return itemPool.ObtainedCount(); }

private:
    Routine Animate(int spawnCount, engine::Vector3 startPosition, float randomStartRange, float startControlPointRange,
                    engine::Vector3 endPosition, float randomEndRange, float endControlPointRange,
                    float eachBurstAnimTime, float burstInterval, Callback onEachItemMoveComplete);
    void LaunchItem(const engine::Vector3& start, const engine::Vector3& controlA, const engine::Vector3& controlB,
                    const engine::Vector3& end, float time, const Callback& onArrived);

    engine::RectTransform* itemTemplate;
    SimpleObjectPool<engine::RectTransform*> itemPool;
    Routine routine;
    Callback onAnimationComplete;
    bool isAnimationComplete = true;
    bool disposed = false;
};

}  // namespace game
