#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/car/wheels/WheelController.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;
using test::CarLikeSuspension;
using test::CarLikeWheel;

class WheelControllerTest : public test::RaceWorld {
protected:
    WheelSuspensionSetting setting = CarLikeSuspension();
};

TEST_F(WheelControllerTest, DroppedCarComesToRestOnAllFourSpringsWithinTwoSeconds) {
    test::CreateFloor(0.0f, GameLayer::Road);
    test::WheeledBox car = test::CreateWheeledBox(Vector3(0, 1.5f, 0), &setting);

    test::Simulate(2.0f);
    std::vector<float> low(4, 1e9f);
    std::vector<float> high(4, -1e9f);
    for (int step = 0; step < 50; ++step) {
        test::Step();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(car.wheels[i]->IsGrounded()) << "wheel " << i << " step " << step;
            low[i] = std::min(low[i], car.wheels[i]->Suspension().springLength);
            high[i] = std::max(high[i], car.wheels[i]->Suspension().springLength);
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(high[i] - low[i], 0.01f) << "wheel " << i;
        EXPECT_GT(low[i], 0.05f) << "a resting wheel is neither bottomed out";
        EXPECT_LT(high[i], setting.springMaxLength) << "nor hanging";
    }
    EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
    // The body floats above the road on its wheels.
    EXPECT_GT(car.body->position().y - 0.4f, 0.2f);
}

TEST_F(WheelControllerTest, HangingWheelAddsItsWeightOnlyAtFullLength) {
    test::WheeledBox car;
    engine::GameObject* object = engine::GameObject::Create("Body");
    object->transform()->SetPosition(Vector3(0, 10, 0));
    car.body = object->AddComponent<engine::Rigidbody>();
    car.body->SetMass(100.0f);
    car.body->SetUseGravity(false);
    WheelController* wheel = test::AddWheel(car.body, Vector3::zero(), &setting, CarLikeWheel());

    wheel->Suspension().springLength = wheel->Suspension().prevSpringLength = 0.2f;
    test::Step();
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_GT(wheel->Suspension().springLength, 0.2f);
    EXPECT_EQ(car.body->velocity().y, 0.0f) << "no weight while the wheel still extends";

    // The recoil overshoots full length in a damped swing; the weight comes with the first step at
    // or past full length: 50 N on 100 kg for one 0.02 s step.
    bool reachedFull = false;
    for (int step = 0; step < 200 && !reachedFull; ++step) {
        const float before = car.body->velocity().y;
        test::Step();
        reachedFull = wheel->Suspension().springLength >= setting.springMaxLength;
        EXPECT_NEAR(car.body->velocity().y - before, reachedFull ? -50.0f / 100.0f * 0.02f : 0.0f, 1e-5f)
            << "step " << step;
    }
    EXPECT_TRUE(reachedFull);
}

TEST_F(WheelControllerTest, LedgeUndersideInTheNearHalfOfARayDoesNotPush) {
    // A thin slab across the back of the disc (wheel centre (0, 0.5, 0), radius 0.5): the rays rising
    // forward from the back rim meet its underside in their near half, normal down; the rays falling
    // backward from the front rim meet its top.
    test::CreateStaticBox(Vector3(0, 0.35f, -0.315f), Vector3(4, 0.1f, 0.57f), false, GameLayer::Road);
    engine::GameObject* object = engine::GameObject::Create("Body");
    object->transform()->SetPosition(Vector3(0, 1.0f, 0));
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    Wheel wheel = CarLikeWheel();
    wheel.radius = 0.5f;
    wheel.raycastCount = 36;  // 12 rays
    WheelController* controller = test::AddWheel(body, Vector3::zero(), &setting, wheel);

    test::Step();  // the wheel centre is 0.5 below the mount: (0, 0.5, 0)
    ASSERT_TRUE(controller->IsGrounded());
    EXPECT_EQ(controller->GroundNormal(), Vector3::up());
    EXPECT_NEAR(controller->GroundPoint().y, 0.4f, 1e-4f) << "only the slab's top counts";
}

TEST_F(WheelControllerTest, SuspensionForceGoesToTheOverrideInsteadOfTheBody) {
    test::CreateFloor(0.0f, GameLayer::Road);
    engine::GameObject* object = engine::GameObject::Create("Body");
    object->transform()->SetPosition(Vector3(0, 0.8f, 0));
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    WheelController* wheel = test::AddWheel(body, Vector3::zero(), &setting, CarLikeWheel());
    Vector3 point;
    Vector3 force;
    wheel->SetSuspensionForceApplyOverride([&](const Vector3& p, const Vector3& f) {
        point = p;
        force = f;
    });

    test::Step();
    ASSERT_TRUE(wheel->IsGrounded());
    EXPECT_GT(force.y, 0.0f);
    EXPECT_EQ(point, Vector3(0, 0.8f, 0));
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace game
