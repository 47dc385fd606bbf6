/*
 * Puts cars into one deep box of water and checks which force they get, how they move under it and
 * when a splash is counted. A test creates a car, switches gravity on where its weight matters and
 * attaches the creator component, which gives the car a water detector and, by vehicle type, a
 * floating or a sinking force. Frames then runs the world, and the results are read from the rigid
 * body and the detector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/water/CarFloatingOnWaterForce.h"
#include "game/car/water/CarFloatingOnWaterSetting.h"
#include "game/car/water/CarInWaterForceCreator.h"
#include "game/car/water/CarSinkInWaterForce.h"
#include "game/car/water/CarWaterDetector.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::Json;

// Top of the water box built in SetUp: its centre at y = -19 plus half of its 40 m height. Change
// the two together.
constexpr float kSurface = 1.0f;

class CarWaterTest : public test::RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // Hovercraft templates name this asset by path, so it must be on the shelf before such a
        // car is built.
        shelf.Add<CarFloatingOnWaterSetting>("Assets/Game/Car/Floating.asset");
        // Deep water over x in [-10, 10], z in [0, 200], surface at y = 1, no bed.
        Build({{"name", "Water"},
               {"layer", GameLayer::Water},
               {"localPosition", {0, -19, 100}},
               {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {20, 40, 200}}}})}});
    }

    // The force points sit 0.4 m below the body's centre at mirrored corners, so a level hull
    // loads them equally.
    CarEntity* CreateHovercraft(float y) {
        CarEntity* car = CreateCar(
            {.type = "HovercraftEntity",
             .position = {-4, y, 50},
             .buoyancyPoints = {{-0.9f, -0.4f, 1.4f}, {0.9f, -0.4f, 1.4f}, {-0.9f, -0.4f, -1.4f}, {0.9f, -0.4f, -1.4f}},
             .customize = [](Json& entity, Json&) {
                 entity["floatingOnWaterSetting"] = "Assets/Game/Car/Floating.asset";
             }});
        car->Rigidbody()->SetUseGravity(true);
        return car;
    }
};

TEST_F(CarWaterTest, AHovercraftFloatsLevelWhereAnyOtherVehicleSinks) {
    CarEntity* hovercraft = CreateHovercraft(1.2f);
    hovercraft->Rigidbody()->SetRotation(engine::Quaternion::Euler(-8, 0, 4));  // lands askew
    CarEntity* sportsCar = CreateCar({.position = {4, 0.5f, 50}});
    sportsCar->Rigidbody()->SetUseGravity(true);
    Attach<CarInWaterForceCreator>(hovercraft);
    Attach<CarInWaterForceCreator>(sportsCar);
    // The creator is already gone from the hovercraft when Attach returns; the force it chose
    // stays in its place.
    EXPECT_FALSE(hovercraft->ContainComponent(CarInWaterForceCreator::UniqueId()));
    EXPECT_TRUE(hovercraft->ContainComponent(CarFloatingOnWaterForce::UniqueId()));
    EXPECT_FALSE(hovercraft->ContainComponent(CarSinkInWaterForce::UniqueId()));
    EXPECT_TRUE(sportsCar->ContainComponent(CarSinkInWaterForce::UniqueId()));
    EXPECT_FALSE(sportsCar->ContainComponent(CarFloatingOnWaterForce::UniqueId()));

    Frames(50);  // 1 s
    // The sinking car falls with the 40 % of gravity the water leaves.
    EXPECT_NEAR(sportsCar->Rigidbody()->velocity().y, -0.4f * 9.81f * 1.0f, 0.1f);

    Frames(250);  // 5 s more
    const engine::Rigidbody* body = hovercraft->Rigidbody();
    // Comparing the up directions ignores any turn about the vertical, which says nothing about
    // floating level.
    const engine::Vector3 up = body->rotation() * engine::Vector3::up();
    EXPECT_LT(engine::Vector3::Angle(up, engine::Vector3::up()), 1.0f) << "floats level";
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    // 1.2 t on four points of 5000 N per metre: each point about 0.59 m under the surface.
    const float depth = kSurface - (body->position().y - 0.4f);
    // The lift grows linearly down to 1 m, so the formula holds here: 1200 * 9.81 / 20000 = 0.589
    // m, with the body's centre at about y = 0.81.
    EXPECT_NEAR(depth, test::kCarMass * 9.81f / 20000.0f, 0.03f);
}

TEST_F(CarWaterTest, TheSplashComesOncePerEntryAndNeverFromTheCheckAtAttach) {
    CarEntity* under = CreateHovercraft(0.5f);
    Attach<CarInWaterForceCreator>(under);
    auto* detector = under->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    ASSERT_NE(detector, nullptr);
    EXPECT_TRUE(detector->IsInWater());
    EXPECT_EQ(detector->WaterEntryCount(), 0) << "a car changed under water does not splash";
    Frames(5);
    EXPECT_EQ(detector->WaterEntryCount(), 0);

    // The surface is 5 m below, about 1 s of free fall, so the 100 frames (2 s) include the entry.
    CarEntity* falling = CreateCar({.position = {4, 6, 50}});
    falling->Rigidbody()->SetUseGravity(true);
    Attach<CarInWaterForceCreator>(falling);
    auto* fallingDetector = falling->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    EXPECT_FALSE(fallingDetector->IsInWater());
    Frames(100);
    EXPECT_TRUE(fallingDetector->IsInWater());
    EXPECT_EQ(fallingDetector->WaterEntryCount(), 1);
    EXPECT_NEAR(fallingDetector->WaterSurfacePoint().y, kSurface, 1e-3f);

    // Out (lifted clear) and back in: a second splash.
    falling->Rigidbody()->SetPosition(engine::Vector3(4, 3, 50));
    // Stops the sinking motion. From rest the 2 m down to the surface take about 0.64 s, so the
    // car is still dry one frame later and in again within the next 100.
    falling->Rigidbody()->SetVelocity(engine::Vector3::zero());
    Frames(1);
    EXPECT_FALSE(fallingDetector->IsInWater());
    Frames(100);
    EXPECT_EQ(fallingDetector->WaterEntryCount(), 2);
}

// The setting is present but the template has no buoyancy points. The detector is added all the
// same.
TEST_F(CarWaterTest, AHovercraftWithoutForcePointsGetsNoFloatingForce) {
    CarEntity* bare =
        CreateCar({.type = "HovercraftEntity", .position = {-4, 0.5f, 50}, .customize = [](Json& entity, Json&) {
                       entity["floatingOnWaterSetting"] = "Assets/Game/Car/Floating.asset";
                   }});
    Attach<CarInWaterForceCreator>(bare);
    Frames(1);
    EXPECT_FALSE(bare->ContainComponent(CarFloatingOnWaterForce::UniqueId()));
    EXPECT_TRUE(bare->ContainComponent(CarWaterDetector::UniqueId()));
}

// Water and the floors under dry segments lie under every place a car can be; where the probe finds
// nothing at all (between segments, past the road's end) the last state stands.
TEST_F(CarWaterTest, AProbeThatFindsNoWaterLayerKeepsTheLastState) {
    CarEntity* car = CreateCar({.position = {4, 0.5f, 50}});
    Attach<CarInWaterForceCreator>(car);
    const auto* detector = car->GetComponent<CarWaterDetector>(CarWaterDetector::UniqueId());
    ASSERT_TRUE(detector->IsInWater());
    car->Rigidbody()->SetPosition(engine::Vector3(40, 0.5f, 50));  // beside the water: nothing below
    Frames(3);
    EXPECT_TRUE(detector->IsInWater());
    EXPECT_EQ(detector->WaterEntryCount(), 0);
}

}  // namespace
}  // namespace game
