/*
 * Runs one burst at a time: a coroutine launches pooled copies of the template at set intervals,
 * and each copy flies on its own tween and returns itself to the pool on arrival. The end of the
 * burst is timed by the coroutine rather than by counting arrivals. Completion, whether natural or
 * forced through Complete, settles the state first and only then calls the caller's callback.
 * Returning an item to the pool also kills its tween, which is how a burst can be cut off in
 * mid-flight.
 */
#include "game/ui/widgets/BurstItemAnimator.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CommonUtility.h"

namespace game {
namespace {

engine::Vector3 InsideDisc(float range) {
    // Scatters in the XY plane only; with a range of 1 the offset is at most one unit long and z
    // is unchanged.
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    return engine::Vector3(p.x, p.y, 0.0f) * range;
}

// The up vector turned by a random angle about the viewing axis.
engine::Vector3 RandomDirection(float range) {
    // Unlike InsideDisc, the result has the full length of the range, so a control point lies on a
    // circle round its end of the curve. An angle of 0 gives (0, range, 0).
    const float angle = engine::Random::Range(0.0f, 360.0f);
    return (engine::Quaternion::AngleAxis(angle, engine::Vector3::forward()) * engine::Vector3::up()) * range;
}

}  // namespace

BurstItemAnimator::BurstItemAnimator(engine::RectTransform* itemTemplate)
    : itemTemplate(itemTemplate),
      itemPool(
          [this] {
              // The constructor parameter has the same name as the member and hides it; going
              // through this-> reads the member, which is still valid when the pool calls this
              // later.
              engine::Transform* parent = this->itemTemplate->transform()->parent();
              engine::GameObject* copy = engine::Instantiate(*this->itemTemplate->gameObject(), parent);
              return copy->GetComponent<engine::RectTransform>();
          },
          [](engine::RectTransform* item) { item->gameObject()->SetActive(true); },
          [](engine::RectTransform* item) {
              // Must come with every release: a tween left running would go on moving an item that
              // is idle or already launched again.
              engine::Tweens::KillTarget(item->transform());
              item->gameObject()->SetActive(false);
          },
          [](engine::RectTransform* item) { engine::Destroy(item->gameObject()); }) {
    if (itemTemplate) {
        itemTemplate->gameObject()->SetActive(false);
    }
}

BurstItemAnimator::~BurstItemAnimator() {
    // The pool's copies belong to the form's hierarchy, which frees them; only stop the routine.
    CommonUtility::StopCoroutine(routine);
}

void BurstItemAnimator::PlayAnimation(int spawnCount, const engine::Vector3& startPosition, float randomStartRange,
                                      float startControlPointRange, const engine::Vector3& endPosition,
                                      float randomEndRange, float endControlPointRange, float eachBurstAnimTime,
                                      float burstInterval, Callback onComplete, Callback onEachItemMoveComplete) {
    // Only one routine and one completion callback are kept, so a running burst is ended before
    // they are replaced.
    if (!isAnimationComplete) {
        Complete(false);
    }
    isAnimationComplete = false;
    onAnimationComplete = std::move(onComplete);
    routine = CommonUtility::StartCoroutine(
        Animate(spawnCount, startPosition, randomStartRange, startControlPointRange, endPosition, randomEndRange,
                endControlPointRange, eachBurstAnimTime, burstInterval, std::move(onEachItemMoveComplete)));
}

// The parameters are taken by value because the body goes on after PlayAnimation has returned,
// when references to the caller's arguments could dangle.
Routine BurstItemAnimator::Animate(int spawnCount, engine::Vector3 startPosition, float randomStartRange,
                                   float startControlPointRange, engine::Vector3 endPosition, float randomEndRange,
                                   float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                                   Callback onEachItemMoveComplete) {
    // Launch times are counted from the start rather than from the previous launch, so frame
    // boundaries do not add up over a burst: the last coin leaves at (count - 1) * interval.
    const double begin = engine::Time::time();
    auto until = [begin](double offset) {
        // The small tolerance lets a wait end on the frame that meets its time even if rounding
        // leaves the difference just short of the offset.
        return WaitUntil([begin, offset] { return engine::Time::time() - begin >= offset - 1e-4; });
    };
    for (int i = 0; i < spawnCount; ++i) {
        const engine::Vector3 start = startPosition + InsideDisc(randomStartRange);
        const engine::Vector3 end = endPosition + InsideDisc(randomEndRange);
        const engine::Vector3 controlA = start + RandomDirection(startControlPointRange);
        const engine::Vector3 controlB = end + RandomDirection(endControlPointRange);
        LaunchItem(start, controlA, controlB, end, eachBurstAnimTime, onEachItemMoveComplete);
        // No wait follows the last launch; the wait after the loop covers its flight.
        if (i + 1 < spawnCount) {
            co_yield until(static_cast<double>(burstInterval) * (i + 1));
        }
    }
    // For 10 items at 0.05 seconds apart and 0.7 seconds of flight, this waits until 0.45 + 0.7 =
    // 1.15 seconds after the start. A count of zero or less launches nothing but still waits one
    // flight time before completing.
    co_yield until(static_cast<double>(burstInterval) * std::max(0, spawnCount - 1) + eachBurstAnimTime);
    isAnimationComplete = true;
    routine = Routine();
    // Moved out and cleared before the call, so a callback that starts another burst can store its
    // own callback without it being wiped here.
    if (Callback done = std::move(onAnimationComplete)) {
        onAnimationComplete = nullptr;
        done();
    }
}

void BurstItemAnimator::LaunchItem(const engine::Vector3& start, const engine::Vector3& controlA,
                                   const engine::Vector3& controlB, const engine::Vector3& end, float time,
                                   const Callback& onArrived) {
    engine::RectTransform* item = itemPool.Spawn();
    engine::Transform* t = item->transform();
    // A reused item still stands where its last flight left it, so it is put at the start before
    // the tween takes over.
    t->SetPosition(start);
    engine::Tweens::CubicBezier([t](engine::Vector3 p) { t->SetPosition(p); }, start, controlA, controlB, end, time)
        .SetEase(engine::Ease::InOutCubic)
        .SetTarget(t)
        .SetLink(item->gameObject())
        .OnComplete([this, item, onArrived] {
            // Released before the arrival callback, so ActiveItemCount no longer includes this
            // item when the callback runs.
            itemPool.Release(item);
            if (onArrived) {
                onArrived();
            }
        });
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete = true;
    CommonUtility::StopCoroutine(routine);
    routine = Routine();
    // The routine is stopped first so that it cannot launch another item after the pool has taken
    // them back. Releasing each one kills its tween and hides it.
    itemPool.ReleaseAllObtainedObjects();
    Callback done = std::move(onAnimationComplete);
    // Cleared even when the callback is not wanted, so a dropped callback cannot run at the end of
    // a later burst.
    onAnimationComplete = nullptr;
    if (callCompleteCallback && done) {
        done();
    }
}

void BurstItemAnimator::Dispose() {
    if (disposed) {
        return;
    }
    disposed = true;
    // Brings items in flight back to the pool before the pool itself is disposed of.
    Complete(false);
    itemPool.Dispose();
}

}  // namespace game
