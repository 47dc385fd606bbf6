/*
 * Pins down the behaviour of CarEntity: its type, its effect fields, its player role, its speed,
 * its camera point, its count of grounded wheels and its cleanup on hiding. Most tests show a
 * shipped car, while two classes are built from inline JSON. Motion tests write to the rigidbody
 * directly, then either read the car at once or run the simulation first when the result depends
 * on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/car/AmphibiousCarEntity.h"
#include "game/car/CarAssembly.h"
#include "game/car/CarEntity.h"
#include "game/car/PlayerCar.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/core/Exceptions.h"
#include "support/PhysicsWorld.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

class CarEntityTest : public test::ShippedRaceWorld {};

TEST_F(CarEntityTest, TypeComesFromTheVehicleClass) {
    const struct {
        const char* car;
        CarType type;
    } cases[] = {
        {"PlayerSportsCar", CarType::SportsCar},   {"NpcTrain", CarType::Train},
        {"PlayerSnowBike", CarType::SnowBike},     {"NpcBigFeetCar", CarType::BigFeetCar},
        {"PlayerHovercraft", CarType::Hovercraft}, {"NpcTank", CarType::Tank},
        {"PlayerHarvester", CarType::Harvester},   {"NpcMudCar", CarType::MudCar},
    };
    // One template per vehicle, with Player and Npc mixed, covers all eight types of the table.
    for (const auto& c : cases) {
        EXPECT_EQ(ShowCar(c.car)->CarType(), c.type) << c.car;
    }
}

TEST_F(CarEntityTest, EachVehicleClassDeclaresTheEffectFieldsOfTheEffectsItOffers) {
    // The templates name these fields; a vehicle accepts exactly the slots of its effect interfaces.
    const struct {
        const char* type;
        std::set<std::string> effectFields;
    } cases[] = {
        {"SportsCarEntity",
         {"tailSmokeFx", "tyreSparkFx", "stoneFx", "snowSmokeFx", "grassSmoke", "tyreSmokeFx",
          "tyreSmokeFxInObstalce"}},
        {"TrainEntity",
         {"tyreSparkFx", "tyreTrailFxs", "trainSparkFx", "snowSmokeFx", "grassSmoke", "tyreSmokeFx",
          "tyreSmokeFxInObstalce"}},
        {"SnowBikeEntity",
         {"tyreSparkFx", "tyreTrailFxs", "stoneFx", "snowSmokeFx", "grassSmoke", "tyreSmokeFx", "tyreSmokeFxInObstalce",
          "tyreHighwayFx"}},
        {"BigFeetCarEntity",
         {"tyreSparkFx", "tyreTrailFxs", "stoneFx", "snowSmokeFx", "grassSmoke", "tyreSmokeFx",
          "tyreSmokeFxInObstalce"}},
        {"HovercraftEntity",
         {"tyreSparkFx", "stoneFx", "tyreSmokeFx", "tyreSmokeFxInObstalce", "snowSmokeFx", "grassSmoke",
          "waterTravelFx"}},
        {"TankEntity",
         {"grassSmoke", "tyreSparkFx", "stoneFx", "snowSmokeFx", "tyreSmokeFx", "tyreSmokeFxInObstalce",
          "tyreHighwayFx"}},
        {"HarvesterEntity",
         {"grassSmoke", "tyreSmokeFx", "tyreTrailFxs", "stoneFx", "snowSmokeFx", "tyreSmokeFxInObstalce"}},
        {"MudCarEntity",
         {"snowSmokeFx", "tyreHighwayFx", "stoneFx", "tyreSmokeFxInObstalce", "grassSmoke", "tyreSmokeFx"}},
    };
    // Acts as a filter: declared fields that are not in this set are ignored, so a new effect
    // field must be added here to be checked. "wallSmokeFx" stands in no vehicle's list, so a
    // vehicle that declared it would fail.
    const std::set<std::string> allEffectFields = {
        "grassSmoke",  "snowSmokeFx", "stoneFx",      "tailSmokeFx", "trainSparkFx",          "tyreHighwayFx",
        "tyreSmokeFx", "tyreSparkFx", "tyreTrailFxs", "wallSmokeFx", "tyreSmokeFxInObstalce", "waterTravelFx"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Find(c.type);
        ASSERT_NE(info, nullptr);
        std::set<std::string> declared;
        // Only fields declared by the class itself are looked at. Collecting them in a set makes
        // their order irrelevant, while a missing field and an extra one both break the equality.
        for (const engine::FieldInfo& field : info->ownFields()) {
            if (allEffectFields.contains(field.name)) {
                declared.insert(field.name);
            }
        }
        EXPECT_EQ(declared, c.effectFields);
    }
}

TEST_F(CarEntityTest, ClassesOutsideTheVehicleTableHaveNoType) {
    auto* amphibious = Show<AmphibiousCarEntity>(
        Build(engine::Json::parse(R"({"name": "Amphibious", "components": [{"type": "AmphibiousCarEntity"}]})")));
    auto* plain =
        Show<CarEntity>(Build(engine::Json::parse(R"({"name": "Plain", "components": [{"type": "CarEntity"}]})")));
    // Turns the outcome into text so that one comparison covers both the throw and its message. If
    // nothing is thrown, "no error" comes back and the comparison fails.
    const auto message = [](const CarEntity* car) {
        try {
            (void)car->CarType();
        } catch (const GameLogicException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Both cars are asked through a CarEntity pointer, yet the message names AmphibiousCarEntity
    // here, so it has to be built from the object's runtime class.
    EXPECT_EQ(message(amphibious), "game::AmphibiousCarEntity没有转换到对应的CarType类型");
    EXPECT_EQ(message(plain), "game::CarEntity没有转换到对应的CarType类型");
}

TEST_F(CarEntityTest, PlayerIsTheCarWithThePlayerMark) {
    CarEntity* car = ShowCar("PlayerSportsCar");
    // The template's name does not decide the role: "PlayerSportsCar" counts as AI until a
    // PlayerCar component is added.
    EXPECT_FALSE(car->IsPlayer());
    EXPECT_TRUE(car->IsAi());
    car->AddComponent<PlayerCar>();
    EXPECT_TRUE(car->IsPlayer());
    EXPECT_FALSE(car->IsAi());
}

TEST_F(CarEntityTest, SpeedIsAlongWorldForwardAndSettingItDropsEveryOtherMotion) {
    CarEntity* car = ShowCar("NpcSportsCar", Vector3(0, 10, 0));
    engine::Rigidbody* body = car->Rigidbody();
    ASSERT_NE(body, nullptr);
    // Whatever way the car faces, only the world +Z part counts.
    body->SetRotation(Quaternion::Euler(0, 90, 0));
    // The car now faces along X, so a speed measured along its nose would have a size of 4. The
    // expected 12 is the world Z part, and the fall of -5 does not count either.
    body->SetVelocity(Vector3(4, -5, 12));
    EXPECT_FLOAT_EQ(car->Speed(), 12.0f);
    body->SetVelocity(Vector3(0, -5, -3));
    EXPECT_FLOAT_EQ(car->Speed(), -3.0f) << "backwards";

    car->SetSpeed(0.0f);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "the fall stops too";
    // Negative speeds are accepted and move the car along world -Z.
    car->SetSpeed(-7.0f);
    EXPECT_EQ(body->velocity(), Vector3(0, 0, -7));
}

TEST_F(CarEntityTest, CameraLookAtPointFollowsThePositionButNeverTilts) {
    CarEntity* car = ShowCar("PlayerMudCar", Vector3(0, 3, 0));
    // Pitch and roll are both non-zero, so a camera point that inherited either from the car would
    // not end up at the identity rotation.
    car->Rigidbody()->SetRotation(Quaternion::Euler(25, 0, -15));
    car->Rigidbody()->SetPosition(Vector3(2, 4, 30));
    // Moves the point 1 unit off the car on purpose. After the step it must be back at exactly the
    // car's position, so a local offset does not last.
    car->CameraLookAtPoint()->SetLocalPosition(Vector3(0, 1, 0));
    test::Step();
    EXPECT_EQ(car->CameraLookAtPoint()->rotation(), Quaternion::identity());
    EXPECT_EQ(car->CameraLookAtPoint()->position(), car->transform()->position());
}

TEST_F(CarEntityTest, GroundedWheelsAreCountedEveryFrame) {
    test::CreateRoad();
    CarEntity* car = ShowCar("NpcSportsCar", Vector3(0, 3, 5));
    // A single step is too short to fall from y = 3 to the road, so the count is 0. The two
    // seconds that follow let the car land on all four wheels.
    test::Step();
    EXPECT_EQ(car->GroundedWheelCount(), 0) << "still in the air";
    test::Simulate(2.0f);
    EXPECT_EQ(car->GroundedWheelCount(), 4);
}

TEST_F(CarEntityTest, HidingDropsEveryComponentAndStopsTheCar) {
    CarEntity* car = ShowCar("PlayerTrain", Vector3(0, 5, 0));
    // Passing true makes the car a player. The check after it proves that there is a mark to
    // remove, without which the checks after hiding would show nothing.
    GameUtility::AddCarReadyComponents(car, true);
    ASSERT_TRUE(car->IsPlayer());
    car->Rigidbody()->SetVelocity(Vector3(0, -2, 9));

    car->OnHide(false, std::any());
    EXPECT_FALSE(car->Available());
    EXPECT_FALSE(car->ContainComponent(PlayerCar::UniqueId()));
    EXPECT_FALSE(car->ContainComponent(CarRoadDetector::UniqueId()));
    // The two lookups above name single components; the count also covers whatever else was linked
    // to the car.
    EXPECT_EQ(car->LinkedComponentCount(), 0);
    EXPECT_EQ(car->Rigidbody()->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace game
