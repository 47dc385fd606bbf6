#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A particle emitter, simulated on the CPU once per frame after the late update in scaled time.
// For now a particle is only its age: the system emits `rateOverTime` particles per second while
// emitting, keeps at most `maxParticles`, and drops each one when it reaches `startLifetime`.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;       // seconds of one emission cycle
        bool loop = true;            // restart the cycle instead of stopping emission
        bool playOnAwake = true;     // play when the object becomes active
        float startLifetime = 5.0f;  // seconds each particle lives
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };

    ParticleSystem() = default;
    explicit ParticleSystem(const MainModule& main) : main_(main) {}
    ParticleSystem(const MainModule& main, const EmissionModule& emission) : main_(main), emission_(emission) {}
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    // Starts (or restarts after a stop or the end of a cycle) emitting; a playing system goes on.
    // Nothing happens while the object is inactive. withChildren also plays the systems on active
    // descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the live particles; emission goes on.
    void Clear(bool withChildren = true);
    // Advances this system alone by `seconds` (the per-frame step does the same).
    void Simulate(float seconds);

    // Playing lasts from Play until Stop, or until a non-looping cycle ended and its particles died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && ages_.empty(); }
    bool IsAlive() const { return playing_ || !ages_.empty(); }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    float time() const { return time_; }  // seconds into the current cycle

    // Steps every simulated system; the engine calls it once per frame.
    static void SimulateAll(float deltaSeconds);
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Track();
    void Untrack();

    MainModule main_;
    EmissionModule emission_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the emission rate
    std::vector<float> ages_;
    bool tracked_ = false;
};

}  // namespace engine
