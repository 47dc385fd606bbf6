/*
 * Steps small worlds and compares the bodies in them with results from simple mechanics, then
 * checks that changes of state reach the body, its transform and the ray queries. A test creates a
 * body, sets it up, pushes it once or through an action run at each fixed step, simulates some
 * time and reads the outcome. Table tests that need a fresh world per row reset the global state
 * before creating anything. Several expected numbers rely on the default step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using test::CreateBox;
using test::CreateFloor;
using test::CreateSphere;
using test::Simulate;

class RigidbodyTest : public PhysicsTest {};

// Attaches the action to the body's own object as a component, so it runs with the fixed steps for
// as long as that object is active. The actions used here capture the raw body pointer, so the
// body has to outlive them.
FixedAction* EveryStep(Rigidbody* body, std::function<void()> action) {
    auto* behaviour = body->gameObject()->AddComponent<FixedAction>();
    behaviour->action = std::move(action);
    return behaviour;
}

TEST_F(RigidbodyTest, FreeFallForOneSecondMatchesHalfGTSquared) {
    // The world integrates semi-implicitly (velocity first, then position), so after n steps of dt
    // the drop is g·dt²·n(n+1)/2 = ½gt² + ½g·t·dt: ½gt² is met within dt/t.
    struct Case {
        float fixedStep;
        float toleranceOfHalfGT2;
    };
    // The excess over ½gt² is 1/n: 50 steps give 2 % (5.003 m against 4.905 m), 200 steps give 0.5
    // %.
    const Case cases[] = {
        {0.02f, 0.021f},  // the game's step: 2 % above ½gt²
        {0.005f, 0.01f},  // a quarter of it: within 1 %
    };
    for (const Case& c : cases) {
        ResetGlobalState();
        Time::SetFixedDeltaTime(c.fixedStep);
        Rigidbody* body = CreateSphere(Vector3(0, 100, 0));
        body->SetAngularDrag(0);
        Simulate(1.0f);
        const double g = 9.81;
        // The step is a float, so the quotient is not exactly 50 or 200; rounding restores the
        // whole number of steps.
        const double n = std::round(1.0 / c.fixedStep);
        const double dt = c.fixedStep;
        const double drop = 100.0 - body->position().y;
        // The tight check is against the discrete sum, within 0.1 % of the drop. The next one,
        // against the continuous formula, has to leave room for the step size.
        EXPECT_NEAR(drop, 0.5 * g * dt * dt * n * (n + 1), 1e-3 * drop) << c.fixedStep;
        EXPECT_NEAR(drop, 0.5 * g, c.toleranceOfHalfGT2 * 0.5 * g) << c.fixedStep;
        EXPECT_NEAR(body->velocity().y, -g, 1e-3 * g) << c.fixedStep;
        EXPECT_FLOAT_EQ(body->transform()->position().y, body->position().y);
    }
}

TEST_F(RigidbodyTest, BoxComesToRestOnStaticBox) {
    test::CreateStaticBox(Vector3(0, 0, 0), Vector3(4, 1, 4));  // top at 0.5
    Rigidbody* box = CreateBox(Vector3(0.3f, 3, -0.2f));
    // The fall of 2 m takes about 0.64 s, which leaves more than two seconds to settle.
    Simulate(3.0f);
    // Top of the static box at 0.5 plus half the height of the 1 m cube.
    EXPECT_NEAR(box->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(box->position().x, 0.3f, 0.01f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->rotation(), Quaternion::identity()), 1.0f);
    // More time at rest, since a body falls asleep only after it has been still for a while.
    Simulate(3.0f);
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, ForceModesReachTheExpectedSpeed) {
    // A 2 kg body, no gravity, pushed for one second (continuous modes) or once (instant modes):
    // every row ends at 3 m/s along +X.
    struct Case {
        ForceMode mode;
        Vector3 push;
        // Force and Acceleration act over the length of a step and need repeating: 6 N on 2 kg
        // adds 0.06 m/s per 0.02 s, which makes 3 m/s after 50 steps. The instant modes give the
        // whole change at once.
        bool everyStep;
    };
    const Case cases[] = {
        {ForceMode::Force, Vector3(6, 0, 0), true},         // F = m·a, a = 3 m/s²
        {ForceMode::Acceleration, Vector3(3, 0, 0), true},  // mass ignored
        {ForceMode::Impulse, Vector3(6, 0, 0), false},      // Δv = J / m
        {ForceMode::VelocityChange, Vector3(3, 0, 0), false},
    };
    for (const Case& c : cases) {
        ResetGlobalState();
        Rigidbody* body = CreateBox(Vector3::zero(), Vector3::one(), 2.0f);
        body->SetUseGravity(false);
        if (c.everyStep) {
            // The row is captured by value, so the stored action does not refer to the loop
            // variable.
            EveryStep(body, [body, c] { body->AddForce(c.push, c.mode); });
        } else {
            body->AddForce(c.push, c.mode);
            EXPECT_EQ(body->velocity(), Vector3::zero()) << "applied at the next step, not at once";
        }
        Simulate(1.0f);
        EXPECT_NEAR(body->velocity().x, 3.0f, 0.03f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
    }
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMoveUnderForce) {
    Rigidbody* body = CreateBox(Vector3(1, 2, 3));
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    EveryStep(body, [body] {
        body->AddForce(Vector3(50, 0, 10));
        // The offset (1,0,1) makes this upward push a torque about X and Z as well, which the
        // frozen rotation has to swallow while the body still rises.
        body->AddForceAtPosition(Vector3(0, 20, 0), body->position() + Vector3(1, 0, 1));
    });
    // Set after the constraints: the frozen X part is dropped immediately, without waiting for a
    // step.
    body->SetVelocity(Vector3(5, 0, 0));
    EXPECT_EQ(body->velocity(), Vector3::zero());
    Simulate(1.0f);
    // Compared exactly, because a frozen axis must not drift even by a rounding error.
    EXPECT_EQ(body->position().x, 1.0f);
    EXPECT_GT(body->position().z, 4.0f);
    EXPECT_GT(body->position().y, 3.0f);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    EXPECT_EQ(body->rotation(), Quaternion::identity());
}

TEST_F(RigidbodyTest, KinematicBodyDoesNotFallAndSweepsToItsMoveTarget) {
    Rigidbody* body = CreateBox(Vector3(0, 5, 0));
    body->SetIsKinematic(true);
    Simulate(3.0f);  // long enough to fall asleep unmoved: the move target must wake it
    EXPECT_EQ(body->position(), Vector3(0, 5, 0));
    EXPECT_EQ(body->velocity(), Vector3::zero());

    // 0.1 m per step = 5 m/s along +Z.
    EveryStep(body, [body] { body->MovePosition(body->position() + Vector3(0, 0, 0.1f)); });
    Simulate(0.5f);
    // 25 steps of 0.1 m. Each target is taken from the current position, so a step that fell short
    // would show in the sum.
    EXPECT_NEAR(body->transform()->position().z, 2.5f, 1e-4f);
    // Nothing sets this velocity; it follows from the move, 0.1 m in 0.02 s.
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    CreateFloor();
    Rigidbody* pusher = CreateBox(Vector3(0, 0.5f, -2));
    pusher->SetIsKinematic(true);
    Rigidbody* pushed = CreateBox(Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0.5f));
    Simulate(3.0f);  // both asleep now
    // Has to hold before the push begins, so that the contact with the moving body is what wakes
    // this one.
    ASSERT_TRUE(pushed->IsSleeping());
    // 0.05 m in each of 100 steps takes the pusher from z = -2 to 3, well beyond where the smaller
    // box is required to be.
    EveryStep(pusher, [pusher] { pusher->MovePosition(pusher->position() + Vector3(0, 0, 0.05f)); });
    Simulate(2.0f);
    EXPECT_GT(pushed->position().z, 1.0f);
}

TEST_F(RigidbodyTest, DeactivatedObjectLeavesTheWorldAndKeepsItsVelocity) {
    Rigidbody* body = CreateBox(Vector3(0, 0, 5));
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetVelocity(Vector3(0, 3, 0));
    body->SetAngularVelocity(Vector3(0, 1, 0));
    Simulate(0.2f);
    // About y = 0.6 after 0.2 s at 3 m/s. The rays below are cast at this height, and the box
    // turns about its own centre, so it stays in their path.
    const Vector3 where = body->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, where.y, 0), Vector3::forward(), hit, 10));

    body->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, where.y, 0), Vector3::forward(), hit, 10));
    EXPECT_FALSE(body->isInWorld());
    EXPECT_EQ(body->GetComponent<Collider>()->bounds().size(), Vector3::zero());
    // Time passes for the world but not for the body, which must stay exactly where it was.
    Simulate(0.5f);
    EXPECT_EQ(body->position(), where);

    body->gameObject()->SetActive(true);
    // Read before any further step: both velocities are back as soon as the object is active
    // again.
    EXPECT_NEAR(body->velocity().y, 3.0f, 1e-5f);
    EXPECT_NEAR(body->angularVelocity().y, 1.0f, 1e-5f);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, where.y, 0), Vector3::forward(), hit, 10));
    Simulate(0.2f);
    EXPECT_NEAR(body->position().y, where.y + 0.6f, 1e-3f);
}

TEST_F(RigidbodyTest, SettingThePoseMovesBodyAndTransformAtOnce) {
    Rigidbody* body = CreateBox(Vector3::zero());
    body->SetPosition(Vector3(10, 0, 0));
    body->SetRotation(Quaternion::Euler(0, 90, 0));
    // No step lies between the setters and these checks, so the setters themselves have to update
    // the transform, and the query below has to see the new pose.
    EXPECT_EQ(body->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(body->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// Moving a part or a body by its transform reaches the next query, also after the part's object got a
// body of its own and left its parent's.
TEST_F(RigidbodyTest, MovesOfPartsAndOfABodyAddedOnAPartReachQueries) {
    Rigidbody* parent = CreateBox(Vector3::zero());
    parent->SetIsKinematic(true);
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(parent->transform(), false);
    part->transform()->SetLocalPosition(Vector3(0, 0, 5));
    part->AddComponent<BoxCollider>();
    Simulate(0.1f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 5), Vector3::down()));
    // The body itself does not move here; only the place of the shape within it changes, and that
    // too must reach the query.
    part->transform()->SetLocalPosition(Vector3(0, 0, 10));
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 10), Vector3::down())) << "a part moved against its body";

    // The part's collider now belongs to this nearer body and must leave the parent's.
    Rigidbody* own = part->AddComponent<Rigidbody>();
    own->SetIsKinematic(true);
    Simulate(0.1f);
    part->transform()->SetPosition(Vector3(30, 0, 0));
    EXPECT_TRUE(Physics::Raycast(Vector3(30, 5, 0), Vector3::down())) << "the part's own body";
    // A shape left behind in the parent's body would still be hit at the old place.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 10), Vector3::down()));
}

TEST_F(RigidbodyTest, TransformChangesReachQueriesOnlyWithAutoSync) {
    struct Case {
        bool autoSync;
        bool hitsBeforeSync;
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        ResetGlobalState();
        // Comes after the reset, so the reset cannot undo it.
        Physics::SetAutoSyncTransforms(c.autoSync);
        Rigidbody* body = CreateBox(Vector3::zero());
        body->SetIsKinematic(true);
        // Makes the old pose known to the queries first, so the next ray shows whether the move
        // alone is enough.
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down()));
        body->transform()->SetPosition(Vector3(20, 0, 0));
        EXPECT_EQ(Physics::Raycast(Vector3(20, 5, 0), Vector3::down()), c.hitsBeforeSync) << c.autoSync;
        Physics::SyncTransforms();
        EXPECT_TRUE(Physics::Raycast(Vector3(20, 5, 0), Vector3::down())) << c.autoSync;
        EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down())) << c.autoSync;
    }
}

TEST_F(RigidbodyTest, SleepingBodyStaysUntilWokenOrPushed) {
    Rigidbody* body = CreateBox(Vector3(0, 10, 0));
    body->SetVelocity(Vector3(0, -5, 0));
    // Putting the body to sleep clears the velocity set just before, so it cannot resume that
    // motion on waking.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    // Gravity is on, yet a sleeping body is not integrated and keeps its exact height.
    Simulate(0.5f);
    EXPECT_EQ(body->position().y, 10.0f);
    body->AddForce(Vector3(0, 1, 0), ForceMode::Impulse);
    Simulate(0.1f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(body->position().y, 10.0f + 0.1f);
    body->Sleep();
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, DragDampsVelocityByOneOverOnePlusDragDtPerStep) {
    Rigidbody* body = CreateBox(Vector3::zero());
    body->SetUseGravity(false);
    body->SetDrag(2.0f);
    body->SetAngularDrag(1.0f);
    body->SetVelocity(Vector3(10, 0, 0));
    body->SetAngularVelocity(Vector3(0, 4, 0));
    Simulate(0.5f);
    const double dt = Time::fixedDeltaTime();
    // 25 steps of 0.02 s divide the speed by 1.04 each time: 10 / 1.04^25 = 3.751. A continuous
    // decay would give 10 / e = 3.679, far outside the tolerance, so the per-step formula itself
    // is tested. The spin is divided by 1.02 each time and ends near 2.438.
    EXPECT_NEAR(body->velocity().x, 10.0 * std::pow(1.0 / (1.0 + 2.0 * dt), 25), 1e-4);
    EXPECT_NEAR(body->angularVelocity().y, 4.0 * std::pow(1.0 / (1.0 + 1.0 * dt), 25), 1e-4);
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedByMaxAngularVelocity) {
    Rigidbody* body = CreateBox(Vector3::zero());
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetMaxAngularVelocity(3.0f);
    // Asks for 100 rad/s at once, whatever the inertia, so that only the cap can bring it down to
    // 3.
    body->AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
    Simulate(0.1f);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CompoundOfChildCollidersSetsCentreOfMassAndPointVelocity) {
    // Two 1 m cubes at x = -1 and x = +2 on one 2 kg body: the centre of mass is halfway.
    GameObject* root = GameObject::Create("Body");
    for (float x : {-1.0f, 2.0f}) {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(root->transform());
        part->transform()->SetLocalPosition(Vector3(x, 0, 0));
        part->AddComponent<BoxCollider>();
    }
    // Added after the children, so the body has to collect the colliders already below it.
    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->SetUseGravity(false);
    // One step passes before the mass properties are read; without gravity the body stays in
    // place.
    Simulate(0.02f);
    EXPECT_NEAR(body->centerOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(body->worldCenterOfMass().x, 0.5f, 1e-5f);

    // A push through the centre of mass does not turn the body; one off it does.
    body->AddForceAtPosition(Vector3(0, 0, 2), body->worldCenterOfMass(), ForceMode::Impulse);
    Simulate(0.02f);
    // An impulse of 2 on 2 kg gives 1 m/s.
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    EXPECT_LT(body->angularVelocity().magnitude(), 1e-5f);
    body->AddForceAtPosition(Vector3(0, 0, 2), body->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    Simulate(0.02f);
    const Vector3 w = body->angularVelocity();
    EXPECT_LT(w.y, -0.1f);  // r × F = (1,0,0) × (0,0,2) = (0,-2,0)
    const Vector3 tip = body->worldCenterOfMass() + Vector3(1, 0, 0);
    // The velocity of a point is v + w × r. For r = (1,0,0) the Z part of the cross product is
    // -w.y, and as w.y is negative the tip moves faster than the centre.
    EXPECT_NEAR(body->GetPointVelocity(tip).z, body->velocity().z - w.y * 1.0f, 1e-4f);

    RaycastHit hit;
    // The two impulses have moved the body along Z, so the ray aims at its present position.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, body->position().z), Vector3::down(), hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Part");
    EXPECT_EQ(hit.rigidbody(), body);
    // The hit's transform is that of the body, while its collider still leads to the child that
    // was struck.
    EXPECT_EQ(hit.transform(), root->transform());
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsCollidersStatic) {
    Rigidbody* body = CreateBox(Vector3(0, 3, 0));
    Destroy(body);
    test::Step(1);  // destroyed at the end of the frame
    // Only the body component was destroyed; the object and its collider live on and can be found
    // by name.
    Collider* collider = GameObject::Find("Box")->GetComponent<Collider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    Simulate(1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    // The top was at 3 + 0.5. One step of falling is about 4 mm, within the 1 cm allowed, whereas
    // a body still falling for the second simulated above would be metres lower.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-2f);  // it did not fall far before the frame ended
}

}  // namespace
}  // namespace engine
