#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/memory/BlockPool.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;   // metres across, before size over lifetime
    Color color;         // start colour, before colour over lifetime
    float rotation = 0;  // degrees about the view axis
};

// A particle emitter, simulated on the CPU once per frame after the late update in scaled time: the
// system emits `rateOverTime` particles per second (and its bursts) while emitting, from its shape
// with the start speed, size and colour, keeps at most `maxParticles`, moves them under gravity and
// drops each one when it reaches its lifetime. The renderer draws them as camera-facing quads with
// colour and size over lifetime. Random choices come from the system's own seeded generator, so a run
// is the same every time.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;       // seconds of one emission cycle
        bool loop = true;            // restart the cycle instead of stopping emission
        bool playOnAwake = true;     // play when the object becomes active
        float startLifetime = 5.0f;  // seconds each particle lives
        int maxParticles = 1000;
        float startLifetimeRandomness = 0.0f;  // 0..1: lifetimes between (1 - r) and 1 times startLifetime
        float startSpeed = 2.0f;               // metres per second along the shape's direction
        float startSpeedRandomness = 0.4f;     // 0..1, as for the lifetime
        float startSize = 0.45f;               // metres
        float startSizeRandomness = 0.3f;      // 0..1, as for the lifetime
        Color startColor{1.0f, 1.0f, 1.0f, 0.7f};
        float gravityModifier = 0.0f;  // times the world's gravity (9.81 m/s² down)
        // World: what a moving emitter left behind stays where it was (smoke, sprays).
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    // Where particles start and which way they go, in the system's local space (+Z forward).
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // cone half-angle, degrees
        float radius = 0.2f;  // sphere, hemisphere and cone base radius, metres
        Vector3 boxSize{1.0f, 1.0f, 1.0f};
        Vector3 position{0.0f, 0.0f, 0.0f};
    };
    // Start and end of the particle's life; the colour multiplies the start colour. On by default:
    // small soft puffs that fade out read better than particles that vanish.
    struct ColorOverLifetimeModule {
        bool enabled = true;
        Color startColor = Color::white();
        Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    };
    struct SizeOverLifetimeModule {
        bool enabled = true;
        float startSize = 1.0f;  // multiplier at birth
        float endSize = 1.8f;    // multiplier at death
    };

    ParticleSystem() = default;
    explicit ParticleSystem(const MainModule& main) : main_(main) {}
    ParticleSystem(const MainModule& main, const EmissionModule& emission) : main_(main), emission_(emission) {}
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return colorOverLifetime_; }
    SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    const SizeOverLifetimeModule& sizeOverLifetime() const { return sizeOverLifetime_; }

    // The material the particles are drawn with; nullptr draws the default soft particle.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // Reseeds the system's generator.
    void SetRandomSeed(std::uint32_t seed) { random_.InitState(seed); }

    // Pooled storage: a system that emits for the first time in a race takes no memory from the system.
    using Particles = std::vector<Particle, PoolAllocator<Particle>>;
    const Particles& particles() const { return particles_; }
    // World position of a live particle.
    Vector3 WorldPosition(const Particle& particle) const;
    // Colour and size of a particle now, with the over-lifetime modules applied.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    // Emits `count` particles now, whether playing or not (up to maxParticles).
    void Emit(int count);

    // Systems that are playing or still have particles.
    static const std::vector<ParticleSystem*>& Simulated();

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
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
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

    void EmitOne();

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    ColorOverLifetimeModule colorOverLifetime_;
    SizeOverLifetimeModule sizeOverLifetime_;
    std::shared_ptr<Material> material_;
    RandomGenerator random_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the emission rate
    Particles particles_;
    bool tracked_ = false;
};

}  // namespace engine
