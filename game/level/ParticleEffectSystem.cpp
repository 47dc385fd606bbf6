/*
 * Builds two effect pools on enable and lends their effects out. A splash is spawned, placed and
 * handed to a coroutine, which plays it, polls until it stops and releases it. The release hook
 * then detaches the effect from any parent. The pools exist only after OnEnable, so no effect can
 * be requested earlier.
 */
#include "game/level/ParticleEffectSystem.h"

#include "engine/assets/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/CommonUtility.h"
#include "game/core/Log.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"

namespace game {
namespace {

const engine::Prefab* FallWaterTemplate() {
    const GameSetting* setting = SettingUtility::GameSetting();
    return setting ? setting->FxProperty().CarFallWaterFx() : nullptr;
}

const engine::Prefab* ChangeSmokeTemplate() {
    const GameSetting* setting = SettingUtility::GameSetting();
    return setting ? setting->FxProperty().CarTransformFx() : nullptr;
}

engine::ParticleSystem* InstantiateFx(const engine::Prefab* fxTemplate) {
    if (!fxTemplate) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*fxTemplate);
    auto* fx = copy->GetComponent<engine::ParticleSystem>();
    // A copy without the component at its root is destroyed here, since no pool would hold a
    // pointer through which to reuse it.
    if (!fx) {
        Log::Error("特效模板" + fxTemplate->path() + "没有ParticleSystem");
        engine::Destroy(copy);
        return nullptr;
    }
    // The pool keeps raw pointers across levels, so a copy must not go away with the scene that
    // was loaded when it was made.
    engine::DontDestroyOnLoad(copy);
    return fx;
}

// A released effect leaves whatever it was attached to (a car's change-smoke anchor), so that it
// cannot be freed with that object while it waits in the pool.
void ReturnToPersistentRoot(engine::ParticleSystem* fx) {
    engine::GameObject* object = fx->gameObject();
    if (object->transform()->parent()) {
        object->transform()->SetParent(nullptr, true);
        engine::DontDestroyOnLoad(object);
    }
}

}  // namespace

std::unique_ptr<ParticleEffectSystem::FxPool> ParticleEffectSystem::MakePool(const engine::Prefab* (*pick)()) {
    // The pool stores the function, not its result, so a setting loaded after the pool was built
    // is still found at the next instantiation.
    return std::make_unique<FxPool>([pick] { return InstantiateFx(pick()); }, nullptr, ReturnToPersistentRoot);
}

void ParticleEffectSystem::OnEnable() {
    SystemOf::OnEnable();
    fallWaterFxPool = MakePool(FallWaterTemplate);
    carChangeSmokeFxPool = MakePool(ChangeSmokeTemplate);
}

void ParticleEffectSystem::PlayFallWaterEffect(const engine::Vector3& spawnPosition) {
    if (fallWaterFxPool->FreeCount() == 0 && !FallWaterTemplate()) {
        return;  // nothing to copy: spawning would only hand out a null effect
    }
    engine::ParticleSystem* fx = fallWaterFxPool->Spawn();
    if (!fx) {
        return;
    }
    fx->transform()->SetPosition(spawnPosition);
    CommonUtility::StartCoroutine(PlayFxThenRelease(fx, fallWaterFxPool.get()));
}

Routine ParticleEffectSystem::PlayFxThenRelease(engine::ParticleSystem* fx, FxPool* fxPool) {
    fx->Play(true);
    // The end is noticed at the next check: an effect that stops after 0.45 s is released at about
    // 0.6 s. The pool must outlive this wait.
    while (fx->isPlaying()) {
        co_yield WaitForSecondsRealtime(ReleaseCheckSeconds);
    }
    fxPool->Release(fx);
}

}  // namespace game
