/*
 * Steps running routines once per frame and lets a caller end one through a target pointer. Calls
 * made through CommonUtility's hooks reach the registered CoroutineSystem, which forwards them to
 * the helper behaviour it creates in OnEnable. The code copies Routine handles freely, because
 * stepping or stopping one copy must act on the same running routine as the others. Target
 * bindings live in a separate map that OnUpdate prunes, and dropping a binding there does not stop
 * its routine.
 */
#include "game/core/CoroutineSystem.h"

#include <algorithm>
#include <utility>

#include "engine/scene/GameObject.h"
#include "game/core/CommonUtility.h"

namespace game {
namespace {

// After every other behaviour's update, as the engine resumes its coroutines.
constexpr int kRunnerOrder = 10000;

// The lambdas capture nothing and look the system up on each call, so they hold no pointer that
// could go stale. With no system registered, start yields an invalid routine and the other three
// do nothing.
void InstallHooks() {
    CoroutineHooks& hooks = CommonUtility::Coroutines();
    hooks.start = [](Routine routine) -> Routine {
        CoroutineSystem* system = CoroutineSystem::Get();
        return system ? system->StartCoroutine(std::move(routine)) : Routine();
    };
    hooks.stop = [](const Routine& routine) {
        if (CoroutineSystem* system = CoroutineSystem::Get()) {
            system->StopCoroutine(routine);
        }
    };
    hooks.bindTarget = [](const Routine& routine, const void* target) {
        if (CoroutineSystem* system = CoroutineSystem::Get()) {
            system->BindTarget(routine, target);
        }
    };
    hooks.kill = [](const void* target) {
        if (CoroutineSystem* system = CoroutineSystem::Get()) {
            system->Kill(target);
        }
    };
}

}  // namespace

int CoroutineHelper::ExecutionOrder() const {
    return kRunnerOrder;
}

// The first step runs before the handle is stored, so a routine that finishes at once never enters
// a list. When a walking routine starts another, the new one waits in the second list; otherwise
// the same walk would reach it and step it twice in one frame.
void CoroutineHelper::StartRoutine(const Routine& routine) {
    Routine handle = routine;
    if (!handle.MoveNext()) {
        return;
    }
    (walking ? started : routines).push_back(std::move(handle));
}

void CoroutineHelper::StopRoutine(const Routine& routine) {
    Routine handle = routine;
    handle.Stop();
}

void CoroutineHelper::StopAllRoutines() {
    for (Routine& routine : routines) {
        routine.Stop();
    }
    for (Routine& routine : started) {
        routine.Stop();
    }
    // During a walk Update is still indexing the list, so entries are only stopped here and Update
    // removes them when the walk ends.
    if (!walking) {
        routines.clear();
        started.clear();
    }
}

int CoroutineHelper::RunningCount() const {
    const auto running = [](const Routine& r) { return !r.IsFinished(); };
    return static_cast<int>(std::count_if(routines.begin(), routines.end(), running) +
                            std::count_if(started.begin(), started.end(), running));
}

void CoroutineHelper::Update() {
    walking = true;
    // Index loop over a list that only grows after the walk; each step holds its own handle.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        Routine routine = routines[i];
        routine.MoveNext();
    }
    walking = false;
    std::erase_if(routines, [](const Routine& r) { return r.IsFinished(); });
    // A routine started during the walk may also have been stopped before it ended, so the
    // finished ones are filtered out here too.
    for (Routine& routine : started) {
        if (!routine.IsFinished()) {
            routines.push_back(std::move(routine));
        }
    }
    started.clear();
}

Routine CoroutineSystem::StartCoroutine(Routine routine) {
    if (!routine.IsValid() || !coroutineHelper) {
        return Routine();
    }
    coroutineHelper->StartRoutine(routine);
    return routine;
}

void CoroutineSystem::StopCoroutine(const Routine& routine) {
    if (routine.IsValid() && coroutineHelper) {
        coroutineHelper->StopRoutine(routine);
    }
}

void CoroutineSystem::BindTarget(const Routine& routine, const void* target) {
    // The first binding wins: a second routine for the same target still runs, but Kill cannot
    // reach it.
    if (!routine.IsValid() || !target || bindCoroutines.contains(target)) {
        return;
    }
    bindCoroutines.emplace(target, routine);
}

void CoroutineSystem::Kill(const void* target) {
    auto it = bindCoroutines.find(target);
    if (it == bindCoroutines.end()) {
        return;
    }
    // The copy keeps a usable handle after erase destroys the one in the map.
    Routine routine = it->second;
    bindCoroutines.erase(it);
    StopCoroutine(routine);
}

void CoroutineSystem::OnEnable() {
    SystemOf<CoroutineSystem>::OnEnable();
    InstallHooks();
    coroutineRoot = engine::GameObject::Create("CoroutineRoot");
    engine::DontDestroyOnLoad(coroutineRoot);
    coroutineHelper = coroutineRoot->AddComponent<CoroutineHelper>();
}

void CoroutineSystem::OnDisable() {
    SystemOf<CoroutineSystem>::OnDisable();
    if (coroutineHelper) {
        coroutineHelper->StopAllRoutines();
    }
    engine::Destroy(coroutineRoot);
    coroutineRoot = nullptr;
    coroutineHelper = nullptr;
}

void CoroutineSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (bindCoroutines.empty()) {
        return;
    }
    // Targets are collected first because erasing inside the range loop would invalidate its
    // iterator.
    needRemoveTargets.clear();
    for (const auto& [target, routine] : bindCoroutines) {
        if (!routine.Current()) {
            needRemoveTargets.push_back(target);
        }
    }
    for (const void* target : needRemoveTargets) {
        bindCoroutines.erase(target);
    }
}

}  // namespace game
