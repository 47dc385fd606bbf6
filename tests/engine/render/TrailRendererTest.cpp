#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/render/Animator.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }

    static TrailRenderer* Make() {
        auto* trail = GameObject::Create("trail")->AddComponent<TrailRenderer>();
        trail->SetTime(1.0f);
        trail->SetMinVertexDistance(0.5f);
        return trail;
    }
};

TEST_F(TrailRendererTest, LaysPointsAsItMovesAndDropsThemAfterTheirTime) {
    TrailRenderer* trail = Make();
    for (int i = 0; i < 8; ++i) {
        trail->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.25f * static_cast<float>(i)));
        MainLoop::Step(1, 0.125);
    }
    // Moved 1.75 m in 0.25 m hops with 0.5 m spacing: points at z = 0, 0.5, 1, 1.5.
    ASSERT_EQ(trail->positionCount(), 4);
    EXPECT_FLOAT_EQ(trail->GetPosition(3).z, 1.5f);
    // Width and colour run from the head's start values toward the tail's end values.
    EXPECT_LT(trail->WidthAt(0), trail->WidthAt(3));
    EXPECT_LT(trail->ColorAt(0).a, trail->ColorAt(3).a);

    trail->SetEmitting(false);
    MainLoop::Step(8, 0.125);  // the newest point was laid 0.25 s ago; all are gone after 1 s
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, StopAndClearLeavesNoRibbonAndEmittingAgainStartsAfresh) {
    TrailRenderer* trail = Make();
    for (int i = 0; i < 4; ++i) {
        trail->transform()->SetPosition(Vector3(0.0f, 0.0f, static_cast<float>(i)));
        MainLoop::Step(1, 0.02);
    }
    ASSERT_EQ(trail->positionCount(), 4);
    trail->SetEmitting(false);
    trail->Clear();
    trail->transform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->SetEmitting(true);
    MainLoop::Step(1, 0.02);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).z, 10.0f);
}

TEST(AnimatorTest, BooleansByHashedNameDefaultToFalse) {
    ResetGlobalState();
    auto* animator = GameObject::Create("crop")->AddComponent<Animator>();
    const int crush = Animator::StringToHash("CrushDown");
    const int harvested = Animator::StringToHash("BeenHarvested");
    EXPECT_NE(crush, harvested);
    EXPECT_EQ(crush, Animator::StringToHash("CrushDown"));
    EXPECT_FALSE(animator->GetBool(crush));
    animator->SetBool(crush, true);
    animator->SetBool(crush, true);
    EXPECT_TRUE(animator->GetBool(crush));
    EXPECT_FALSE(animator->GetBool(harvested));
    EXPECT_EQ(animator->changeCount(), 1);
    animator->SetBool(crush, false);
    EXPECT_FALSE(animator->GetBool(crush));
    ResetGlobalState();
}

}  // namespace
}  // namespace engine
