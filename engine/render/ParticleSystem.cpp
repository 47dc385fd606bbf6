/*
 * Simulates particles on the CPU. Playing a system puts it on a shared list, and a LateUpdate hook
 * steps the listed systems through SimulateAll, which then drops those no longer alive. Simulate
 * moves and expires the existing particles before it emits new ones through Emit and EmitOne. The
 * list holds plain pointers, so a system takes itself off when it is disabled or destroyed, and
 * tracked_ must always agree with its presence there.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/memory/ReservedVector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Systems that are playing or still have particles; the frame step walks this list.
// Systems playing at once that the list holds without growing in a race.
constexpr std::size_t kSystemRoom = 512;

// Room is reserved up front, so the list does not reallocate until more than kSystemRoom systems
// are in it.
std::vector<ParticleSystem*>& SimulatedList() {
    static std::vector<ParticleSystem*> systems = ReservedVector<ParticleSystem*>(kSystemRoom);
    return systems;
}

constexpr float kGravity = 9.81f;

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
        // Skipping an inactive object also skips its whole subtree.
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

// Applies the action to this system, then to other systems on the same object, then to those on
// active descendants.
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
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
    // Playing an inactive or destroyed system is ignored, so it never enters the list.
    if (!gameObject() || !gameObject()->activeInHierarchy() || isDestroyed()) {
        return;
    }
    // Play on a system that is already emitting leaves its cycle running. After a stop or a
    // finished cycle it starts again from time 0, keeping particles that are still alive.
    if (!playing_ || !emitting_) {
        time_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
    emitting_ = true;
    Track();
}

// The system stays on the list, so remaining particles go on ageing after a plain stop;
// SimulateAll removes it later.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        particles_.clear();
    }
}

void ParticleSystem::Simulate(float seconds) {
    // A step of zero, as with paused time, changes nothing.
    if (seconds <= 0.0f) {
        return;
    }
    // The velocity is updated before the position, so gravity acts within the same step: with a
    // modifier of 1 and 0.1 seconds, a resting particle gains 0.981 downward speed and falls
    // 0.0981.
    const Vector3 gravity(0.0f, -kGravity * main_.gravityModifier * seconds, 0.0f);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before emission, which frees their places under maxParticles for new
    // ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) {
        return;
    }
    // Emit only for the part of the step inside the cycle when the cycle ends without looping.
    const float duration = std::max(main_.duration, 1e-4f);
    // With a duration of 5, time_ at 4.9 and a step of 0.2, a non-looping system emits for 0.1 and
    // a looping one for the full 0.2. The lower bound on the duration also keeps the fmod below
    // from dividing by zero.
    const float inCycle = main_.loop ? seconds : std::min(seconds, duration - time_);
    if (emission_.enabled && inCycle > 0.0f) {
        int emit = 0;
        if (emission_.rateOverTime > 0.0f) {
            // Fractions of a particle carry over between steps. At a rate of 10 and steps of 0.016
            // the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
            emitDebt_ += emission_.rateOverTime * inCycle;
            emit = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(emit);
        }
        // A burst fires when the cycle time passes its time; a looping cycle wraps.
        const float from = time_;
        const float to = time_ + inCycle;
        for (const Burst& burst : emission_.bursts) {
            // The interval includes its start but not its end, so a burst on the border of two
            // steps fires once. For a wrap, with duration 5 and a step from 4.9 to 5.1, a burst at
            // 0.05 fires because it lies before 0.1.
            const bool inStep =
                (burst.time >= from && burst.time < to) || (main_.loop && to > duration && burst.time < to - duration);
            if (inStep) {
                emit += std::max(0, burst.count);
            }
        }
        Emit(emit);
    }
    time_ += seconds;
    if (time_ >= duration) {
        if (main_.loop) {
            time_ = std::fmod(time_, duration);
        } else {
            // Only emission ends here; playing_ stays set until SimulateAll finds that the last
            // particle is gone.
            time_ = duration;
            emitting_ = false;
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the limit are dropped, not postponed: with a limit of 100 and 95 alive,
    // Emit(20) adds 5. A negative count adds none.
    const int room = std::max(0, main_.maxParticles - particleCount());
    for (int i = std::min(count, room); i > 0; --i) {
        EmitOne();
    }
}

namespace {

// Randomness only lowers the value: 4 with randomness 0.25 and a draw of 0.5 gives 3.5. With zero
// randomness no number is drawn.
float Randomised(RandomGenerator& random, float value, float randomness) {
    const float r = std::clamp(randomness, 0.0f, 1.0f);
    return r > 0.0f ? value * (1.0f - r * random.value()) : value;
}

}  // namespace

void ParticleSystem::EmitOne() {
    // Without a shape, particles start at shape_.position and fly along local +Z.
    Vector3 position = shape_.position;
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (shape_.enabled) {
        switch (shape_.shapeType) {
            case ParticleSystemShapeType::Sphere:
                direction = random_.onUnitSphere();
                position += direction * (shape_.radius * random_.value());
                break;
            case ParticleSystemShapeType::Hemisphere:
                direction = random_.onUnitSphere();
                // Directions in the lower half are mirrored upward, so the dome opens along local
                // +Y.
                direction.y = std::abs(direction.y);
                position += direction * (shape_.radius * random_.value());
                break;
            case ParticleSystemShapeType::Cone: {
                const Vector2 disc = random_.insideUnitCircle();
                // One disc point sets both the start and the tilt: the centre flies straight along
                // +Z and the rim leans by the full angle. At 45 degrees the tangent is 1, so rim
                // point (1, 0) flies along (1, 0, 1). The clamp stays below 90, where the tangent
                // has no finite value.
                const float spread = std::tan(std::clamp(shape_.angle, 0.0f, 89.0f) * 0.017453292f);
                position += Vector3(disc.x * shape_.radius, disc.y * shape_.radius, 0.0f);
                direction = Vector3(disc.x * spread, disc.y * spread, 1.0f).normalized();
                break;
            }
            case ParticleSystemShapeType::Box:
                position +=
                    Vector3((random_.value() - 0.5f) * shape_.boxSize.x, (random_.value() - 0.5f) * shape_.boxSize.y,
                            (random_.value() - 0.5f) * shape_.boxSize.z);
                break;
        }
    }
    Particle p;
    // The lower bound keeps age / lifetime from dividing by zero in CurrentColor and CurrentSize.
    p.lifetime = std::max(1e-3f, Randomised(random_, main_.startLifetime, main_.startLifetimeRandomness));
    p.size = Randomised(random_, main_.startSize, main_.startSizeRandomness);
    p.color = main_.startColor;
    p.rotation = random_.value() * 360.0f;
    Vector3 velocity = direction * Randomised(random_, main_.startSpeed, main_.startSpeedRandomness);
    // World-space particles are converted once at birth, so later movement of the object does not
    // drag them along. The velocity is only rotated, which leaves the speed unaffected by the
    // object's scale.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        position = transform()->TransformPoint(position);
        velocity = transform()->rotation() * velocity;
    }
    p.position = position;
    p.velocity = velocity;
    particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    // World-space particles were already converted in EmitOne; transforming them again would move
    // them twice.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) {
        return particle.position;
    }
    return transform()->TransformPoint(particle.position);
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!colorOverLifetime_.enabled) {
        return particle.color;
    }
    const float t = particle.age / particle.lifetime;
    // The lifetime colour tints the particle's own colour rather than replacing it.
    return particle.color * Color::Lerp(colorOverLifetime_.startColor, colorOverLifetime_.endColor, t);
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    if (!sizeOverLifetime_.enabled) {
        return particle.size;
    }
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // The lifetime size is a factor on the particle's own size: size 2, fading from 1 to 0, is 1.5
    // after a quarter of the lifetime.
    return particle.size *
           (sizeOverLifetime_.startSize + (sizeOverLifetime_.endSize - sizeOverLifetime_.startSize) * t);
}

const std::vector<ParticleSystem*>& ParticleSystem::Simulated() {
    return SimulatedList();
}

void ParticleSystem::SimulateAll(float deltaSeconds) {
    auto& systems = SimulatedList();
    // Simulation calls no user code, so the list cannot change during the walk.
    for (ParticleSystem* system : systems) {
        system->Simulate(deltaSeconds);
        if (!system->emitting_ && system->particles_.empty()) {
            system->playing_ = false;  // a finished non-looping cycle
        }
    }
    // Removal waits until the walk is over, and tracked_ is cleared with it so that a later Play
    // can add the system again.
    std::erase_if(systems, [](ParticleSystem* s) {
        const bool done = !s->IsAlive();
        if (done) s->tracked_ = false;
        return done;
    });
}

void ParticleSystem::Track() {
    // The flag prevents a second entry, which would step the system twice per frame.
    if (!tracked_) {
        InstallFrameStep();
        SimulatedList().push_back(this);
        tracked_ = true;
    }
}

void ParticleSystem::Untrack() {
    if (tracked_) {
        std::erase(SimulatedList(), this);
        tracked_ = false;
    }
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    // Particles are cleared and the system leaves the list at once, so a disabled system is not
    // stepped again.
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    Untrack();
}

void ParticleSystem::Reset() {
    // The flags are cleared before the list is emptied; a system that outlives the reset would
    // otherwise count as listed and Track would skip it.
    for (ParticleSystem* system : SimulatedList()) {
        system->tracked_ = false;
    }
    SimulatedList().clear();
}

}  // namespace engine
