/*
 * Checks three abilities that change only how a vehicle looks: shell shake, reel rotation and
 * track scrolling. The shake rule is a static function and is tested over a table of type pairs
 * without any car. The other two are attached to cars built with the child objects they animate,
 * run for a known number of 0.02 s frames, and compared with rate times time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "game/car/abilities/CarShellShake.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/car/abilities/HarvesterWheelRotator.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using test::Json;

using VisualAbilitiesTest = test::RaceWorld;

TEST_F(VisualAbilitiesTest, OnlyRailsAndCropsRattleAndOnlyTheVehiclesThatDoNotBelongThere) {
    for (int road = 0; road < 8; ++road) {
        for (int car = 0; car < 8; ++car) {
            // A train on rails stays still, while a tank on rails rattles. The loops cover the
            // values 0 to 7, so a vehicle type with a higher value would need larger bounds.
            const bool expected =
                (road == static_cast<int>(CarType::Train) || road == static_cast<int>(CarType::Harvester)) &&
                road != car;
            EXPECT_EQ(CarShellShake::Shakes(static_cast<CarType>(road), static_cast<CarType>(car)), expected)
                << "road " << road << " car " << car;
        }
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

}  // namespace
}  // namespace game
