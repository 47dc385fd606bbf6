/*
 * Tests the components that restrain a car: walls, stop volumes, the lane and start holds, and the
 * angular and height limits, with CarRotate alongside. Each test sets up a car, attaches the
 * component, disturbs the body by writing its position, rotation or velocities, and runs whole
 * frames before reading the result. One frame is a step of 0.02 s, from which the expected
 * distances and angles are worked out. Where the engine takes part, a road and a road detector
 * come first, because it gets its speeds from the road.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/engine/AttitudeLimit.h"
#include "game/car/engine/CarAngularLimit.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarFixedAtStart.h"
#include "game/car/engine/CarFixedInRoadForwardPlane.h"
#include "game/car/engine/CarHeightLimit.h"
#include "game/car/engine/CarRotate.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/car/water/CarFloatingOnWaterForce.h"
#include "game/car/wheels/CarGroundSurfaceDetector.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;

using engine::Quaternion;

// Has to match the body volume of the cars CreateCar builds, as each expected nose position is
// computed from it.
constexpr float kHalfLength = 2.0f;  // the test cars' body volume is 4 m long

class CarMotionLimitsTest : public test::RaceWorld {
protected:
    // A static box on `layer`, a trigger unless told otherwise, whose near face is at z = nearZ.
    engine::BoxCollider* Obstacle(int layer, float nearZ, bool trigger = true, float depth = 1.0f) {
        engine::GameObject* object = engine::GameObject::Create("Obstacle");
        object->SetLayer(layer);
        // The box is centred on its transform, so half the depth is added: near face 50 and depth
        // 1 give a centre of 50.5 and a far face at 51.
        object->transform()->SetPosition(Vector3(0, 1, nearZ + depth / 2));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(20, 3, depth));
        box->SetIsTrigger(trigger);
        return box;
    }
    static float Front(const CarEntity* car) { return car->Rigidbody()->position().z + kHalfLength; }
};

// The correction is a position, not just a stop: however far the nose has gone in, it ends on the
// near face with no speed left.
TEST_F(CarMotionLimitsTest, AtAWallTheCarIsPutBackWithItsNoseOnTheWallsNearFace) {
    struct Case {
        const char* name;
        float front;  // where the car's front face starts
        float speed;
        float expectedFront;
    } cases[] = {
        {"short of the wall: untouched", 48.0f, 0, 48.0f},
        {"half a metre into the wall", 50.5f, 0, 50.0f},
        {"driving into it", 49.9f, 10, 50.0f},
        {"deep inside and driving on", 50.9f, 10, 50.0f},
    };
    Obstacle(GameLayer::Wall, 50.0f);
    // The four cars stand side by side at x -6, -3.5, -1 and 1.5, all in front of the same 20 m
    // wide wall.
    float x = -8.5f;
    std::vector<CarEntity*> cars;
    for (const Case& c : cases) {
        cars.push_back(CreateCar({.position = {x += 2.5f, 1, c.front - kHalfLength}}));
        Attach<CarStopAtWall>(cars.back());
        cars.back()->SetSpeed(c.speed);
    }
    // The third car starts 0.1 m short and covers 10 x 0.02 = 0.2 m in a step, which takes its
    // nose to 50.1.
    Frames(2);  // the driving car reaches the wall in its first step and is put back in the second
    for (int step = 0; step < 3; ++step) {  // and so in every step for as long as it overlaps
        for (std::size_t i = 0; i < cars.size(); ++i) {
            EXPECT_NEAR(Front(cars[i]), cases[i].expectedFront, 1e-3f) << cases[i].name << ", step " << step;
            EXPECT_NEAR(cars[i]->Speed(), 0.0f, 1e-4f) << cases[i].name;
        }
        // Starts at 1 to leave out the first car, which is short of the wall: given a speed it
        // would drive on and lose its expected 48.0.
        for (std::size_t i = 1; i < cars.size(); ++i) {
            cars[i]->SetSpeed(5);  // pressing on
        }
        Frames(1);
    }
}

// The nose is half a metre inside a box on another layer, and CarStopAtWall must neither move the
// car back nor react to it.
TEST_F(CarMotionLimitsTest, OnlyWallsStopTheCar) {
    Obstacle(GameLayer::StopVolume, 50.0f);
    CarEntity* car = CreateCar({.position = {0, 1, 50.5f - kHalfLength}});
    Attach<CarStopAtWall>(car);
    Frames(1);
    EXPECT_NEAR(Front(car), 50.5f, 1e-3f);
}

// Unlike the wall, a stop volume also pauses the engine, so releasing the car has to resume it.
// The test ends by showing that the car really drives again.
TEST_F(CarMotionLimitsTest, AStopVolumeHoldsTheCarAndPausesItsEngineUntilItIsGone) {
    CreateRoad({CarType::SportsCar});
    engine::BoxCollider* volume = Obstacle(GameLayer::StopVolume, 30.0f);
    CarEntity* car = CreateCar({.position = {0, 1, 30.5f - kHalfLength}});
    // Added before the engine, which needs to know the road to have a speed set; without one it
    // would not push after the release and the last check would fail.
    car->AddComponent<CarRoadDetector>();
    CarEngine* engine = car->AddComponent<CarEngine>();
    auto* stop = Attach<CarStopAtStopVolume>(car);
    car->SetSpeed(8);
    Frames(3);
    EXPECT_TRUE(stop->IsStopped());
    EXPECT_TRUE(engine->IsPause());
    EXPECT_NEAR(car->Speed(), 0.0f, 1e-4f);

    // The volume is switched off rather than driven out of, since the held car cannot leave it by
    // itself.
    volume->gameObject()->SetActive(false);
    Frames(1);  // the engine was paused for this step's push; it is resumed at its end
    EXPECT_FALSE(stop->IsStopped());
    EXPECT_FALSE(engine->IsPause());
    Frames(1);
    EXPECT_GT(car->Speed(), 0.1f);
}

TEST_F(CarMotionLimitsTest, TheLaneHoldKeepsXAndRemovesYaw) {
    CarEntity* car = CreateCar({.position = {-4, 1, 10}});
    engine::Rigidbody* body = car->Rigidbody();
    auto* lane = Attach<CarFixedInRoadForwardPlane>(car);
    // The lane is the x the car has when the component is attached, so the car must be in place
    // before that.
    EXPECT_FLOAT_EQ(lane->FixedPositionX(), -4.0f);
    // From here the body is pushed off in every way the hold should undo, 0.8 m sideways, 25
    // degrees of yaw and their rates, plus a pitch and a forward speed that it should leave alone.
    body->SetPosition(Vector3(-3.2f, 1, 10));
    body->SetRotation(Quaternion::Euler(-5, 25, 0));
    body->SetVelocity(Vector3(3, 0.5f, 12));
    body->SetAngularVelocity(Vector3(0.1f, 0.8f, 0.05f));
    Frames(1);
    EXPECT_NEAR(body->position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    // The forward speed stays 12 although 25 degrees of yaw are removed: the velocity loses its x
    // part and is not turned with the body.
    EXPECT_NEAR(body->velocity().z, 12.0f, 1e-3f);
    EXPECT_NEAR(body->angularVelocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR((body->rotation() * Vector3::forward()).x, 0.0f, 1e-3f);
    EXPECT_GT(PitchAngle(body->rotation()), 0.0f);  // the pitch stays
}

// The hold keeps x, z and the yaw rate but leaves the height free, so that the springs can take up
// the car's weight before the start.
TEST_F(CarMotionLimitsTest, TheStartHoldLetsTheCarSettleButNotRollOrTurn) {
    CarEntity* car = CreateCar({.position = {-4, 1.2f, 10}, .wheels = true});
    CreateRoad({CarType::SportsCar});
    auto* hold = Attach<CarFixedAtStart>(car);
    EXPECT_EQ(hold->FixedPosition(), Vector3(-4, 1.2f, 10));
    car->Rigidbody()->SetVelocity(Vector3(2, 0, 5));
    car->Rigidbody()->SetAngularVelocity(Vector3(0, 1, 0));
    // Two seconds, long enough for the car to come to rest on its four wheels.
    Frames(100);
    const Vector3 p = car->Rigidbody()->position();
    EXPECT_NEAR(p.x, -4.0f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    EXPECT_LT(p.y, 1.2f);  // settled on the springs
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    EXPECT_NEAR(car->Rigidbody()->angularVelocity().y, 0.0f, 1e-4f);
}

TEST_F(CarMotionLimitsTest, TheAngularLimitActsOnTheBody) {
    CarEntity* car = CreateCar({.position = {0, 1, 10}});
    engine::Rigidbody* body = car->Rigidbody();
    Attach<CarAngularLimit>(car);
    body->SetRotation(Quaternion::Euler(-70, 0, 0));       // nose 70 degrees up, past the 60 limit
    body->SetAngularVelocity(Vector3(-0.3f, 0.2f, 0.0f));  // and still rising
    Frames(1);
    // Pitch 70 is over the limit of 60 and the rate of -0.3 rad/s raises it further, so the rate
    // is replaced by 2 degrees per second the other way.
    EXPECT_NEAR(body->angularVelocity().x, 2.0f * engine::Mathf::Deg2Rad, 2e-3f);  // turned back
    EXPECT_NEAR(body->angularVelocity().y, 0.2f, 2e-3f);  // the yaw rate is the lane hold's business

    // A steep car at rest is turned towards the ground at AdjustForwardSpeed (10 deg/s).
    car->AddComponent<CarGroundSurfaceDetector>();
    car->OnUpdate(0, 0);
    body->SetRotation(Quaternion::Euler(-30, 0, 0));
    // The rates left by the first half must be cleared: a body that is still turning is not
    // straightened.
    body->SetAngularVelocity(Vector3::zero());
    Frames(10);
    // Ten steps of 0.02 s at 10 degrees per second take off 2 degrees, from 30 to 28.
    EXPECT_NEAR(PitchAngle(body->rotation()), 30.0f - 10 * 10 * 0.02f, 0.05f);

    // Not a car floating on water.
    CarEntity* hovercraft =
        CreateCar({.type = "HovercraftEntity", .position = {5, 1, 10}, .buoyancyPoints = {{0, -0.4f, 0}}});
    hovercraft->AddComponent<CarGroundSurfaceDetector>();
    // This component makes the difference: the hovercraft has the same pitch and ground detector
    // as the car before, yet keeps its 30 degrees.
    hovercraft->AddComponent<CarFloatingOnWaterForce>();
    Attach<CarAngularLimit>(hovercraft);
    hovercraft->Rigidbody()->SetRotation(Quaternion::Euler(-30, 0, 0));
    Frames(10);
    EXPECT_NEAR(PitchAngle(hovercraft->Rigidbody()->rotation()), 30.0f, 0.05f);
}

TEST_F(CarMotionLimitsTest, HeightLimitAndRotateAreThePlainRulesTheySay) {
    CarEntity* low = CreateCar({.position = {-4, -1, 10}});
    CarEntity* high = CreateCar({.position = {4, 1, 10}});
    Attach<CarHeightLimit>(low);
    Attach<CarHeightLimit>(high);
    Frames(2);
    // The change is applied once per step and adds up, so two frames give twice the constant. The
    // car at y -1 gets it, the one at y 1 does not.
    EXPECT_NEAR(low->Rigidbody()->velocity().y, -2 * CarHeightLimit::kVelocityChange, 1e-4f);
    EXPECT_NEAR(high->Rigidbody()->velocity().y, 0.0f, 1e-4f);

    CarEntity* spinner = CreateCar({.position = {0, 5, 40}});
    spinner->AddComponent<CarRotate>();
    Frames(50);  // one second
    // A quarter turn about y in 50 steps, or 1.8 degrees per step. Comparing by the angle between
    // rotations avoids depending on how the quaternion is signed.
    EXPECT_NEAR(Quaternion::Angle(spinner->CachedTransform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
}

}  // namespace
}  // namespace game
