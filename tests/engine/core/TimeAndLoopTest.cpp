#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Backends.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override {
        for (auto id : hooks) {
            MainLoop::RemoveHook(id);
        }
        ResetGlobalState();
    }
    std::vector<MainLoop::HookId> hooks;
};

TEST_F(LoopTest, StagesRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    class Probe : public Behaviour {
    public:
        explicit Probe(std::vector<std::string>& o) : o_(o) {}

    protected:
        void FixedUpdate() override { o_.push_back("FixedUpdate"); }
        void Update() override { o_.push_back("Update"); }
        void LateUpdate() override { o_.push_back("LateUpdate"); }
        std::vector<std::string>& o_;
    };
    GameObject::Create("probe")->AddComponent<Probe>(order);
    for (auto [stage, name] : std::vector<std::pair<LoopStage, std::string>>{{LoopStage::PhysicsStep, "Physics"},
                                                                             {LoopStage::Tasks, "Tasks"},
                                                                             {LoopStage::Render, "Render"},
                                                                             {LoopStage::EndOfFrame, "EndOfFrame"}}) {
        hooks.push_back(MainLoop::AddHook(stage, 0, [&order, name = name] { order.push_back(name); }));
    }
    hooks.push_back(MainLoop::AddHook(LoopStage::Update, -1, [&] { order.push_back("BeforeUpdate"); }));
    hooks.push_back(MainLoop::AddHook(LoopStage::LateUpdate, 1, [&] { order.push_back("AfterLateUpdate"); }));
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"FixedUpdate", "Physics", "BeforeUpdate", "Update", "Tasks",
                                               "LateUpdate", "AfterLateUpdate", "Render", "EndOfFrame"}));
}

struct FixedStepCase {
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
    const char* comment;
};

TEST_F(LoopTest, FixedStepsFollowTheScaledAccumulator) {
    const std::vector<FixedStepCase> cases = {
        {0.02, 1.0f, 50, 50, "one step per 20 ms frame"},
        {1.0 / 60.0, 1.0f, 60, 50, "60 fps for one second is 50 steps"},
        {0.02, 0.5f, 50, 25, "half time scale halves the steps"},
        {0.02, 0.0f, 50, 0, "paused: no steps"},
        {1.0, 1.0f, 3, 49, "a 1 s stall counts as 0.333 s"},
    };
    for (const auto& c : cases) {
        ResetGlobalState();
        Time::SetTimeScale(c.timeScale);
        int steps = 0;
        auto id = MainLoop::AddHook(LoopStage::PhysicsStep, 0, [&] { ++steps; });
        MainLoop::Step(c.frames, c.frameSeconds);
        MainLoop::RemoveHook(id);
        EXPECT_NEAR(steps, c.expectedSteps, 1) << c.comment;
    }
}

TEST_F(LoopTest, DeltaTimeIsClampedScaledAndFixedInsideSteps) {
    Time::SetTimeScale(0.5f);
    float fixedDelta = 0.0f;
    hooks.push_back(MainLoop::AddHook(LoopStage::PhysicsStep, 0, [&] { fixedDelta = Time::deltaTime(); }));
    MainLoop::Step(1, 1.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.333f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1665f);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(), 0.04f);
}

TEST_F(LoopTest, HooksAddedOrRemovedDuringTheWalkSkipNobodyAndStartNextFrame) {
    // A hook that removes itself (as the resource loader does once its work is done) and one that
    // removes a later hook and adds another: the walk neither skips the neighbour nor runs the
    // removed hook, and the added hook starts with the next frame.
    std::vector<std::string> log;
    MainLoop::HookId selfId = 0;
    MainLoop::HookId doomedId = 0;
    selfId = MainLoop::AddHook(LoopStage::Update, -1000, [&] {
        log.push_back("self");
        MainLoop::RemoveHook(selfId);
    });
    hooks.push_back(MainLoop::AddHook(LoopStage::Update, -900, [&] {
        log.push_back("neighbour");
        if (doomedId != 0) {
            MainLoop::RemoveHook(doomedId);
            doomedId = 0;
            hooks.push_back(MainLoop::AddHook(LoopStage::Update, -850, [&] { log.push_back("added"); }));
        }
    }));
    doomedId = MainLoop::AddHook(LoopStage::Update, -800, [&] { log.push_back("doomed"); });
    MainLoop::Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "neighbour"}));
    log.clear();
    MainLoop::Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"neighbour", "added"}));
}

TEST_F(LoopTest, RunStopsOnQuitAndDestroysEverything) {
    class Quitter : public Behaviour {
    protected:
        void Update() override {
            if (++frames == 3) {
                Application::Quit();
            }
        }
        int frames = 0;
    };
    GameObject::Create("q")->AddComponent<Quitter>();
    struct Fixed : PlatformBackend {
        PlatformFrame BeginFrame() override { return PlatformFrame{0.02}; }
        bool isHeadless() const override { return true; }
    } backend;
    EXPECT_EQ(MainLoop::Run(backend, 100), 3);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(GameObject::Find("q"), nullptr);
}

// Frames of 20 ms that keep to the wall clock: sleeping past a deadline does not drift the next
// ones, and a frame that starts more than a frame late is not followed by a rush to catch up.
TEST(FramePacerTest, DeadlinesFollowTheWallClockWithoutDriftOrCatchUp) {
    using Ms = std::chrono::duration<double, std::milli>;
    const FramePacer::Clock::time_point zero{};
    struct Case {
        double startMs;
        double deadlineMs;
    };
    const Case frames[] = {
        {0.0, 20.0},     // the first frame
        {20.4, 40.0},    // woke a little late: the next deadline stays on the grid
        {40.3, 60.0},    //
        {75.0, 80.0},    // late by less than a frame: still on the grid
        {130.0, 150.0},  // late by more than a frame: counts again from its start
        {150.2, 170.0},
    };
    FramePacer pacer(0.02);
    for (const Case& c : frames) {
        SCOPED_TRACE(c.startMs);
        const auto start = zero + std::chrono::duration_cast<FramePacer::Clock::duration>(Ms(c.startMs));
        EXPECT_NEAR(Ms(pacer.Next(start) - zero).count(), c.deadlineMs, 1e-3);
    }
}

TEST(ApplicationTest, DeviceIdentifierIsStableAndNeverEmpty) {
    const std::string first = Application::deviceUniqueIdentifier();
    Application::Reset();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
}

}  // namespace
}  // namespace engine
