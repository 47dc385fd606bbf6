#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "game/car/BigFeetCarEntity.h"
#include "game/car/abilities/BigFeetCarSuspensionAnimation.h"
#include "game/car/abilities/CarShellShake.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/car/abilities/HarvesterWheelRotator.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::Json;

using VisualAbilitiesTest = test::RaceWorld;

// A vehicle off its own terrain rattles on rails and in crops: its shell shakes about the body;
// anywhere else, and once it has driven off, the shell sits still at the body's origin.
TEST_F(VisualAbilitiesTest, OnlyRailsAndCropsRattleTheVehiclesThatDoNotBelongThereAndTheShellSettlesAfter) {
    CreateRoad({CarType::Train, CarType::SportsCar, CarType::Harvester, CarType::SnowBike});
    struct Case {
        const char* type;
        float z;  // rails 0..100, highway 100..200, crops 200..300, snow 300..400
        bool rattles;
    } cases[] = {
        {"SportsCarEntity", 50, true},   {"TrainEntity", 50, false},      {"TankEntity", 250, true},
        {"HarvesterEntity", 250, false}, {"SportsCarEntity", 150, false}, {"TrainEntity", 350, false},
    };
    std::vector<CarEntity*> cars;
    float x = -8;
    for (const Case& c : cases) {
        CarEntity* car =
            CreateCar({.type = c.type, .position = {x += 2.5f, 1, c.z}, .customize = [](Json& entity, Json& children) {
                           entity["carShell"] = {{"path", "Shell"}};
                           entity["shakeAmphlitude"] = 0.2f;
                           entity["shakeFrequency"] = 5.0f;
                           children.push_back({{"name", "Shell"}});
                       }});
        Attach<CarRoadDetector>(car);
        Attach<CarShellShake>(car);
        cars.push_back(car);
    }
    Frames(10);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const float offset = cars[i]->CarShell()->localPosition().magnitude();
        EXPECT_EQ(offset > 0.01f, cases[i].rattles) << cases[i].type << " at z " << cases[i].z << ": " << offset;
    }
    for (CarEntity* car : cars) {
        engine::Vector3 p = car->Rigidbody()->position();
        car->Rigidbody()->SetPosition({p.x, p.y, 150});  // onto the highway
    }
    Frames(3);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(cars[i]->CarShell()->localPosition(), engine::Vector3::zero()) << cases[i].type;
    }
}

TEST_F(VisualAbilitiesTest, TheReelSpinsAtItsRateAndTracksScrollTheirOwnMaterials) {
    CarEntity* harvester = CreateCar({.type = "HarvesterEntity", .customize = [](Json& entity, Json& children) {
                                          entity["harvesterWheelRoot"] = {{"path", "Reel"}};
                                          children.push_back({{"name", "Reel"}, {"localPosition", {0, 0.5f, 2.5f}}});
                                      }});
    Attach<HarvesterWheelRotator>(harvester);
    engine::Transform* reel = harvester->transform()->Find("Reel");
    Frames(10);  // 0.2 s at 360 degrees per second
    // Angle is unsigned and at most 180 degrees, so the run is short enough to stay below that:
    // 0.2 * 360 = 72. The direction of the spin is not checked.
    const engine::Vector3 forward = reel->rotation() * engine::Vector3::forward();
    EXPECT_NEAR(engine::Vector3::Angle(forward, engine::Vector3::forward()), 72.0f, 0.1f);

    CarEntity* bike = CreateCar(
        {.type = "SnowBikeEntity", .customize = [](Json& entity, Json& children) {
             entity["wheelRotateSpeedRate"] = 2.0f;
             entity["trackRenderers"] = {{{"path", "Track"}}};
             children.push_back({{"name", "Track"}, {"components", Json::array({{{"type", "MeshRenderer"}}})}});
         }});
    auto* renderer = bike->transform()->Find("Track")->gameObject()->GetComponent<engine::Renderer>();
    // Works on a copy, so the default material that other renderers may use is not changed by the
    // test.
    auto shared = std::make_shared<engine::Material>(*engine::Material::Default());
    // The first two components are the tiling and the last two the offset. A tiling of 3 differs
    // from the usual 1, so a scroll that overwrote it would be noticed.
    shared->SetVector("_BaseMap_ST", engine::Vector4(3, 1, 0, 0));
    renderer->SetSharedMaterial(shared);
    Attach<CarTrackRotate>(bike);
    Frames(25);  // 0.5 s at 2 per second
    const engine::Vector4 st = renderer->material()->GetVector("_BaseMap_ST");
    EXPECT_NEAR(st.x, 3.0f, 1e-6f);
    // 25 frames * 0.02 s * 2 gives exactly 1. An offset wrapped into the range 0 to 1 would read 0
    // here and fail.
    EXPECT_NEAR(st.z, 1.0f, 1e-4f);
    EXPECT_NEAR(renderer->material()->mainTextureOffset().x, 1.0f, 1e-4f);
    EXPECT_EQ(shared->GetVector("_BaseMap_ST").z, 0.0f) << "the shared material is left alone";
}

using ShippedVisualAbilitiesTest = test::ShippedRaceWorld;

// The big-foot truck's shafts turn with their axles: each one's up axis runs along the line through
// its two wheels (the back one left to right, the front one right to left, as the model is built)
// and its side axis square to it, also when one wheel rides higher than the other.
TEST_F(ShippedVisualAbilitiesTest, TheBigFootTrucksShaftsFollowTheLineOfTheirWheels) {
    auto* truck = ShowCar<BigFeetCarEntity>("PlayerBigFeetCar", engine::Vector3(0, 2.0f, 20));
    ASSERT_NE(truck, nullptr);
    auto* animation = Attach<BigFeetCarSuspensionAnimation>(truck);
    struct Axle {
        const char* name;
        engine::Transform* shaft;
        engine::Transform* from;
        engine::Transform* to;
    };
    const Axle axles[] = {
        {"back", truck->BackShaft(), truck->RearLeftWheelTransform(), truck->RearRightWheelTransform()},
        {"front", truck->FrontShaft(), truck->FrontRightWheelTransform(), truck->FrontLeftWheelTransform()},
    };
    for (const Axle& axle : axles) {
        ASSERT_TRUE(axle.shaft && axle.from && axle.to) << axle.name;
    }
    auto expectAlongTheirAxles = [&](const char* when) {
        for (const Axle& axle : axles) {
            const engine::Vector3 line = (axle.to->position() - axle.from->position()).normalized();
            const engine::Vector3 up = axle.shaft->rotation() * engine::Vector3::up();
            EXPECT_GT(engine::Vector3::Dot(up, line), 0.95f) << axle.name << " shaft, " << when;
            const engine::Vector3 side = axle.shaft->rotation() * engine::Vector3::right();
            EXPECT_NEAR(engine::Vector3::Dot(side, line), 0.0f, 1e-4f) << axle.name << " shaft, " << when;
        }
    };
    Frames(1);
    expectAlongTheirAxles("level");
    // One wheel of each axle pushed up, as over a log.
    truck->RearLeftWheelTransform()->SetLocalPosition(truck->RearLeftWheelTransform()->localPosition() +
                                                      engine::Vector3(0, 0.4f, 0));
    truck->FrontRightWheelTransform()->SetLocalPosition(truck->FrontRightWheelTransform()->localPosition() +
                                                        engine::Vector3(0, 0.4f, 0));
    animation->OnEntityUpdate(0.0f, 0.0f);  // the frame's pass, before the wheels move again
    expectAlongTheirAxles("one wheel up");
}

}  // namespace
}  // namespace game
