#pragma once

#include <unordered_map>
#include <vector>

#include "engine/memory/BlockPool.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Routine.h"
#include "game/core/SystemBase.h"

namespace engine {
class GameObject;
}

namespace game {

// The behaviour that steps routines: one step per routine per frame, after the other behaviours'
// updates. A routine started meanwhile joins after the walk; one stopped or ended leaves after it.
class CoroutineHelper final : public engine::Behaviour {
public:
    int ExecutionOrder() const override;

    // Runs the routine to its first yield now and keeps stepping it every frame.
    void StartRoutine(const Routine& routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();
    int RunningCount() const;

protected:
    void Update() override;

private:
    // Pooled: a change's effects start routines in the race.
    engine::PooledVector<Routine> routines;
    engine::PooledVector<Routine> started;  // during a walk
    bool walking = false;
};

// The runner of frame-stepped routines (CommonUtility's coroutine forwards come here): a scene object
// "CoroutineRoot" with the CoroutineHelper exists while the system is registered.
class CoroutineSystem final : public SystemOf<CoroutineSystem> {
public:
    // An invalid routine or no runner: returns an invalid routine. Otherwise starts the routine
    // (which runs to its first yield at once) and returns it.
    Routine StartCoroutine(Routine routine);
    // Ends the routine (invalid routine or no runner: nothing).
    void StopCoroutine(const Routine& routine);
    // Records the routine under the target unless either is null or the target has one already.
    void BindTarget(const Routine& routine, const void* target);
    // Stops the routine bound to the target and forgets the binding.
    void Kill(const void* target);

    engine::GameObject* CoroutineRoot() const { return coroutineRoot; }
    CoroutineHelper* Helper() const { return coroutineHelper; }
    bool HasBinding(const void* target) const { return bindCoroutines.contains(target); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Drops the bindings whose routine waits on nothing (a `co_yield nullptr`, or ended).
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::GameObject* coroutineRoot = nullptr;
    CoroutineHelper* coroutineHelper = nullptr;
    std::unordered_map<const void*, Routine> bindCoroutines;
    std::vector<const void*> needRemoveTargets;
};

}  // namespace game
