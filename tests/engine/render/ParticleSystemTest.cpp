/*
 * Drives particle systems through time and checks how many particles live, where they are and
 * whether the system counts as playing or emitting. Time advances either through Simulate on one
 * system or through the main loop, which steps the systems in the scene. A particle first appears
 * at age zero at the end of the step that emits it and ages from the next step on, which several
 * expected counts depend on. Playing and emitting are separate states: a finished cycle stops
 * emitting but goes on playing while particles remain. Global state is reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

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
        // The parent is set before the component is added, because a system with playOnAwake
        // starts during AddComponent and should already be in its place in the hierarchy.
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
    // Simulate does not start a system that is not playing, so this second passes without any
    // emission.
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();
    fx->Simulate(1.0f);
    EXPECT_EQ(fx->particleCount(), 10);
}

TEST_F(ParticleSystemTest, CountIsCappedAndParticlesAgeOut) {
    ParticleSystem* fx = Make(Main{.startLifetime = 1.0f, .maxParticles = 4}, 10.0f);
    // Half a second at 10 per second would give 5 particles, but maxParticles holds the count at
    // 4.
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->particleCount(), 4);
    // Without the stop, the next step would emit new particles while the old ones die. The step
    // then brings them to exactly 1.0, and reaching the lifetime is enough to die.
    fx->Stop();
    fx->Simulate(1.0f);  // every particle has reached its lifetime
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopBehaviours) {
    struct Case {
        ParticleSystemStopBehavior behavior;
        int countAfterStop;
    };
    // One second at the default 10 per second leaves 10 particles. StopEmitting keeps them, and
    // the default lifetime is long enough that none dies in the extra second below.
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
    // The step is longer than the cycle, so emission is limited to the one second of duration. The
    // new particles have age zero at the end of it and so survive, although three seconds exceed
    // their lifetime.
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
    // The root is already playing from the call before, yet Play(true) still reaches the child.
    root->Play(true);
    EXPECT_TRUE(child->isPlaying());
    // Gives the child particles, so that Clear on the root has something to remove.
    child->Simulate(1.0f);
    root->Clear(true);
    EXPECT_EQ(child->particleCount(), 0);
    root->Stop(true);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndReactivationPlaysOnAwakeAgain) {
    ParticleSystem* fx = Make(Main{});
    fx->Simulate(1.0f);
    // Deactivation clears the particles as well as stopping, unlike a stop with StopEmitting.
    fx->gameObject()->SetActive(false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();
    EXPECT_FALSE(fx->isPlaying()) << "an inactive system does not play";
    // Playing resumes here because playOnAwake is set by default, and it applies on each
    // activation, not just the first.
    fx->gameObject()->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleSystemTest, DestroyedSystemsLeaveTheFrameStep) {
    ParticleSystem* fx = Make(Main{});
    Destroy(fx->gameObject());
    MainLoop::Step(3, 1.0 / 60.0);  // would touch freed memory if still stepped
    // The system's object was the only one in the scene, so zero means that it was really freed.
    EXPECT_EQ(SceneRuntime::liveObjectCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheConeWithTheirStartValuesAndFallUnderGravity) {
    // With both randomness values at zero the start speed and size are exact, and the emission
    // rate of zero leaves Emit as the only source of particles.
    ParticleSystem* fx = Make(Main{.startLifetime = 2.0f,
                                   .startSpeed = 4.0f,
                                   .startSpeedRandomness = 0.0f,
                                   .startSize = 0.5f,
                                   .startSizeRandomness = 0.0f,
                                   .startColor = Color::red(),
                                   .gravityModifier = 1.0f},
                              0.0f);
    // Zero angle and radius shrink the cone to a line from the origin along +Z, so the velocity is
    // exactly (0, 0, 4).
    fx->shape().angle = 0.0f;
    fx->shape().radius = 0.0f;
    fx->Emit(3);
    ASSERT_EQ(fx->particleCount(), 3);
    for (const Particle& p : fx->particles()) {
        EXPECT_EQ(p.velocity, Vector3(0, 0, 4));
        EXPECT_FLOAT_EQ(p.size, 0.5f);
        EXPECT_EQ(p.color, Color::red());
    }
    fx->Simulate(0.5f);
    const Particle& p = fx->particles()[0];
    // Half a second of gravity gives -4.905 on y, while z moves at constant speed: 4 * 0.5 = 2.
    // The exact drop depends on how the step integrates, so only its sign is checked.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.z, 2.0f, 1e-4f);
    EXPECT_LT(p.position.y, 0.0f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* world =
        Make(Main{.startSpeed = 0.0f, .simulationSpace = ParticleSystemSimulationSpace::World}, 0.0f);
    ParticleSystem* local =
        Make(Main{.startSpeed = 0.0f, .simulationSpace = ParticleSystemSimulationSpace::Local}, 0.0f);
    for (ParticleSystem* fx : {world, local}) {
        fx->shape().radius = 0.0f;
        // The particle must be emitted before the move. It starts at the origin without speed, so
        // any later difference comes from the simulation space: the world particle stays, the
        // local one is carried to x = 10.
        fx->Emit(1);
        fx->transform()->SetPosition({10, 0, 0});
    }
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vector3(0, 0, 0));
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vector3(10, 0, 0));
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndOverLifetimeModulesFade) {
    ParticleSystem* fx = Make(
        Main{.duration = 1.0f, .startLifetime = 0.5f, .startSizeRandomness = 0.0f, .startColor = Color::white()}, 0.0f);
    fx->emission().bursts = {{0.0f, 4}, {0.5f, 2}};
    fx->colorOverLifetime() = {true, Color::white(), Color::clear()};
    fx->sizeOverLifetime() = {true, 1.0f, 0.0f};
    // Two steps are needed: the first emits the burst at age zero and the second ages it to 0.25,
    // half of its 0.5 lifetime. Alpha and size, both fading from 1 to 0, are then at one half.
    fx->Simulate(0.25f);
    fx->Simulate(0.25f);
    // The clock has just reached 0.5, but the burst set for that time belongs to the step that
    // starts there, so there are 4 particles and not 6.
    EXPECT_EQ(fx->particleCount(), 4);
    const Particle& p = fx->particles()[0];
    EXPECT_NEAR(fx->CurrentColor(p).a, 0.5f, 1e-5f);
    EXPECT_NEAR(fx->CurrentSize(p), 0.5f * fx->main().startSize, 1e-5f);
    fx->Simulate(0.5f);  // the first four die, the half-time burst fires
    EXPECT_EQ(fx->particleCount(), 2);
    fx->Simulate(0.5f);  // the cycle wraps: the start burst fires again
    // The two particles of the half-time burst reach their lifetime in the same step, which leaves
    // just the four new ones.
    EXPECT_EQ(fx->particleCount(), 4);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [this] {
        ParticleSystem* fx = Make(Main{.startSpeedRandomness = 0.5f}, 20.0f);
        fx->shape().shapeType = ParticleSystemShapeType::Sphere;
        // The seed must be set before the first particle is emitted. Each call builds a new
        // system, so equal results come from the seed and not from state shared between the two.
        fx->SetRandomSeed(7);
        fx->Simulate(1.0f);
        std::vector<Vector3> out;
        for (const Particle& p : fx->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(), positions());
}

}  // namespace
}  // namespace engine
