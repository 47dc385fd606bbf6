/*
 * Exercises the parent and child arithmetic of Transform: world pose from local values and back,
 * reparenting, caching, change flags and lookup by path. The fixture builds a parent at (10, 0, 0)
 * with yaw 90 and scale 2 plus an unattached child, and the tests attach the child themselves
 * because the way of attaching is part of what they check. Several tests read a value before
 * moving the parent, so that a cached result exists and a stale one would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalState();
        parent = GameObject::Create("parent")->transform();
        child = GameObject::Create("child")->transform();
        parent->SetPosition({10, 0, 0});
        parent->SetRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
    }
    void TearDown() override { ResetGlobalState(); }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, ChildWorldPoseComposesParentTranslationRotationAndScale) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    // Parent yaw 90 turns local forward into world right; scale 2 doubles the offset.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->TransformPoint({0, 0, 1}), {14, 0, 0});
    ExpectNear(child->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(child->InverseTransformPoint({14, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    child->SetPosition({1, 2, 3});
    child->SetParent(parent, true);
    ExpectNear(child->position(), {1, 2, 3});
    // The parent's scale of 2 must be undone in the child's local scale, which becomes 0.5, or the
    // world scale would read 2.
    ExpectNear(child->lossyScale(), {1, 1, 1});

    Transform* other = GameObject::Create("other")->transform();
    other->SetLocalPosition({1, 2, 3});
    other->SetParent(parent, false);
    ExpectNear(other->localPosition(), {1, 2, 3});
    // Kept local values move the object in the world: (1, 2, 3) doubles to (2, 4, 6), yaw 90 turns
    // that to (6, 4, -2), and the parent's position makes it (16, 4, -2).
    ExpectNear(other->position(), parent->TransformPoint({1, 2, 3}));
}

TEST_F(TransformTest, MovingTheParentMovesCachedChildren) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    (void)child->position();  // cache it
    parent->SetPosition({0, 5, 0});
    ExpectNear(child->position(), {2, 5, 0});
    EXPECT_TRUE(child->hasChanged());
}

// Setting the pose a transform has is no change (its children keep their cached poses and their
// change flags stay clear); a zero of the other sign is one.
TEST_F(TransformTest, SettingTheSamePoseChangesNothingButAnotherZeroDoes) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    (void)child->position();
    // The calls above are changes themselves, so the flag is cleared and the count taken only
    // after them.
    child->SetHasChanged(false);
    const std::uint32_t changes = child->changeCount();
    parent->SetPosition(parent->position());
    parent->SetLocalScale(parent->localScale());
    child->SetLocalPosition({0, 0, 1});
    EXPECT_FALSE(child->hasChanged());
    EXPECT_EQ(child->changeCount(), changes);
    // -0.0f == 0.0f holds for floats, so a plain comparison would miss this change; signbit below
    // proves that the new sign was stored.
    child->SetLocalPosition({-0.0f, 0, 1});
    EXPECT_TRUE(child->hasChanged());
    EXPECT_GT(child->changeCount(), changes);
    EXPECT_TRUE(std::signbit(child->localPosition().x));
}

// World poses, matrices and inverses are each made on demand: whichever was asked for last, a
// parent's move reaches all of them, down to the grandchildren.
TEST_F(TransformTest, EveryCachedPartFollowsAnAncestorsMove) {
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    Transform* leaf = GameObject::Create("leaf")->transform();
    leaf->SetParent(child, false);
    leaf->SetLocalPosition({0, 1, 0});
    struct Ask {
        const char* name;
        void (*ask)(const Transform& child, const Transform& leaf);
    } asks[] = {
        {"leaf matrix", [](const Transform&, const Transform& l) { (void)l.localToWorldMatrix(); }},
        {"leaf pose", [](const Transform&, const Transform& l) { (void)l.position(); }},
        {"child inverse", [](const Transform& c, const Transform&) { (void)c.worldToLocalMatrix(); }},
        {"child pose", [](const Transform& c, const Transform&) { (void)c.rotation(); }},
    };
    // Starts at the parent's x from SetUp and grows by 5 before each move, so no pass sets the
    // pose the parent already has, which would count as no change.
    float x = 10;
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.name);
        a.ask(*child, *leaf);
        x += 5;
        parent->SetPosition({x, 0, 0});
        // In the first pass x is 15: the child sits at (17, 0, 0) and the leaf, one local unit up
        // at scale 2, at (17, 2, 0).
        ExpectNear(leaf->position(), {x + 2, 2, 0});
        ExpectNear(leaf->TransformPoint({0, 0, 1}), {x + 4, 2, 0});
        ExpectNear(child->InverseTransformPoint({x + 2, 2, 0}), {0, 1, 0});
        ExpectNear(leaf->InverseTransformPoint({x + 2, 2, 0}), {0, 0, 0});
    }
}

TEST_F(TransformTest, MatricesAreInverses) {
    child->SetParent(parent, false);
    child->SetLocalPosition({3, -1, 2});
    child->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    const Vector3 p{0.5f, 1.5f, -2.0f};
    ExpectNear(child->worldToLocalMatrix().MultiplyPoint3x4(child->localToWorldMatrix().MultiplyPoint3x4(p)), p);
}

TEST_F(TransformTest, FindByNameAndPath) {
    child->SetParent(parent);
    Transform* grandchild = GameObject::Create("leaf")->transform();
    grandchild->SetParent(child);
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/leaf"), grandchild);
    // A bare name matches direct children only; the grandchild needs its path from the parent.
    EXPECT_EQ(parent->Find("leaf"), nullptr);
    EXPECT_EQ(parent->Find("child/missing"), nullptr);
}

TEST_F(TransformTest, CannotParentToOwnDescendant) {
    child->SetParent(parent);
    // This link would close a cycle, so the call must leave the hierarchy as it was.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

}  // namespace
}  // namespace engine
