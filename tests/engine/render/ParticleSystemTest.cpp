#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

using Main = ParticleSystem::MainModule;
using Emission = ParticleSystem::EmissionModule;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }

    static ParticleSystem* Make(const Main& main, float rate = 10.0f, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("fx");
        if (parent) go->transform()->SetParent(parent->transform());
        return go->AddComponent<ParticleSystem>(main, Emission{true, rate});
    }
};

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAndTheFrameStepEmitsAtTheRate) {
    ParticleSystem* fx = Make(Main{});
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->isEmitting());
    MainLoop::Step(32, 1.0 / 64.0);  // half a second at 10 per second (exact in binary)
    EXPECT_EQ(fx->particleCount(), 5);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeItWaitsForPlay) {
    ParticleSystem* fx = Make(Main{.playOnAwake = false});
    EXPECT_FALSE(fx->isPlaying());
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->particleCount(), 10);
}

TEST_F(ParticleSystemTest, CountIsCappedAndParticlesAgeOut) {
    ParticleSystem* fx = Make(Main{.startLifetime = 1.0f, .maxParticles = 4}, 10.0f);
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->particleCount(), 4);
    fx->Stop();
    fx->Simulate(1.0f);  // every particle has reached its lifetime
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopBehaviours) {
    struct Case {
        ParticleSystemStopBehavior behavior;
        int countAfterStop;
    };
    for (const Case& c : {Case{ParticleSystemStopBehavior::StopEmitting, 10},
                          Case{ParticleSystemStopBehavior::StopEmittingAndClear, 0}}) {
        ParticleSystem* fx = Make(Main{});
        fx->Simulate(1.0f);
        fx->Stop(true, c.behavior);
        EXPECT_FALSE(fx->isPlaying());
        EXPECT_FALSE(fx->isEmitting());
        EXPECT_EQ(fx->particleCount(), c.countAfterStop);
        fx->Simulate(1.0f);
        EXPECT_EQ(fx->particleCount(), c.countAfterStop) << "nothing new after a stop";
    }
}

TEST_F(ParticleSystemTest, ANonLoopingCycleStopsEmittingAndEndsWhenItsParticlesDie) {
    ParticleSystem* fx = Make(Main{.duration = 1.0f, .loop = false, .startLifetime = 2.0f});
    fx->Simulate(3.0f);  // one second of emission only
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying()) << "still alive";
    MainLoop::Step(130, 1.0 / 60.0);  // a little over the two-second lifetime
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(fx->isEmitting()) << "a finished system plays again";
}

TEST_F(ParticleSystemTest, ChildrenFollowUnlessAskedNot) {
    ParticleSystem* root = Make(Main{.playOnAwake = false});
    ParticleSystem* child = Make(Main{.playOnAwake = false}, 10.0f, root->gameObject());
    root->Play(false);
    EXPECT_FALSE(child->isPlaying());
    root->Play(true);
    EXPECT_TRUE(child->isPlaying());
    child->Simulate(1.0f);
    root->Clear(true);
    EXPECT_EQ(child->particleCount(), 0);
    root->Stop(true);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndReactivationPlaysOnAwakeAgain) {
    ParticleSystem* fx = Make(Main{});
    fx->Simulate(1.0f);
    fx->gameObject()->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();
    EXPECT_FALSE(fx->isPlaying()) << "an inactive system does not play";
    fx->gameObject()->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleSystemTest, DestroyedSystemsLeaveTheFrameStep) {
    ParticleSystem* fx = Make(Main{});
    Destroy(fx->gameObject());
    MainLoop::Step(3, 1.0 / 60.0);  // would touch freed memory if still stepped
    EXPECT_EQ(SceneRuntime::liveObjectCount(), 0);
}

}  // namespace
}  // namespace engine
