/*
 * Runs Transform shortcuts such as DOMove and DORotate on a real object and checks the values they
 * reach, then checks that freeing the object ends the tweens that write to it. The fixture creates
 * one object at (1, 2, 3), and that position shows whether untouched axes were kept. The lifetime
 * tests rest on the link between a tween and its object: a shortcut makes the link itself, while a
 * plain tween needs SetLink. Freeing the object kills the linked tweens, so no later step writes
 * through the freed transform.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenLink.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

constexpr double kFrame = 0.02;

class TransformTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, so the object is created in the fresh state and is not affected
        // by it.
        ResetGlobalState();
        object = GameObject::Create("moved");
        transform = object->transform();
        transform->SetPosition({1.0f, 2.0f, 3.0f});
    }
    void TearDown() override { ResetGlobalState(); }

    // These are plain pointers to an object the engine frees. After a test destroys it, neither
    // may be used.
    GameObject* object = nullptr;
    Transform* transform = nullptr;
};

// One table row: start launches the tween on the shared transform and returns its handle, and
// check reads the transform once the tween has finished.
struct ShortcutCase {
    const char* name;
    std::function<TweenHandle(Transform*)> start;
    std::function<void(const Transform&)> check;
};

void ExpectVector(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTweenTest, ShortcutsReachTheirEndValues) {
    const ShortcutCase cases[] = {
        {"move",
         [](Transform* t) {
             return DOMove(t, {4.0f, 5.0f, 6.0f}, 0.1f);
         },
         [](const Transform& t) {
             ExpectVector(t.position(), {4.0f, 5.0f, 6.0f});
         }},
        {"move y keeps x and z", [](Transform* t) { return DOMoveY(t, 9.0f, 0.1f); },
         [](const Transform& t) {
             ExpectVector(t.position(), {1.0f, 9.0f, 3.0f});
         }},
        {"local move z", [](Transform* t) { return DOLocalMoveZ(t, -1.0f, 0.1f); },
         [](const Transform& t) {
             ExpectVector(t.localPosition(), {1.0f, 2.0f, -1.0f});
         }},
        {"uniform scale", [](Transform* t) { return DOScale(t, 2.0f, 0.1f); },
         [](const Transform& t) {
             ExpectVector(t.localScale(), {2.0f, 2.0f, 2.0f});
         }},
        {"local rotate",
         [](Transform* t) {
             return DOLocalRotate(t, {0.0f, 90.0f, 0.0f}, 0.1f);
         },
         [](const Transform& t) {
             // Rotations are compared by the angle between them, because a quaternion and its
             // negation describe the same rotation and a comparison by component could fail.
             EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
         }},
        {"rotate beyond 360 turns through the angles",
         [](Transform* t) {
             // 450 degrees is one full turn plus 90, so the final orientation equals that of 90
             // degrees.
             return DORotate(t, {0.0f, 450.0f, 0.0f}, 0.1f, RotateMode::FastBeyond360);
         },
         [](const Transform& t) { EXPECT_LT(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 90, 0)), 0.01f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one transform, so each starts from the same pose. The checks for
        // unchanged axes, such as x = 1 and z = 3 after a move in y, depend on it.
        transform->SetPosition({1.0f, 2.0f, 3.0f});
        transform->SetLocalScale(Vector3::one());
        transform->SetRotation(Quaternion::identity());
        TweenHandle tween = c.start(transform);
        // Five frames of 0.02 s are exactly the 0.1 s the tweens last, so they must have finished
        // and been killed by now.
        MainLoop::Step(5, kFrame);
        c.check(*transform);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TransformTweenTest, EulerBeyond360PassesThroughTheMiddleAngle) {
    // The start and end orientations are equal, so blending between the two rotations would not
    // turn the object at all. Half of 0.2 s with linear easing has to show 180 degrees, which
    // proves that the angles themselves are tweened.
    DORotate(transform, {0.0f, 360.0f, 0.0f}, 0.2f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    MainLoop::Step(5, kFrame);
    EXPECT_LT(Quaternion::Angle(transform->rotation(), Quaternion::Euler(0, 180, 0)), 0.01f);
}

TEST_F(TransformTweenTest, KillTargetStopsTheShortcutsOfATransform) {
    DOMove(transform, {9.0f, 9.0f, 9.0f}, 1.0f);
    DOScale(transform, 3.0f, 1.0f);
    // The shortcuts register the transform as their target, so one call finds both. They are
    // killed before their first step, which leaves the position as it was.
    EXPECT_EQ(Tweens::KillTarget(transform), 2);
    MainLoop::Step(2, kFrame);
    ExpectVector(transform->position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(TransformTweenTest, DestroyingALinkedObjectKillsItsTweensBeforeItIsFreed) {
    std::vector<std::string> log;
    TweenHandle move = DOMove(transform, {9.0f, 9.0f, 9.0f}, 1.0f).OnKill([&] { log.push_back("move killed"); });
    float value = 0.0f;
    TweenHandle linked =
        Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetLink(object).OnKill([&] {
            log.push_back("linked killed");
        });
    // Both tweens share one TweenLink component on the object, and the move is counted although it
    // was not linked by hand.
    EXPECT_EQ(object->GetComponent<TweenLink>()->linkedCount(), 2);
    MainLoop::Step(2, kFrame);
    Destroy(object);  // freed at the end of this frame
    MainLoop::Step(1, kFrame);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(log.size(), 2u);
    MainLoop::Step(2, kFrame);  // nothing may touch the freed transform
}

TEST_F(TransformTweenTest, ObjectFreedFromInsideATweenCallbackIsSafe) {
    bool killed = false;
    DOMove(transform, {9.0f, 9.0f, 9.0f}, 1.0f).OnKill([&] { killed = true; });
    float value = 0.0f;
    // The callback captures a copy of the pointer. The tween that runs it is not linked to the
    // object, so destroying the object does not kill that tween in the middle of its own callback.
    GameObject* target = object;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.02f).OnComplete([target] {
        DestroyImmediate(target);
    });
    // In frame 1 the callback frees the object while tweens are being stepped and the move is
    // still active. The later frames would write through the freed transform if the move had
    // survived.
    MainLoop::Step(3, kFrame);
    EXPECT_TRUE(killed);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TransformTweenTest, ObjectFreedWithoutOnDestroyKillsItsTweensSilently) {
    object->SetActive(false);  // components added now never wake, so never get OnDestroy
    bool onKill = false;
    TweenHandle move = DOMove(transform, {9.0f, 9.0f, 9.0f}, 1.0f).OnKill([&] { onKill = true; });
    // The tween ends here as well, but silently: the handle turns inactive and OnKill is not
    // called, unlike in the tests where the object was active.
    DestroyImmediate(object);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(onKill);
    MainLoop::Step(2, kFrame);
}

}  // namespace
}  // namespace engine
