/*
 * Drives trail renderers and animators frame by frame with MainLoop::Step, which takes a number of
 * frames and the seconds each lasts. A trail turns the movement of its transform into points that
 * later age out; an animator turns boolean parameters into a choice of pose and blends its target
 * there. Blending and point laying happen only while frames run, so the tests set positions or
 * parameters first, step, and then look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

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

    // The lifetime of 1 s and the spacing of 0.5 set here decide the point counts the tests
    // expect.
    static TrailRenderer* Make() {
        auto* trail = GameObject::Create("trail")->AddComponent<TrailRenderer>();
        trail->SetTime(1.0f);
        trail->SetMinVertexDistance(0.5f);
        return trail;
    }
};

TEST_F(TrailRendererTest, LaysPointsAsItMovesAndDropsThemAfterTheirTime) {
    TrailRenderer* trail = Make();
    // Hops of 0.25 are exact in binary, so every second one lands exactly 0.5 from the last point
    // and rounding cannot change the count. The first point is also still alive at the end, since
    // only seven more frames, 0.875 s, follow it.
    for (int i = 0; i < 8; ++i) {
        trail->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.25f * static_cast<float>(i)));
        MainLoop::Step(1, 0.125);
    }
    // Moved 1.75 m in 0.25 m hops with 0.5 m spacing: points at z = 0, 0.5, 1, 1.5.
    ASSERT_EQ(trail->positionCount(), 4);
    // Points are indexed from the oldest, so index 0 is the tail and index 3 the newest.
    EXPECT_FLOAT_EQ(trail->GetPosition(3).z, 1.5f);
    // Width and colour run from the head's start values toward the tail's end values.
    EXPECT_LT(trail->WidthAt(0), trail->WidthAt(3));
    EXPECT_LT(trail->ColorAt(0).a, trail->ColorAt(3).a);

    // Emission stops first so that the points can only leave by age, with none laid in their
    // place.
    trail->SetEmitting(false);
    MainLoop::Step(8, 0.125);  // the newest point was laid 0.25 s ago; all are gone after 1 s
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, StopAndClearLeavesNoRibbonAndEmittingAgainStartsAfresh) {
    TrailRenderer* trail = Make();
    // Each hop of 1 is beyond the 0.5 spacing, so each frame lays a point, and 0.08 s is too short
    // for one to expire.
    for (int i = 0; i < 4; ++i) {
        trail->transform()->SetPosition(Vector3(0.0f, 0.0f, static_cast<float>(i)));
        MainLoop::Step(1, 0.02);
    }
    ASSERT_EQ(trail->positionCount(), 4);
    trail->SetEmitting(false);
    trail->Clear();
    // A jump of 7 from the last position would lay a point at once if the trail were still
    // emitting.
    trail->transform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    MainLoop::Step(1, 0.02);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->SetEmitting(true);
    MainLoop::Step(1, 0.02);
    // One point at the new place means the ribbon is not joined to where it stopped before the
    // jump.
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
    // Setting a value that is already held is no change, which is why the count below is 1 and not
    // 2.
    animator->SetBool(crush, true);
    EXPECT_TRUE(animator->GetBool(crush));
    EXPECT_FALSE(animator->GetBool(harvested));
    EXPECT_EQ(animator->changeCount(), 1);
    animator->SetBool(crush, false);
    EXPECT_FALSE(animator->GetBool(crush));
    ResetGlobalState();
}

// States are data: the first true parameter's pose is reached in its seconds, a later true one waits
// behind it, and with none true the target goes back to where it started; a still animator is off
// the per-frame list.
TEST(AnimatorTest, StatesPoseTheTargetAndBlendBackToRest) {
    ResetGlobalState();
    GameObject* crop = GameObject::Create("crop");
    GameObject* plant = GameObject::Create("plant");
    plant->transform()->SetParent(crop->transform(), false);
    plant->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* animator = crop->AddComponent<Animator>();
    AnimatorState cut;
    cut.parameter = "BeenHarvested";
    // Both states repeat the plant's own local position, so the checks tell them apart by scale
    // for this one and by rotation for the other.
    cut.localPosition = {0.0f, 0.5f, 0.0f};
    cut.localScale = {1.0f, 0.2f, 1.0f};
    cut.seconds = 0.1f;
    AnimatorState down;
    down.parameter = "CrushDown";
    down.localPosition = {0.0f, 0.5f, 0.0f};
    down.localRotation = Quaternion::Euler(80, 0, 0);
    down.seconds = 0.2f;
    animator->SetTarget(plant->transform());
    // List order is priority: cut is state 0 and beats down, state 1, when both parameters are
    // true.
    animator->SetStates({cut, down});
    animator->SetRestSeconds(0.5f);
    animator->SetRestOvershoot(1.5f);

    animator->SetBool(Animator::StringToHash("CrushDown"), true);
    EXPECT_EQ(animator->currentState(), 1);
    MainLoop::Step(6, 0.02);
    const float half = Quaternion::Angle(plant->transform()->localRotation(), Quaternion::identity());
    // After 0.12 s of the 0.2 s blend a steady turn would stand at 48 of the 80 degrees; the wide
    // bounds leave room for an easing curve.
    EXPECT_GT(half, 30.0f);
    EXPECT_LT(half, 80.0f);
    // Brings the total to 0.22 s, just past the end of the blend.
    MainLoop::Step(5, 0.02);
    EXPECT_NEAR(Quaternion::Angle(plant->transform()->localRotation(), down.localRotation), 0.0f, 0.01f);
    EXPECT_FALSE(animator->isBlending());

    animator->SetBool(Animator::StringToHash("BeenHarvested"), true);  // listed first: wins
    MainLoop::Step(10, 0.02);
    EXPECT_EQ(animator->currentState(), 0);
    EXPECT_NEAR(plant->transform()->localScale().y, 0.2f, 1e-5f);
    animator->SetBool(Animator::StringToHash("BeenHarvested"), false);
    EXPECT_EQ(animator->currentState(), 1) << "the other parameter is still true";

    // No frame has run since the other parameter went false, so the plant still has the cut scale
    // of 0.2 when the way back to rest begins.
    animator->SetBool(Animator::StringToHash("CrushDown"), false);
    float tallest = 0.0f;  // from the cut pose, the only state that was holding it
    // Thirty frames make 0.6 s, enough for the 0.5 s return. The height is sampled in each frame
    // because the overshoot is gone again by the end.
    for (int frame = 0; frame < 30; ++frame) {
        MainLoop::Step(1, 0.02);
        tallest = std::max(tallest, plant->transform()->localScale().y);
    }
    EXPECT_GT(tallest, 1.01f) << "springs past its rest pose before settling";
    EXPECT_FALSE(animator->isBlending());
    EXPECT_EQ(plant->transform()->localPosition(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(plant->transform()->localScale(), Vector3::one());
    EXPECT_NEAR(Quaternion::Angle(plant->transform()->localRotation(), Quaternion::identity()), 0.0f, 0.01f);
    ResetGlobalState();
}

}  // namespace
}  // namespace engine
