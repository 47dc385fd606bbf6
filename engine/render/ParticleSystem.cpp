#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Systems that are playing or still have particles; the frame step walks this list.
std::vector<ParticleSystem*>& Simulated() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

void InstallFrameStep() {
    // Hooks outlive global resets, so the step is added once per process.
    static const bool installed = [] {
        MainLoop::AddHook(LoopStage::LateUpdate, 1000, [] { ParticleSystem::SimulateAll(Time::deltaTime()); });
        return true;
    }();
    (void)installed;
}

GlobalResetRegistrar resetParticles(ResetOrder::Engine, [] { ParticleSystem::Reset(); });

}  // namespace

ParticleSystem::~ParticleSystem() {
    Untrack();
}

namespace {

// Walks the active descendants without building a list: effects are played and stopped every step.
template <class F>
void ForEachSystemBelow(const Transform& parent, F& action) {
    for (Transform* child : parent.children()) {
        GameObject* object = child->gameObject();
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (auto* system = dynamic_cast<ParticleSystem*>(component.get()); system && !system->isDestroyed()) {
                action(*system);
            }
        }
        ForEachSystemBelow(*child, action);
    }
}

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    // The root answers for itself even when inactive.
    action(*this);
    if (!withChildren || !gameObject()) {
        return;
    }
    for (const auto& component : gameObject()->components()) {
        auto* sibling = dynamic_cast<ParticleSystem*>(component.get());
        if (sibling && sibling != this && !sibling->isDestroyed() && gameObject()->activeInHierarchy()) {
            action(*sibling);
        }
    }
    ForEachSystemBelow(*transform(), action);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.ages_.clear(); });
}

void ParticleSystem::PlaySelf() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || isDestroyed()) {
        return;
    }
    if (!playing_ || !emitting_) {
        time_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
    Track();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        ages_.clear();
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    for (float& age : ages_) {
        age += seconds;
    }
    const float lifetime = main_.startLifetime;
    std::erase_if(ages_, [lifetime](float age) { return age >= lifetime; });
    if (!emitting_) {
        return;
    }
    // Emit only for the part of the step inside the cycle when the cycle ends without looping.
    const float duration = std::max(main_.duration, 1e-4f);
    const float inCycle = main_.loop ? seconds : std::min(seconds, duration - time_);
    if (emission_.enabled && emission_.rateOverTime > 0.0f && inCycle > 0.0f) {
        emitDebt_ += emission_.rateOverTime * inCycle;
        const int room = std::max(0, main_.maxParticles - particleCount());
        const int emit = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(emit);
        ages_.insert(ages_.end(), static_cast<std::size_t>(std::min(emit, room)), 0.0f);
    }
    time_ += seconds;
    if (time_ >= duration) {
        if (main_.loop) {
            time_ = std::fmod(time_, duration);
        } else {
            time_ = duration;
            emitting_ = false;
        }
    }
}

void ParticleSystem::SimulateAll(float deltaSeconds) {
    auto& systems = Simulated();
    // Simulation calls no user code, so the list cannot change during the walk.
    for (ParticleSystem* system : systems) {
        system->Simulate(deltaSeconds);
        if (!system->emitting_ && system->ages_.empty()) {
            system->playing_ = false;  // a finished non-looping cycle
        }
    }
    std::erase_if(systems, [](ParticleSystem* s) {
        const bool done = !s->IsAlive();
        if (done) s->tracked_ = false;
        return done;
    });
}

void ParticleSystem::Track() {
    if (!tracked_) {
        InstallFrameStep();
        Simulated().push_back(this);
        tracked_ = true;
    }
}

void ParticleSystem::Untrack() {
    if (tracked_) {
        std::erase(Simulated(), this);
        tracked_ = false;
    }
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    Untrack();
}

void ParticleSystem::Reset() {
    for (ParticleSystem* system : Simulated()) {
        system->tracked_ = false;
    }
    Simulated().clear();
}

}  // namespace engine
