/*
 * Tests how one-shot effects travel between a pool and the scene: spawned, played by a coroutine,
 * and released once they are seen to have stopped. A small splash prefab stands behind both pools,
 * so timing can be worked out from its 0.3 s of emission and 0.1 s of particle life. The fixture
 * writes and loads that prefab, publishes the settings that point to it, and then creates the
 * system. Pool counts of free and obtained effects show at which moment an effect is returned.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/level/ParticleEffectSystem.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

// A one-shot effect: emits for 0.3 s, its particles live 0.1 s.
constexpr const char* kSplash = R"({"name": "Splash", "components": [{"type": "ParticleSystem",
    "main": {"duration": 0.3, "loop": false, "playOnAwake": false, "startLifetime": 0.1}}]})";

class ParticleEffectSystemTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The content has to exist before the load on the next line can find it.
        WriteContent("Assets/Game/Fx/Splash.prefab", kSplash);
        splash = engine::AssetDatabase::Load<engine::Prefab>("Assets/Game/Fx/Splash.prefab");
        gameSetting.fxProperty.carFallWaterFx = splash;
        gameSetting.fxProperty.carTransformFx = splash;
        // Hands over the address of the fixture's own member, so a test can still change the
        // templates after the system exists, as the last one does.
        SettingUtility::SetGameSetting(&gameSetting);
        effects = SystemBase::Create<ParticleEffectSystem>();
    }

    GameSetting gameSetting;
    const engine::Prefab* splash = nullptr;
    ParticleEffectSystem* effects = nullptr;
};

TEST_F(ParticleEffectSystemTest, AnEffectThatIsNotPlayingAfterPlayGoesBackAtOnce) {
    ParticleEffectSystem::FxPool* pool = effects->CarChangeSmokeFxPool();
    engine::ParticleSystem* fx = pool->Spawn();
    ASSERT_NE(fx, nullptr);
    fx->gameObject()->SetActive(false);  // an inactive effect does not start playing
    Routine routine = ParticleEffectSystem::PlayFxThenRelease(fx, pool);
    // Advanced by hand instead of through the scheduler: a single step has to reach the end, which
    // shows that no wait comes before the release.
    routine.MoveNext();
    EXPECT_TRUE(routine.IsFinished());
    EXPECT_EQ(pool->FreeCount(), 1u);
    EXPECT_EQ(pool->ObtainedCount(), 0u);
}

TEST_F(ParticleEffectSystemTest, APlayingEffectGoesBackAtTheFirstCheckAfterItStopped) {
    ParticleEffectSystem::FxPool* pool = effects->FallWaterFxPool();
    engine::ParticleSystem* fx = pool->Spawn();
    // StartCoroutine runs the routine up to its first wait, which is why the effect is already
    // playing on the next line with no frame in between.
    Routine routine = CommonUtility::StartCoroutine(ParticleEffectSystem::PlayFxThenRelease(fx, pool));
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(pool->ObtainedCount(), 1u);
    // The effect stops after 0.3 s of emission and 0.1 s of particle life; the checks come every
    // 0.2 s of real time, so the one at 0.4 s may still see it and the one at 0.6 s releases it.
    Step(30, 0.01);
    EXPECT_FALSE(routine.IsFinished());
    StepUntil([&] { return !fx->isPlaying(); }, 100, 0.01);
    EXPECT_EQ(pool->FreeCount(), 0u);  // not until the next check
    // 30 frames of 0.01 s are 0.3 s, longer than the 0.2 s between two checks, so the next check
    // surely falls inside.
    StepUntil([&] { return routine.IsFinished(); }, 30, 0.01);
    EXPECT_TRUE(routine.IsFinished());
    EXPECT_EQ(pool->FreeCount(), 1u);
}

TEST_F(ParticleEffectSystemTest, FallWaterSplashPlaysWhereTheCarFellAndIsReused) {
    effects->PlayFallWaterEffect({3, -1, 250});
    ParticleEffectSystem::FxPool* pool = effects->FallWaterFxPool();
    ASSERT_EQ(pool->ObtainedCount(), 1u);
    engine::ParticleSystem* fx = pool->ObtainedObjectSet()[0];
    EXPECT_EQ(fx->transform()->position(), engine::Vector3(3, -1, 250));
    EXPECT_TRUE(fx->isPlaying());
    // The effect has to be back in the pool before the second splash, otherwise the pool would
    // have no free one to hand out and reuse could not show.
    ASSERT_TRUE(StepUntil([&] { return pool->FreeCount() == 1; }, 200, 0.01));
    effects->PlayFallWaterEffect({0, 0, 10});
    EXPECT_EQ(pool->ObtainedObjectSet()[0], fx);  // the same effect, not a new copy
}

TEST_F(ParticleEffectSystemTest, AReleasedSmokeLeavesTheCarItWasAttachedTo) {
    ParticleEffectSystem::FxPool* pool = effects->CarChangeSmokeFxPool();
    engine::GameObject* anchor = engine::GameObject::Create("ChangeCarFxRoot");
    engine::ParticleSystem* fx = pool->Spawn();
    fx->transform()->SetParent(anchor->transform(), false);
    pool->Release(fx);
    // Release must detach the effect; as a child of the anchor it would be destroyed together with
    // it, and the pool would keep a dead entry.
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    engine::DestroyImmediate(anchor);
    EXPECT_EQ(pool->Spawn(), fx);  // still alive
}

TEST_F(ParticleEffectSystemTest, WithoutTemplatesThePoolsHandOutNothing) {
    // Cleared after the system was created, so the empty result also shows that the templates are
    // looked up no earlier than the first use of a pool.
    gameSetting.fxProperty = {};
    effects->PlayFallWaterEffect({0, 0, 0});
    EXPECT_EQ(effects->FallWaterFxPool()->ObtainedCount(), 0u);
    EXPECT_EQ(effects->CarChangeSmokeFxPool()->Spawn(), nullptr);
}

}  // namespace
}  // namespace game::testing
