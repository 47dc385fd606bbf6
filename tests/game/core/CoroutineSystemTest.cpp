/*
 * Starts routines through CommonUtility, moves time on with Step and checks when their bodies
 * resume. The small routines at the top write to a vector owned by the test, so its entries show
 * how far a body has got. A start runs the body to its first yield at once, and later resumes come
 * from Step. CoroutineSystem has to exist before a start, otherwise the returned routine is
 * invalid and the body does not run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/CommonUtility.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/Routine.h"
#include "game/core/SystemBase.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Pushes 0 up to frames - 1, then -1 only if the body reaches its end, so a stopped routine is
// known by the missing -1. With frames = 2 the start gives 0, the first step 1 and the second step
// -1.
Routine Count(std::vector<int>* steps, int frames) {
    for (int i = 0; i < frames; ++i) {
        steps->push_back(i);
        co_yield nullptr;
    }
    steps->push_back(-1);
}

Routine Timed(std::vector<std::string>* log) {
    log->push_back("start");
    co_yield WaitForSeconds(0.5f);
    log->push_back("scaled");
    co_yield WaitForSecondsRealtime(0.5f);
    log->push_back("real");
}

Routine Parent(std::vector<int>* steps) {
    steps->push_back(100);
    // Yielding another routine suspends this one until the child is done, so 200 comes after the
    // child's -1.
    co_yield Count(steps, 2);
    steps->push_back(200);
}

Routine Fails() {
    // The yield moves the throw out of StartCoroutine and into a later Step.
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

Routine WaitsFor(float seconds) {
    co_yield WaitForSeconds(seconds);
}

class CoroutineSystemTest : public test::GameFixture {
protected:
    static constexpr double kFrame = 0.1;
};

TEST_F(CoroutineSystemTest, WithoutTheSystemNothingStarts) {
    std::vector<int> steps;
    Routine started = CommonUtility::StartCoroutine(Count(&steps, 3));
    EXPECT_FALSE(started.IsValid());
    // Stopping an invalid routine and killing a target with no binding must both be harmless here.
    CommonUtility::StopCoroutine(started);
    CommonUtility::KillCoroutine(&steps);
    Step(3);
    EXPECT_TRUE(steps.empty());
}

TEST_F(CoroutineSystemTest, RoutineRunsToItsFirstYieldAtOnceThenOneStepPerFrame) {
    CoroutineSystem* system = SystemBase::Create<CoroutineSystem>();
    ASSERT_NE(engine::GameObject::Find("CoroutineRoot"), nullptr);
    std::vector<int> steps;
    Routine routine = CommonUtility::StartCoroutine(Count(&steps, 2));
    ASSERT_TRUE(routine.IsValid());
    EXPECT_EQ(steps, std::vector<int>{0});
    Step(1, kFrame);
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    Step(1, kFrame);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, -1}));
    EXPECT_TRUE(routine.IsFinished());
    EXPECT_EQ(system->Helper()->RunningCount(), 0);
}

TEST_F(CoroutineSystemTest, WaitsCountScaledAndUnscaledTime) {
    SystemBase::Create<CoroutineSystem>();
    std::vector<std::string> log;
    CommonUtility::StartCoroutine(Timed(&log));
    // The scale drops after the start, when the scaled wait is already pending.
    engine::Time::SetTimeScale(0.0f);
    Step(10, kFrame);  // scaled time stands still
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    engine::Time::SetTimeScale(1.0f);
    // Six frames of 0.1 make 0.6 scaled seconds, past the 0.5 wait. The ten frames before added
    // nothing to it.
    Step(6, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "scaled"}));
    engine::Time::SetTimeScale(0.0f);
    Step(6, kFrame);  // the realtime wait ignores the time scale
    EXPECT_EQ(log, (std::vector<std::string>{"start", "scaled", "real"}));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CoroutineSystemTest, NestedRoutineRunsInsideItsParent) {
    SystemBase::Create<CoroutineSystem>();
    std::vector<int> steps;
    Routine parent = CommonUtility::StartCoroutine(Parent(&steps));
    EXPECT_EQ(steps, (std::vector<int>{100, 0}));
    // The three steps leave room for the child's 1, its -1 and the parent's 200, without fixing
    // which step brings the last one.
    Step(3, kFrame);
    EXPECT_EQ(steps, (std::vector<int>{100, 0, 1, -1, 200}));
    EXPECT_TRUE(parent.IsFinished());
}

TEST_F(CoroutineSystemTest, StopEndsARoutineAndAFailureIsLoggedAndEndsIt) {
    SystemBase::Create<CoroutineSystem>();
    std::vector<int> steps;
    Routine routine = CommonUtility::StartCoroutine(Count(&steps, 10));
    CommonUtility::StopCoroutine(routine);
    Step(3, kFrame);
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_TRUE(routine.IsFinished());

    Routine failing = CommonUtility::StartCoroutine(Fails());
    // The exception must not escape Step: it becomes one logged error and the routine counts as
    // finished.
    Step(2, kFrame);
    EXPECT_TRUE(failing.IsFinished());
    EXPECT_EQ(ErrorsMentioning("routine failed"), 1);
}

TEST_F(CoroutineSystemTest, BindingsAreKilledByTargetAndDroppedWhenTheRoutineWaitsOnNothing) {
    SystemBase::Create<CoroutineSystem>();
    int waiting = 0;
    int stepping = 0;
    Routine slow = CommonUtility::StartCoroutine(WaitsFor(10.0f));
    std::vector<int> steps;
    // This routine yields null, so its binding goes after a step, while the ten-second wait above
    // keeps its own.
    Routine counting = CommonUtility::StartCoroutine(Count(&steps, 10));
    CommonUtility::BindTarget(slow, &waiting);
    CommonUtility::BindTarget(counting, &stepping);
    CommonUtility::BindTarget(counting, &waiting);  // the target has one already
    Step(1, kFrame);
    CoroutineSystem* system = CoroutineSystem::Get();
    EXPECT_TRUE(system->HasBinding(&waiting));
    EXPECT_FALSE(system->HasBinding(&stepping));  // it yielded null

    // Had the second bind to this target replaced the first, the kill would end counting. Instead
    // slow finishes and counting goes on.
    CommonUtility::KillCoroutine(&waiting);
    EXPECT_FALSE(system->HasBinding(&waiting));
    Step(1, kFrame);
    EXPECT_TRUE(slow.IsFinished());
    EXPECT_FALSE(counting.IsFinished());
}

TEST_F(CoroutineSystemTest, RemovingTheSystemStopsEveryRoutineAndTheRoot) {
    CoroutineSystem* system = SystemBase::Create<CoroutineSystem>();
    std::vector<int> steps;
    Routine routine = CommonUtility::StartCoroutine(Count(&steps, 10));
    system->RemoveSelf();
    // The steps would push 1 and 2 if the routine were still running.
    Step(2, kFrame);
    EXPECT_TRUE(routine.IsFinished());
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_EQ(engine::GameObject::Find("CoroutineRoot"), nullptr);
    EXPECT_FALSE(CommonUtility::StartCoroutine(Count(&steps, 1)).IsValid());
}

}  // namespace
}  // namespace game
