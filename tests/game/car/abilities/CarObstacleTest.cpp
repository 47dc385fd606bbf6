/*
 * Puts cars against brick walls, stop volumes, crops and a finish banner in a small physics world
 * and checks the state that both sides end up in. The fixture builds the obstacles from JSON, and
 * each test attaches to a car just the abilities it is about, so what happens at an obstacle
 * depends on what was attached. The world moves on through Frames, 0.02 s a frame and for every
 * car at once, while Drive and Place set velocities and positions between steps. Walls and banners
 * have their road callbacks called by hand: OnRoadInit first, then OnRoadShow, which also restores
 * a broken one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/car/abilities/CarCropsCrush.h"
#include "game/car/abilities/CarFinishRoadBannerBreaker.h"
#include "game/car/abilities/HarvesterCropsHarvest.h"
#include "game/car/abilities/TankBreakWall.h"
#include "game/car/detectors/CarRoadDetector.h"
#include "game/car/effects/CarRoadFxEffectUpdater.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/car/engine/CarStopAtWall.h"
#include "game/core/CommonUtility.h"
#include "game/level/BrickWallRoadElement.h"
#include "game/level/CropsBehaviour.h"
#include "game/level/CropsRoadElement.h"
#include "game/level/FinishRoadBanner.h"
#include "game/level/RaceLayerCollisions.h"
#include "support/RaceWorld.h"

namespace game {
namespace {

using engine::Vector3;
using test::Json;

constexpr float kHalfLength = 2.0f;  // the test cars' body volume is 4 m long

// Walls, stop volumes, crops and the banner in a plain world; cars are pushed by hand.
class CarObstacleTest : public test::RaceWorld {
protected:
    void TearDown() override {
        // The locator is global and one test points it at a camera of its own world. Clearing it
        // here keeps a later test from being handed that camera.
        CameraLocator::mainCamera = nullptr;
        RaceWorld::TearDown();
    }

    // A wall across one lane whose volume's near face is at z = nearZ; two bricks behind it, at
    // x - brickOffset and x + brickOffset.
    BrickWallRoadElement* CreateWall(float x, float nearZ, float brickOffset = 2.0f) {
        // The template's drag is the engine's default; a broken wall's bricks spin freely.
        const Json brick = {{"type", "Rigidbody"}, {"mass", 10}, {"isKinematic", true}, {"angularDrag", 0.05f}};
        // The root sits half the volume's depth behind nearZ, which puts the near face exactly
        // there. For nearZ = 20 the centre is at 20.6, the volume spans z 20 to 21.2 and the 0.9 m
        // deep bricks 20.15 to 21.05, so a car meets the volume before it meets a brick.
        const Json json = {
            {"name", "Wall"},
            {"localPosition", {x, 0, nearZ + 0.6f}},
            {"components", Json::array({{{"type", "BrickWallRoadElement"},
                                         {"volumeTriggerCollider", {{"path", "Volume"}}},
                                         {"rigidbodies", Json::array({{{"path", "BrickL"}}, {{"path", "BrickR"}}})}}})},
            {"children",
             Json::array(
                 {{{"name", "Volume"},
                   {"layer", GameLayer::Wall},
                   {"components", Json::array({{{"type", "BoxCollider"},
                                                {"isTrigger", true},
                                                {"center", {0, 1.5f, 0}},
                                                {"size", {8, 3, 1.2f}}},
                                               {{"type", "BrickWallColliderLink"}, {"owner", {{"path", ""}}}}})}},
                  {{"name", "BrickL"},
                   {"localPosition", {-brickOffset, 1, 0}},
                   {"components", Json::array({brick, {{"type", "BoxCollider"}, {"size", {2, 1, 0.9f}}}})}},
                  {{"name", "BrickR"},
                   {"localPosition", {brickOffset, 1, 0}},
                   {"components", Json::array({brick, {{"type", "BoxCollider"}, {"size", {2, 1, 0.9f}}}})}}})},
        };
        auto* wall = Build(json)->GetComponent<BrickWallRoadElement>();
        // Init comes before show, and both before any frame runs, so the wall is whole and its
        // volume in place when the first car arrives.
        wall->OnRoadInit(nullptr);
        wall->OnRoadShow();
        return wall;
    }

    // A static box on `layer`, a trigger, whose near face is at z = nearZ.
    engine::GameObject* CreateVolume(int layer, float x, float nearZ, float depth) {
        // Positions are box centres, hence the half depth: nearZ = 30 with depth 1.5 gives a
        // centre at 30.75 and a span of 30 to 31.5. The height of 1.2 around y = 0.6 rests the box
        // on y = 0.
        const Json json = {
            {"name", "Volume"},
            {"layer", layer},
            {"localPosition", {x, 0.6f, nearZ + depth / 2}},
            {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 1.2f, depth}}}})}};
        return Build(json);
    }

    // One crop per metre along z from z0, in the lane at x, on the crop layer.
    std::vector<CropsBehaviour*> CreateCropRow(float x, float z0, int count) {
        return CreateCropField(
                   count, [x, z0](int i) { return Vector3(x, 0, z0 + static_cast<float>(i)); },
                   [](const std::string& name) {
                       // Each collider is 0.9 m long at a spacing of 1 m, which leaves a gap of
                       // 0.1 m between neighbours. A body edge placed in such a gap separates
                       // covered crops from uncovered ones without a borderline contact. The
                       // collider and animator references use the crop's own name, so each
                       // behaviour is wired to the components beside it.
                       return Json::array({{{"type", "BoxCollider"},
                                            {"isTrigger", true},
                                            {"center", {0, 0.5f, 0}},
                                            {"size", {1, 1, 0.9f}}},
                                           {{"type", "Animator"}},
                                           {{"type", "CropsBehaviour"},
                                            {"collider", {{"path", name}}},
                                            {"animator", {{"path", name}}}}});
                   },
                   GameLayer::Crop)
            ->Crops();
    }

    // Collects the states in row order, so that one comparison checks the whole lane and a failure
    // prints all of it.
    static std::vector<CropsStatus> States(const std::vector<CropsBehaviour*>& crops) {
        std::vector<CropsStatus> states;
        for (const CropsBehaviour* crop : crops) {
            states.push_back(crop->CurrentStatus());
        }
        return states;
    }

    // Drives `car` forward at `speed` for `frames` frames (the velocity is set before each).
    static void Drive(CarEntity* car, float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Only z is overwritten; x and y keep what physics gave them, so falling and sideways
            // motion go on. Setting the speed again before each frame keeps pushing a car that an
            // obstacle has just slowed.
            engine::Vector3 v = car->Rigidbody()->velocity();
            v.z = speed;
            car->Rigidbody()->SetVelocity(v);
            Frames(1);
        }
    }

    // Moves the car along its lane without passing through what lies between, and stops it so that
    // it doesn't drift off the chosen z. Nothing reacts until the next Frames call.
    static void Place(CarEntity* car, float z) {
        engine::Rigidbody* body = car->Rigidbody();
        body->SetPosition(engine::Vector3(body->position().x, body->position().y, z));
        body->SetVelocity(engine::Vector3::zero());
    }
};

TEST_F(CarObstacleTest, ATankBreaksTheWallAndDrivesOnWhileAnyOtherVehicleStopsWithItsNoseAtTheWall) {
    BrickWallRoadElement* tankWall = CreateWall(-4, 20);
    BrickWallRoadElement* carWall = CreateWall(4, 20);
    CarEntity* tank = CreateCar({.type = "TankEntity", .position = {-4, 1.2f, 10}});
    CarEntity* sportsCar = CreateCar({.position = {4, 1.2f, 10}});
    Attach<TankBreakWall>(tank);
    Attach<CarStopAtWall>(sportsCar);

    // Both cars share one world, so the tank's call steps the single frame of each round for both.
    // 100 frames are 2 s: at 10 m/s the tank gets from z = 10 to about 30, while the sports car's
    // nose, starting at 12, needs about 0.8 s to reach the wall and is pushed against it for the
    // rest.
    for (int i = 0; i < 100; ++i) {
        Drive(tank, 10, 1);
        Drive(sportsCar, 10, 0);
        engine::Vector3 v = sportsCar->Rigidbody()->velocity();
        // The last round leaves the velocity alone, so the check below reads what the final step
        // made of it and not the 10 m/s written here.
        if (i < 99) {
            v.z = 10;
            sportsCar->Rigidbody()->SetVelocity(v);
        }
    }
    EXPECT_TRUE(tankWall->IsBroken());
    EXPECT_FALSE(tankWall->VolumeTriggerCollider()->enabled());
    EXPECT_GT(tank->Rigidbody()->position().z, 25.0f) << "not held back";
    for (const engine::Rigidbody* brick : tankWall->Rigidbodies()) {
        // Bricks start kinematic, which holds them in place; once they are not, physics moves
        // them.
        EXPECT_FALSE(brick->isKinematic());
    }

    EXPECT_FALSE(carWall->IsBroken());
    EXPECT_NEAR(sportsCar->Rigidbody()->position().z + kHalfLength, 20.0f, 0.02f) << "nose at the near face";
    EXPECT_NEAR(sportsCar->Rigidbody()->velocity().z, 0.0f, 1e-3f);

    // Shown again, the wall stands whole: bricks held and out of the rays' way.
    tankWall->OnRoadShow();
    EXPECT_TRUE(tankWall->VolumeTriggerCollider()->enabled());
    EXPECT_FALSE(tankWall->IsBroken());
    for (const engine::Rigidbody* brick : tankWall->Rigidbodies()) {
        EXPECT_TRUE(brick->isKinematic());
        EXPECT_EQ(brick->gameObject()->layer(), GameLayer::IgnoreRaycast);
    }
}

TEST_F(CarObstacleTest, BricksAreLeftBehindByAFasterTankAndLeaveTheWorldOnceOffTheRoadOrOutOfSight) {
    ConfigureRaceLayerCollisions();
    CreateRoad({CarType::Tank});
    BrickWallRoadElement* wall = CreateWall(-4, 20, 0.0f);  // both bricks dead ahead, one above the other
    CarEntity* tank = CreateCar({.type = "TankEntity", .position = {-4, 1.2f, 10}});
    Attach<TankBreakWall>(tank);
    // 90 frames are 1.8 s, in which the tank covers about 54 m and ends near z = 64. Bricks set
    // loose near z = 21 at 10 m/s or less get to about 36 in that time, well behind the nose.
    Drive(tank, 30, 90);  // bricks fly at 10 m/s at most
    ASSERT_TRUE(wall->IsBroken());
    const float nose = tank->Rigidbody()->position().z + kHalfLength;
    for (const engine::Rigidbody* brick : wall->Rigidbodies()) {
        EXPECT_LT(brick->position().z, nose - 1.0f) << brick->gameObject()->name();
        // The template gives the bricks a drag of 0.05, so the exact 0 shows that it was changed
        // after they were built.
        EXPECT_EQ(brick->angularDrag(), 0.0f) << brick->gameObject()->name() << " tumbles without losing its spin";
    }

    // One that fell off the road leaves the world instead of falling for the rest of the race.
    engine::Rigidbody* fallen = wall->Rigidbodies()[0];
    fallen->SetPosition(Vector3(-30, -40, 50));
    fallen->SetVelocity(Vector3(0, -30, 0));
    // Calling the update directly, with zero time, runs the wall's own check without a physics
    // step, so the positions set by hand are still exact when it looks at them.
    wall->OnRoadUpdate(0.0f, 0.0f);  // its segment's update
    EXPECT_FALSE(fallen->gameObject()->activeSelf());
    engine::Rigidbody* loose = wall->Rigidbodies()[1];
    EXPECT_TRUE(loose->gameObject()->activeSelf());

    // Left behind the game camera it leaves too; ahead of it, it goes on.
    static engine::Camera* camera = nullptr;
    // The pointer is static so that the lambda can use it without a capture. It is assigned apart
    // from its declaration because a static initialiser runs once per process, and a repeated run
    // of the test needs its own camera.
    camera = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
    CameraLocator::mainCamera = [] { return camera; };
    // The camera stands 6 m behind the brick, which is therefore in front of it. The later offset
    // of +4 puts the camera past the brick, and that alone is what makes it leave.
    camera->transform()->SetPosition(loose->position() + Vector3(0, 4, -6));  // looking along +Z
    wall->OnRoadUpdate(0.0f, 0.0f);
    EXPECT_TRUE(loose->gameObject()->activeSelf());
    camera->transform()->SetPosition(loose->position() + Vector3(0, 4, 4));
    wall->OnRoadUpdate(0.0f, 0.0f);
    EXPECT_FALSE(loose->gameObject()->activeSelf());

    // Shown again, the wall stands whole with both.
    wall->OnRoadShow();
    for (const engine::Rigidbody* brick : wall->Rigidbodies()) {
        // Covers both ways out: the first brick left by falling, the second by dropping behind the
        // camera.
        EXPECT_TRUE(brick->gameObject()->activeSelf());
        EXPECT_TRUE(brick->isKinematic());
    }
}

TEST_F(CarObstacleTest, AStopVolumeHoldsEveryVehicleButTheBigFootTruckAndLetsGoInTheStepItIsLeft) {
    CreateRoad({CarType::BigFeetCar});
    // One volume per lane, both spanning z 30 to 31.5, so the two vehicles face the same obstacle
    // at the same distance.
    CreateVolume(GameLayer::StopVolume, -4, 30, 1.5f);
    CreateVolume(GameLayer::StopVolume, 4, 30, 1.5f);
    CarEntity* bigFoot = CreateCar({.type = "BigFeetCarEntity", .position = {-4, 1.2f, 20}});
    CarEntity* sportsCar = CreateCar(
        {.position = {4, 1.2f, 20}, .customize = [](Json& entity, Json& children) {
             // The particle system does not play on awake, so finding it playing later means that
             // something started it.
             entity["tyreSmokeFxInObstalce"] = {{"path", "Smoke"}};
             children.push_back(
                 {{"name", "Smoke"},
                  {"components", Json::array({{{"type", "ParticleSystem"}, {"main", {{"playOnAwake", false}}}}})}});
         }});
    for (CarEntity* car : {bigFoot, sportsCar}) {
        Attach<CarRoadDetector>(car);
        Attach<CarEngine>(car);
        Attach<CarRoadFxEffectUpdater>(car);
    }
    // The truck does not get this ability; both vehicles have the detector, engine and effects. No
    // test code pushes them here, so the engine does the driving.
    Attach<CarStopAtStopVolume>(sportsCar);
    Frames(150);  // 3 s at the road's speed sets
    EXPECT_GT(bigFoot->Rigidbody()->position().z, 40.0f) << "drives over the stop volume";

    auto* stop = sportsCar->GetComponent<CarStopAtStopVolume>(CarStopAtStopVolume::UniqueId());
    auto* engine = sportsCar->GetComponent<CarEngine>(CarEngine::UniqueId());
    ASSERT_TRUE(stop->IsStopped());
    EXPECT_TRUE(engine->IsPause());
    // The centre staying below 32 means that the tail, 2 m behind it, has not crossed the volume's
    // near face at 30.
    EXPECT_LT(sportsCar->Rigidbody()->position().z, 30.0f + kHalfLength);
    EXPECT_NEAR(sportsCar->Rigidbody()->velocity().z, 0.0f, 1e-3f);
    // The local variable named engine does not get in the way of engine::ParticleSystem, because
    // lookup of a name before :: ignores variables.
    const auto* smoke = sportsCar->transform()->Find("Smoke")->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(smoke->isPlaying()) << "held, it smokes";

    // At z = 40 the tail is at 38, clear of the volume's far face at 31.5, so a single frame must
    // be enough for the release.
    Place(sportsCar, 40.0f);
    Frames(1);
    EXPECT_FALSE(stop->IsStopped());
    EXPECT_FALSE(engine->IsPause()) << "the engine resumes in the step the car leaves";
}

TEST_F(CarObstacleTest, CropsBendUnderTheBodyAndRiseBehindItExceptTheLastOnesOfTheField) {
    const std::vector<CropsBehaviour*> crops = CreateCropRow(4, 20, 8);  // z = 20 .. 27
    CarEntity* car = CreateCar({.position = {4, 1.2f, 10}});
    Attach<CarCropsCrush>(car);
    using S = CropsStatus;
    // The short names let each expected row read as a picture of the lane, from z = 20 on the left
    // to z = 27 on the right.
    const S N = S::Normal, D = S::CrushDown;

    // The body's ends fall into gaps between colliders: crop 3 ends at 23.45 and crop 4 begins at
    // 23.55, on either side of the edge at 23.5. Moving the car by even 0.1 m could change which
    // crops count as covered.
    Place(car, 21.5f);  // the body covers z 19.5 .. 23.5: crops 0..3
    Frames(1);
    EXPECT_EQ(States(crops), (std::vector<S>{D, D, D, D, N, N, N, N}));
    Place(car, 24.5f);  // 22.5 .. 26.5: crops 3..6; 0..2 stand up again
    Frames(1);
    EXPECT_EQ(States(crops), (std::vector<S>{N, N, N, D, D, D, D, N}));
    Place(car, 40.0f);  // off the field: nothing overlaps, the last ones stay down
    Frames(1);
    // Crops 0 to 2 rose in the step in which the body covered others; a step that covers none
    // raises none.
    EXPECT_EQ(States(crops), (std::vector<S>{N, N, N, D, D, D, D, N}));

    // The harvester cuts what its header covers, standing or not; cut crops leave the physics.
    CarEntity* harvester = CreateCar(
        {.type = "HarvesterEntity", .position = {4, 1.2f, 10}, .customize = [](Json& entity, Json& children) {
             entity["harvesterWheelVolume"] = {{"path", "Header"}};
             // The header has no collider; its transform alone describes the box. An offset of 2.5
             // and a length of 3 reach from 1 m to 4 m ahead of the harvester's centre.
             children.push_back({{"name", "Header"}, {"localPosition", {0, -0.6f, 2.5f}}, {"localScale", {3, 1, 3}}});
         }});
    Attach<HarvesterCropsHarvest>(harvester);
    Place(harvester, 21.0f);  // header over z 22 .. 25: crops 2..5
    Frames(1);
    EXPECT_EQ(States(crops), (std::vector<S>{N, N, S::Harvested, D, D, D, D, N}));
    EXPECT_FALSE(crops[2]->Collider()->enabled());

    // A vehicle change takes the crushing away: what it flattened stays flat until the field hides.
    Place(car, 24.5f);
    Frames(1);
    car->RemoveComponent(CarCropsCrush::UniqueId());
    // The frames after the removal give anything that still raises crops the chance to do so.
    Frames(2);
    EXPECT_EQ(States(crops), (std::vector<S>{N, N, S::Harvested, D, D, D, D, N}));
}

TEST_F(CarObstacleTest, ACropColliderWithoutItsPlantIsAContentError) {
    Build({{"name", "Weed"},
           {"layer", GameLayer::Crop},
           {"localPosition", {4, 0.5f, 20}},
           {"components", Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 1}}}})}});
    // The car is created right on top of the collider, so the first frame already overlaps it.
    CarEntity* car = CreateCar({.position = {4, 1.2f, 20}});
    Attach<CarCropsCrush>(car);
    Frames(1);
    // The match is on the logged text, which holds the object's name and the script's, so renaming
    // the object or rewording the message breaks this check. The count also requires that the one
    // frame reports it exactly once.
    EXPECT_EQ(ErrorsMentioning("植物Weed没有脚本CropsBehaviour"), 1);
}

TEST_F(CarObstacleTest, BothCarsBreakTheBannerOnceOnlyThePlayerFiresItAndShowingRestoresIt) {
    const Json pieceBody = {{"type", "Rigidbody"}, {"mass", 5}, {"isKinematic", true}};
    const Json json = {
        {"name", "Banner"},
        {"localPosition", {0, 0, 30}},
        {"components", Json::array({{{"type", "FinishRoadBanner"},
                                     {"rigidbodies", Json::array({{{"path", "Piece"}}})},
                                     {"meshColliders", Json::array({{{"path", "Piece"}}})},
                                     {"volumeTriggerCollider", {{"path", "Volume"}}},
                                     {"fireworkFx", {{"path", "Firework"}}}}})},
        {"children",
         Json::array(
             {{{"name", "Volume"},
               {"components",
                Json::array(
                    {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {20, 2, 1}}},
                     {{"type", "FinishRoadBannerColliderLink"}, {"owner", {{"path", ""}}}}})}},
              {{"name", "Piece"},
               {"localPosition", {0, 4, 0}},
               {"components", Json::array({pieceBody, {{"type", "BoxCollider"}, {"size", {4, 1, 0.1f}}}})}},
              {{"name", "Firework"},
               {"components",
                Json::array({{{"type", "ParticleSystem"}, {"main", {{"playOnAwake", false}, {"loop", false}}}}})}}})},
    };
    auto* banner = Build(json)->GetComponent<FinishRoadBanner>();
    banner->OnRoadInit(nullptr);
    banner->OnRoadShow();
    // The template sets no layer on the volume, so this one was assigned during init or show.
    EXPECT_EQ(banner->VolumeTriggerCollider()->gameObject()->layer(), GameLayer::FinishRoadBanner);
    engine::Rigidbody* piece = banner->Rigidbodies().front();
    auto* pieceCollider = piece->gameObject()->GetComponent<engine::BoxCollider>();
    // The template leaves the piece's collider on, so init or show switched it off; it comes on
    // when the banner breaks.
    EXPECT_FALSE(pieceCollider->enabled());

    // A car at z = 29 covers 27 to 31 and so already reaches into the volume at 29.5 to 30.5. It
    // needs no speed, and one frame is enough to break the banner. The volume is 20 m wide and
    // takes in both lanes.
    CarEntity* opponent = CreateCar({.position = {4, 1.2f, 29}});
    Attach<CarFinishRoadBannerBreaker>(opponent);
    Frames(1);
    EXPECT_TRUE(piece->isKinematic() == false);
    EXPECT_TRUE(pieceCollider->enabled());
    EXPECT_FALSE(banner->VolumeTriggerCollider()->enabled());
    EXPECT_FALSE(banner->FireworkFx()->isPlaying()) << "only the player's car fires it";

    // Broken stays broken: the player meets no volume any more.
    CarEntity* player = CreateCar({.position = {-4, 1.2f, 29}, .player = true});
    Attach<CarFinishRoadBannerBreaker>(player);
    Frames(1);
    EXPECT_FALSE(banner->FireworkFx()->isPlaying());
    EXPECT_FALSE(piece->isKinematic());

    // The opponent has to be out of the volume before the banner returns; left there, it could
    // break it first, and the fireworks would stay off. The player stays at z = 29, so it is the
    // one to meet the restored volume.
    Place(opponent, 60.0f);
    banner->OnRoadHide();
    banner->OnRoadShow();
    EXPECT_TRUE(piece->isKinematic());
    // The piece hung loose for some frames, so its height of 4 shows that the pose is put back
    // along with the kinematic flag.
    EXPECT_NEAR(piece->transform()->localPosition().y, 4.0f, 1e-4f);
    EXPECT_FALSE(pieceCollider->enabled());
    EXPECT_TRUE(banner->VolumeTriggerCollider()->enabled());
    Frames(1);
    EXPECT_TRUE(banner->FireworkFx()->isPlaying()) << "whole again, the player breaks it with fireworks";
    EXPECT_FALSE(banner->VolumeTriggerCollider()->enabled());
}

}  // namespace
}  // namespace game
