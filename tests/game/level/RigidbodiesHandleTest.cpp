/*
 * Checks that a handle can bring recorded rigid bodies back to the pose, parent and rest they had
 * when recorded. Three bricks are built under a wall and recorded; two are then knocked loose and
 * the third is destroyed. The reset has to restore the two, report them through the callback and
 * pass over the destroyed one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/RigidbodiesHandle.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

class RigidbodiesHandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetGlobalState();
        wall = engine::GameObject::Create("Wall")->transform();
        wall->SetPosition(Vector3(0, 0, 50));
    }
    void TearDown() override { engine::ResetGlobalState(); }

    // Builds a brick at a position local to the wall. Since the wall stands at z = 50, local and
    // world positions differ, and a reset that mixed them up would be noticed.
    engine::Rigidbody* Brick(const Vector3& local) {
        engine::GameObject* brick = engine::GameObject::Create("Brick");
        brick->transform()->SetParent(wall, false);
        brick->transform()->SetLocalPosition(local);
        brick->AddComponent<engine::BoxCollider>();
        return brick->AddComponent<engine::Rigidbody>();
    }

    engine::Transform* wall = nullptr;
};

TEST_F(RigidbodiesHandleTest, ResetPutsEveryLiveBodyBackStillAndAsleep) {
    engine::Rigidbody* a = Brick(Vector3(-1, 0.5f, 0));
    engine::Rigidbody* b = Brick(Vector3(1, 0.5f, 0));
    engine::Rigidbody* gone = Brick(Vector3(0, 1.5f, 0));
    RigidbodiesHandle handle;
    // Recorded once on its own first, so that a handle that appended would end up with four
    // entries instead of three.
    handle.RecordRigidbodies({gone});
    handle.RecordRigidbodies({a, b, gone});  // replaces what was recorded
    ASSERT_EQ(handle.Rigidbodies().size(), 3u);

    // Knocked down: loose in the world, moving, turned, scaled.
    for (engine::Rigidbody* body : {a, b}) {
        // Detached with its world pose kept: the first brick goes from world (-1, 0.5, 50) to (-1,
        // 0.2, 54) on the next line. The reset must therefore restore the parent as well, because
        // the local position means nothing without it.
        body->transform()->SetParent(nullptr, true);
        body->transform()->SetPosition(body->transform()->position() + Vector3(0, -0.3f, 4));
        body->transform()->SetRotation(Quaternion::Euler(20, 40, 0));
        body->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        body->SetVelocity(Vector3(0, 2, 8));
        body->SetAngularVelocity(Vector3(1, 0, 3));
    }
    // The handle is not told about this and still has the body on record, so the reset has to
    // notice by itself that it is gone.
    engine::Destroy(gone->gameObject());

    std::vector<engine::Rigidbody*> reset;
    handle.ResetRigidbodies([&reset](engine::Rigidbody* body) { reset.push_back(body); });
    // Compares order too: the callback gets the surviving bodies in the order they were recorded.
    EXPECT_EQ(reset, (std::vector<engine::Rigidbody*>{a, b}));
    const Vector3 locals[] = {Vector3(-1, 0.5f, 0), Vector3(1, 0.5f, 0)};
    for (int i = 0; i < 2; ++i) {
        engine::Rigidbody* body = reset[i];
        EXPECT_EQ(body->transform()->parent(), wall);
        EXPECT_EQ(body->transform()->localPosition(), locals[i]);
        EXPECT_EQ(body->transform()->localRotation(), Quaternion::identity());
        EXPECT_EQ(body->transform()->localScale(), Vector3::one());
        EXPECT_EQ(body->velocity(), Vector3::zero());
        EXPECT_EQ(body->angularVelocity(), Vector3::zero());
        // Zero velocity alone would not do: a body that is awake takes part in the simulation
        // again, and a stacked wall could start to shift.
        EXPECT_TRUE(body->IsSleeping());
    }
    // A second reset on bodies already in place, showing that the record is not used up by the
    // first and that the callback may be left out.
    handle.ResetRigidbodies();  // without a callback
    EXPECT_EQ(a->transform()->parent(), wall);
}

}  // namespace
}  // namespace game
