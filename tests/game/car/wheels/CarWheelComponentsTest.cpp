/*
 * Checks the components that act on a car's wheels: visible wheels that follow the springs and
 * spin with the speed, and a handler that takes velocity into the ground away when a spring
 * bottoms out. The tests add the components to a shown car, set the state these read (spring
 * length, bottom-out flag, speed) by hand, then step the world or call the handler directly.
 * Visible wheels move only in drawn frames, so tests that need them turn a global drawing switch
 * on and must turn it off again.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"
#include "game/car/CarAssembly.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarWheelRotate.h"
#include "game/car/wheels/CarWheelBottomOutHandle.h"
#include "game/car/wheels/WheelController.h"
#include "game/car/wheels/WheelSuspensionViewSync.h"
#include "game/core/GameLayer.h"
#include "game/data/settings/CarSetting.h"
#include "game/level/RoadEntity.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Json;
using engine::Quaternion;
using engine::Vector3;

// Uses shipped cars where the vehicle type matters and a car built from JSON where the numbers of
// wheels and view wheels must differ.
class CarWheelComponentsTest : public test::ShippedRaceWorld {
protected:
    // A sports car template with `controllers` wheels and `views` view wheels.
    CarEntity* ShowCarWithWheels(int controllers, int views) {
        // Kinematic: nothing moves the car while the views are checked.
        Json json = Json::parse(R"({"name": "Car", "components": [{"type": "Rigidbody", "isKinematic": true}]})");
        Json entity = {{"type", "SportsCarEntity"}, {"rigidbody", {{"path", ""}}}};
        Json children = Json::array();
        // Odd wheels sit at x = 0.9, even ones at x = -0.9, and the first two in front: wheel 3 is
        // at (0.9, -0.2, -1.4).
        for (int i = 0; i < controllers; ++i) {
            const std::string id = "wheel" + std::to_string(i);
            children.push_back(
                {{"name", "Wheel" + std::to_string(i)},
                 {"localPosition", {i % 2 ? 0.9 : -0.9, -0.2, i < 2 ? 1.4 : -1.4}},
                 {"components", {{{"type", "WheelController"}, {"id", id}, {"parentRigidbody", {{"path", ""}}}}}}});
            // The first push_back turns the missing key into an array, so with a count of 0 the
            // field is absent, not an empty list.
            entity["allWheelControllers"].push_back(id);
        }
        for (int i = 0; i < views; ++i) {
            const std::string id = "view" + std::to_string(i);
            // The height of 5 m is far from any spring position, which makes a view that was never
            // moved easy to tell.
            children.push_back({{"name", "View" + std::to_string(i)}, {"id", id}, {"localPosition", {0, 5, 0}}});
            entity["allWheelViewTransforms"].push_back(id);
        }
        // Copies the entity into the template, so this has to come after the loops that fill its
        // two lists.
        json["components"].push_back(entity);
        json["children"] = children;
        return Show<CarEntity>(Build(json));
    }
};

TEST_F(CarWheelComponentsTest, ViewWheelsFollowTheSpringsAsFarAsBothListsReach) {
    engine::Graphics::SetRenderWithoutDevice(true);  // the views only move in drawn frames
    for (const auto& [controllers, views] : {std::pair{2, 4}, std::pair{4, 2}}) {
        SCOPED_TRACE(std::to_string(controllers) + " controllers, " + std::to_string(views) + " views");
        CarEntity* car = ShowCarWithWheels(controllers, views);
        car->AddComponent<WheelSuspensionViewSync>();
        // Only one spring is set by hand. The check below reads each spring's length after the
        // steps, so it compares with whatever length the wheel has then.
        car->AllWheelControllers()[0]->Suspension().springLength = 0.3f;
        test::Step(2);
        // Both cases sync two pairs. With 2 controllers and 4 views, views 2 and 3 must stay at
        // their parked position; with 4 and 2 no view is left over.
        const int synced = std::min(controllers, views);
        for (int i = 0; i < views; ++i) {
            const engine::Transform* view = car->AllWheelViewTransforms()[i];
            if (i < synced) {
                const WheelController& wheel = *car->AllWheelControllers()[i];
                EXPECT_EQ(view->position(),
                          wheel.transform()->position() - Vector3(0, wheel.Suspension().springLength, 0))
                    << "view " << i;
            } else {
                EXPECT_EQ(view->localPosition(), Vector3(0, 5, 0)) << "view " << i << " is left alone";
            }
        }
        // Hides this car before the next case shows another one at the same place.
        car->OnHide(false, std::any());
    }
    // The switch is global and the next test requires it to be off. The checks above are EXPECTs,
    // so a failed one still gets here; a failed ASSERT would return with the switch on.
    engine::Graphics::SetRenderWithoutDevice(false);
}

// Headless, nothing is drawn: the view wheels stay where they are and do not spin.
TEST_F(CarWheelComponentsTest, ViewWheelsStayInFramesThatAreNotDrawn) {
    ASSERT_FALSE(engine::Graphics::framesDrawn());
    CarEntity* car = ShowCarWithWheels(4, 4);
    car->AddComponent<WheelSuspensionViewSync>();
    car->AddComponent<CarWheelRotate>();
    // A spring length and a speed are both set, so a drawn frame would have something to move and
    // something to turn.
    car->AllWheelControllers()[0]->Suspension().springLength = 0.3f;
    car->SetSpeed(10.0f);
    test::Step(2);
    for (const engine::Transform* view : car->AllWheelViewTransforms()) {
        EXPECT_EQ(view->localPosition(), Vector3(0, 5, 0));
        EXPECT_EQ(view->localRotation(), Quaternion::identity());
    }
    car->OnHide(false, std::any());
}

TEST_F(CarWheelComponentsTest, RailAndWaterVehiclesDropTheViewSyncAndOnlyWheeledSpinnersKeepTheSpin) {
    const struct {
        const char* car;
        bool viewSync;
        bool wheelRotate;
    } cases[] = {
        {"NpcSportsCar", true, true},  {"NpcTrain", false, false},      {"NpcSnowBike", true, false},
        {"NpcBigFeetCar", true, true}, {"NpcHovercraft", false, false}, {"NpcTank", true, false},
        {"NpcHarvester", true, true},  {"NpcMudCar", true, true},
    };
    for (const auto& c : cases) {
        CarEntity* car = ShowCar(c.car);
        car->AddComponent<WheelSuspensionViewSync>();
        car->AddComponent<CarWheelRotate>();
        // No step runs in between: a component that does not suit the vehicle is already gone when
        // AddComponent returns.
        EXPECT_EQ(car->ContainComponent(WheelSuspensionViewSync::UniqueId()), c.viewSync) << c.car;
        EXPECT_EQ(car->ContainComponent(CarWheelRotate::UniqueId()), c.wheelRotate) << c.car;
    }
}

TEST_F(CarWheelComponentsTest, BottomedOutWheelsRemoveOnlyTheMotionIntoTheGround) {
    // Flat ground, and beside it a slab tilted 20 degrees nose-down.
    test::CreateStaticBox(Vector3(0, -0.5f, 0), Vector3(6, 1, 12), false, GameLayer::Road);
    const Quaternion tilt = Quaternion::Euler(20, 0, 0);
    engine::BoxCollider* slope =
        test::CreateStaticBox(Vector3(10, -0.5f, 0), Vector3(6, 1, 12), false, GameLayer::Road);
    slope->transform()->SetRotation(tilt);
    // The slab turns about its own centre, so the middle of its top face lies half its 1 m
    // thickness along the tilted up direction, not straight above the centre.
    const Vector3 slopeTop = Vector3(10, -0.5f, 0) + tilt * Vector3(0, 0.5f, 0);

    const struct {
        const char* ground;
        Vector3 position;
        Quaternion rotation;
        Vector3 normal;
    } cases[] = {
        {"flat", Vector3(0, 0.8f, 0), Quaternion::identity(), Vector3::up()},
        {"slope", slopeTop + tilt * Vector3(0, 0.8f, 0), tilt, tilt * Vector3::up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground);
        const Vector3 normal = c.normal;
        CarEntity* car = ShowCar("NpcSportsCar", c.position);
        // Lying parallel to the ground, the car has all four wheels at the same distance from it.
        // Gravity is off so that it adds no velocity of its own.
        car->Rigidbody()->SetRotation(c.rotation);
        car->Rigidbody()->SetUseGravity(false);
        auto* handle = car->AddComponent<CarWheelBottomOutHandle>();
        test::Step();  // the wheels find the ground
        for (WheelController* wheel : car->AllWheelControllers()) {
            ASSERT_TRUE(wheel->IsGrounded());
            ASSERT_EQ(wheel->GroundNormal(), normal);
        }
        engine::Rigidbody* body = car->Rigidbody();

        body->SetVelocity(Vector3(1, -3, 5));
        // Called directly instead of through a step, so that neither springs nor integration
        // change the velocity between setting and checking it.
        handle->OnEntityFixedUpdate(0.02f, 0.02f);
        EXPECT_EQ(body->velocity(), Vector3(1, -3, 5)) << "no wheel bottomed out";

        // Two wheels report it, yet the result must equal a single projection. On flat ground (1,
        // -3, 5) becomes (1, 0, 5); on the slope it becomes about (1, -1.96, 5.38), which runs
        // along the surface.
        car->AllWheelControllers()[0]->Suspension().springBottomOut = true;
        car->AllWheelControllers()[3]->Suspension().springBottomOut = true;
        handle->OnEntityFixedUpdate(0.02f, 0.02f);
        EXPECT_EQ(body->velocity(), Vector3::ProjectOnPlane(Vector3(1, -3, 5), normal));
        EXPECT_NEAR(Vector3::Dot(body->velocity(), normal), 0.0f, 1e-5f);

        // Both flags are still set, as no step has run since, so it is the direction alone that
        // spares this velocity: its part along the normal is 2 on flat ground and about 3.7 on the
        // slope.
        const Vector3 away = normal * 2 + Vector3(0, 0, 5);
        body->SetVelocity(away);
        handle->OnEntityFixedUpdate(0.02f, 0.02f);
        EXPECT_EQ(body->velocity(), away) << "moving away from the ground is kept";
    }
}

TEST_F(CarWheelComponentsTest, WheelsSpinWithTheCarsSpeed) {
    engine::Graphics::SetRenderWithoutDevice(true);  // they only turn in drawn frames
    CarEntity* car = ShowCar("NpcMudCar", Vector3(0, 20, 0));
    car->Rigidbody()->SetUseGravity(false);
    car->AddComponent<CarWheelRotate>();
    car->SetSpeed(10.0f);
    test::Step();
    // One step is one frame of 0.02 s, and the rate gives degrees per metre travelled.
    const float degrees = 10.0f * car->WheelRotateSpeedRate() * 0.02f;
    for (const engine::Transform* view : car->AllWheelViewTransforms()) {
        EXPECT_EQ(view->localRotation(), Quaternion::Euler(degrees, 0, 0));
    }
    // The same angle the other way brings the wheel back to its start, which shows that the turn
    // adds up over frames instead of being set from the current speed.
    car->SetSpeed(-10.0f);
    test::Step();
    EXPECT_EQ(car->AllWheelViewTransforms()[0]->localRotation(), Quaternion::identity()) << "backwards undoes it";
    engine::Graphics::SetRenderWithoutDevice(false);
}

TEST_F(CarWheelComponentsTest, ACarHeldAtAStopVolumeSpinsItsWheelsFastWhileStanding) {
    // The shipped start segment: its highway speed sets are the engine's.
    ShowEntity<RoadEntity>("Road/10");
    CarEntity* car = ShowCar("NpcSportsCar", Vector3(4, 1.0f, -30));
    test::Simulate(1.0f);
    GameUtility::AddCarReadyComponents(car, false);
    car->AddComponent<CarEngine>();
    auto* stop = car->AddComponent<CarStopAtStopVolume>();
    auto* rotate = car->AddComponent<CarWheelRotate>();
    // The engine has its speed set as soon as it is added. It is kept here because the spin
    // expected at the stop is derived from it.
    const CarSpeedProperty* speedSet = car->GetComponent<CarEngine>(CarEngine::UniqueId())->SpeedProperty();
    ASSERT_NE(speedSet, nullptr);

    EXPECT_FLOAT_EQ(rotate->SpinSpeed(), car->Speed()) << "free: the car's own speed";
    // The box spans z -34 to -26 and x 1 to 7 around the place where the car was set down, so the
    // car is inside without having to drive there.
    test::CreateStaticBox(Vector3(4, 1, -30), Vector3(6, 4, 8), true, GameLayer::StopVolume, "Boulder");
    // The new components join the physics-step pass with the next frame's update; in their first
    // step the engine still pushes once before the volume pauses it.
    test::Step(3);
    ASSERT_TRUE(stop->IsStopped());
    EXPECT_NEAR(car->Speed(), 0.0f, 1e-4f);
    // The car's own speed is about 0 by now, so a spin that still followed it would show standing
    // wheels.
    EXPECT_FLOAT_EQ(rotate->SpinSpeed(), speedSet->BaseSpeed() * CarWheelRotate::kStoppedSpinFactor);
}

}  // namespace
}  // namespace game
