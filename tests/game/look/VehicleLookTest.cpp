#include <gtest/gtest.h>

#include "engine/assets/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/HarvesterEntity.h"
#include "game/car/SnowBikeEntity.h"
#include "game/car/abilities/CarTrackRotate.h"
#include "game/look/LookMeshes.h"
#include "game/look/LookSystem.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using VehicleLookTest = test::ShippedRaceWorld;

// The shipped snow bike's tracks are textured belts: as the bike runs, each track's own material
// slides the tread along the belt at the bike's rotate speed, and the two tracks stay in step.
TEST_F(VehicleLookTest, TheSnowBikesTracksScrollTheirTread) {
    LookMeshes::Register();
    auto* bike = ShowCar<SnowBikeEntity>("PlayerSnowBike");
    ASSERT_EQ(bike->TrackRenderers().size(), 2u);
    for (engine::GameObject* track : bike->TrackRenderers()) {
        const auto* filter = track->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->sharedMesh(), nullptr) << "the template's mesh is not in the library";
        EXPECT_EQ(filter->sharedMesh()->uv().size(), filter->sharedMesh()->vertices().size())
            << "a belt without texture coordinates shows no tread";
        const engine::Material* material = track->GetComponent<engine::Renderer>()->sharedMaterial();
        ASSERT_NE(material, nullptr);
        ASSERT_NE(material->mainTexture(), nullptr);
        EXPECT_GT(material->mainTexture()->width(), 0);
    }
    Attach<CarTrackRotate>(bike);
    Frames(1);
    const float first = bike->TrackRenderers()[0]->GetComponent<engine::Renderer>()->material()->mainTextureOffset().x;
    Frames(10);
    for (engine::GameObject* track : bike->TrackRenderers()) {
        engine::Material* material = track->GetComponent<engine::Renderer>()->material();
        ASSERT_NE(material->mainTexture(), nullptr) << "the track's own material lost the tread";
        EXPECT_NEAR(material->mainTextureOffset().x - first, bike->RotateSpeed() * 10 * kPhysicsFrame, 1e-3f);
    }
    // Slow enough that the tread moves less than half a cleat (a quarter repeat) per frame at 30
    // frames per second, so it reads as turning instead of flickering.
    EXPECT_GT(bike->RotateSpeed(), 0.5f);
    EXPECT_LT(bike->RotateSpeed() / 30.0f, 0.125f);
}

// What turns is what is drawn: the harvester's reel hangs from the part its rotator spins, and the
// snow bike shows its skis and tracks, not the wheels its physics runs on.
TEST_F(VehicleLookTest, TheReelIsDrawnOnThePartThatTurnsAndTheSnowBikeShowsNoWheels) {
    auto* harvester = ShowCar<HarvesterEntity>("PlayerHarvester");
    LookSystem::DressCar(*harvester, true);
    engine::Transform* reel = harvester->HarvesterWheelRoot()->Find(LookSystem::LookChildName);
    ASSERT_NE(reel, nullptr);
    ASSERT_NE(reel->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_GT(reel->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices().size(), 100u);

    auto* bike = ShowCar<SnowBikeEntity>("PlayerSnowBike", {10, 0, 0});
    LookSystem::DressCar(*bike, true);
    for (const engine::Transform* view : bike->AllWheelViewTransforms()) {
        EXPECT_EQ(view->Find(LookSystem::LookChildName), nullptr);
    }
}

}  // namespace
}  // namespace game
