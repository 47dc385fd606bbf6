#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "game/core/Routine.h"
#include "game/core/SimpleObjectPool.h"
#include "game/core/SystemBase.h"

namespace engine {
class ParticleSystem;
class Prefab;
}  // namespace engine

namespace game {

// Pooled one-shot effects for the whole run: the splash of a car falling into water and the smoke
// of a vehicle change. Effects are copies of GameSetting's effect templates, made on demand, kept
// for the run (in the persistent scene) and never destroyed by this system.
class ParticleEffectSystem final : public SystemOf<ParticleEffectSystem> {
public:
    using FxPool = SimpleObjectPool<engine::ParticleSystem*>;

    // Null until the system is enabled.
    FxPool* FallWaterFxPool() const { return fallWaterFxPool.get(); }
    FxPool* CarChangeSmokeFxPool() const { return carChangeSmokeFxPool.get(); }

    // A splash at a world position, released when it stops playing.
    void PlayFallWaterEffect(const engine::Vector3& spawnPosition);

    // Plays `fx` with its children, then checks every 0.2 s of real time whether it still plays,
    // and gives it back to `fxPool` once it does not: an effect that is not playing right after
    // Play goes back in the step that started the routine.
    static Routine PlayFxThenRelease(engine::ParticleSystem* fx, FxPool* fxPool);

    static constexpr float ReleaseCheckSeconds = 0.2f;

protected:
    void OnEnable() override;

private:
    // A pool of copies of the template `pick` reads from GameSetting's effects at each instantiation.
    // A missing template (or one without a particle system at its root) gives nullptr, which
    // callers read as an empty pool.
    static std::unique_ptr<FxPool> MakePool(const engine::Prefab* (*pick)());

    std::unique_ptr<FxPool> fallWaterFxPool;
    std::unique_ptr<FxPool> carChangeSmokeFxPool;
};

}  // namespace game
