/*
 * Checks two camera setups: the race's rig of virtual cameras, and the main camera that draws a
 * reduced picture into a texture. The rig tests write a prefab as JSON, load it through
 * LevelCameraSystem and then step frames, since blends, shakes, tweens and queued events only move
 * on with a step. The race object is shared with that system, so a car stored there by a test is
 * the one the rig follows. The main camera tests need no rig: they apply sizes against a set
 * screen resolution and look at the target texture, the camera stack and the UI camera's type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseProfile.h"
#include "engine/vcam/SmoothPath.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/events/EventComponent.h"
#include "game/camera/CameraComponents.h"
#include "game/camera/CameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarEntity.h"
#include "game/car/RaceContext.h"
#include "game/core/Exceptions.h"
#include "game/core/GameRendererIndex.h"
#include "game/events/CarEventArgs.h"
#include "game/services/quality/GameMainCamera.h"
#include "game/services/quality/UICameraRenderFeature.h"
#include "support/ExpectError.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

// A rig of three shots over a real camera; the finish dolly has `waypoints` points.
std::string RigJson(const std::string& waypoints) {
    // The object paths name the children listed below, so renaming a child means changing each
    // reference to it. All three shots start at priority 0, so a test can tell which one the code
    // raised. Linear over 1.5 s belongs to the follow shot alone, which lets a test recognise its
    // blend on the brain. The raw string is split only to splice in the waypoints.
    return R"({"name": "Rig", "components": [{"type": "CameraEntity",
        "camera": {"path": "Main"}, "tavrinBrain": {"path": "Main"},
        "allVirtualCameras": [{"path": "Init"}, {"path": "Follow"}, {"path": "Finish"}],
        "initCamera": {"virtualCamera": {"path": "Init"}, "blendTime": 0, "blendStyle": "Cut"},
        "followCamera": {"virtualCamera": {"path": "Follow"}, "blendTime": 1.5, "blendStyle": "Linear"},
        "changeCarNoise": "Assets/Game/Shake.asset", "changeCarShakeTime": 0.5,
        "specialCarCurrentNoise": "Assets/Game/Rumble.asset",
        "finishLineCamera": {"virtualCamera": {"path": "Finish"}, "blendTime": 1, "blendStyle": "EaseInOut"},
        "finishTavrinTrackedDolly": {"path": "Dolly"}, "finishTavrinTrackedDollyTime": 2}],
      "children": [
        {"name": "Main", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"name": "Init", "components": [{"type": "VirtualCamera", "priority": 0, "body": "None"}]},
        {"name": "Follow", "components": [{"type": "VirtualCamera", "priority": 0}]},
        {"name": "Finish", "components": [{"type": "VirtualCamera", "priority": 0, "body": "TrackedDolly",
            "path": {"path": "Dolly"}}]},
        {"name": "Dolly", "components": [{"type": "SmoothPath", "waypoints": )" +
           waypoints + R"(}]}]})";
}

class CameraRigTest : public LevelFixture {
protected:
    // The noise assets are written here because the rig prefab refers to them by path, so they
    // have to be in place before a test calls LoadRig. One shakes position and the other rotation,
    // and the tests compare them as profiles rather than by the motion they cause.
    void SetUp() override {
        LevelFixture::SetUp();
        entityManager->AddEntityGroup(EntityGroupName::Camera, 10, 1, 60, 0);
        WriteContent("Assets/Game/Shake.asset",
                     R"({"type": "NoiseProfile", "positionY": [{"frequency": 9, "amplitude": 0.2}]})");
        WriteContent("Assets/Game/Rumble.asset",
                     R"({"type": "NoiseProfile", "rotationZ": [{"frequency": 3, "amplitude": 0.3}]})");
        // The look-at point is a child one unit above the root, so following that point and
        // following the car itself are two different transforms that a test can tell apart.
        WriteContent("Assets/Game/Car.prefab", R"({"name": "Car", "components": [{"type": "SportsCarEntity",
            "cameraLookAtPoint": {"path": "Look"}}], "children": [{"name": "Look", "localPosition": [0, 1, 0]}]})");
    }

    // Writes the rig with the given waypoints, then steps frames until the asynchronous load is
    // done and only then asks for the camera entity. The default dolly has three waypoints, so its
    // path positions run from 0 to 2.
    CameraEntity* LoadRig(const std::string& waypoints = "[[0, 2, -6], [3, 2, 0], [0, 2, 6]]") {
        WriteContent("Assets/Game/Entity/Camera/GameCamera.prefab", RigJson(waypoints));
        auto* system = SystemBase::Create<LevelCameraSystem>(race);
        engine::Task<void> load = system->LoadAsync();
        EXPECT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
        load.GetResult();
        return system->GetCameraEntity();
    }

    // Every call makes a separate instance from the prefab and does not touch the race. A test has
    // to store the result through PlayerCar() before the rig can aim at it.
    static CarEntity* MakeCar(const engine::Vector3& position) {
        auto* prefab = engine::AssetDatabase::Load<engine::Prefab>("Assets/Game/Car.prefab");
        auto* car = engine::Instantiate(*prefab)->GetComponent<CarEntity>();
        car->transform()->SetPosition(position);
        return car;
    }

    // Returns a reference to the pointer itself, so that a test can assign the player's car as
    // well as read it.
    CarEntity*& PlayerCar() { return race->playerCar; }

    // Built before SetUp and handed to the camera system in LoadRig, so the tests and the system
    // work on the same race.
    std::shared_ptr<RaceContext> race = std::make_shared<RaceContext>();

    static engine::VirtualCamera* Shot(VirtualCameraConfig& config) { return config.VirtualCamera(); }
    static CameraSwitcher* Switcher(CameraEntity* rig) {
        return rig->GetComponent<CameraSwitcher>(CameraSwitcher::UniqueId());
    }
};

// The opening shot is live through its priority alone, while the switcher holds no current config.
// The brain chooses its active camera during an update, hence the step before asking for it.
TEST_F(CameraRigTest, LoadingPutsTheOpeningShotLiveWithNoCurrentConfig) {
    CameraEntity* rig = LoadRig();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(Shot(rig->InitCamera())->priority(), CameraEntity::VirtualCameraHighPriority);
    EXPECT_EQ(Switcher(rig)->CurrentActiveVCConfig(), nullptr);
    Step();
    EXPECT_EQ(rig->TavrinBrain()->activeVirtualCamera(), Shot(rig->InitCamera()));
}

// Covers the two ways of aiming a shot: a switch targets the car's look-at point, while
// UpdateRaceCameraTarget targets the car's root. In between, a switch to the shot that is already
// current has to return without effect.
TEST_F(CameraRigTest, SwitchingTargetsTheLookAtPointAndSwitchingToTheCurrentShotChangesNothing) {
    CameraEntity* rig = LoadRig();
    PlayerCar() = MakeCar({-4, 0, 10});
    rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true);
    engine::VirtualCamera* follow = Shot(rig->FollowCamera());
    EXPECT_EQ(follow->priority(), 100);
    EXPECT_EQ(Shot(rig->InitCamera())->priority(), 0);
    EXPECT_EQ(follow->follow(), PlayerCar()->CameraLookAtPoint());
    EXPECT_EQ(rig->TavrinBrain()->defaultBlend.style, engine::BlendStyle::Linear);
    EXPECT_FLOAT_EQ(rig->TavrinBrain()->defaultBlend.time, 1.5f);

    // Changed by hand; a switch to the same shot must leave all of it alone.
    follow->SetFollow(nullptr);
    // Cut with zero time differs from the follow shot's Linear over 1.5 s, so a blend written
    // again by the second switch would show.
    rig->TavrinBrain()->defaultBlend = {engine::BlendStyle::Cut, 0.0f};
    // The player's car changes too, so a second switch that wrongly aimed again would give a
    // target other than null.
    CarEntity* other = MakeCar({4, 0, 10});
    PlayerCar() = other;
    rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true);
    EXPECT_EQ(follow->follow(), nullptr);
    EXPECT_EQ(rig->TavrinBrain()->defaultBlend.style, engine::BlendStyle::Cut);

    // A vehicle change retargets the live shot at the new car's root.
    ASSERT_NE(race->raceCamera, nullptr);  // the camera system is the race's camera
    race->raceCamera->UpdateRaceCameraTarget();
    EXPECT_EQ(follow->follow(), other->transform());
    EXPECT_EQ(follow->lookAt(), other->transform());
}

// Switching goes through the CameraSwitcher component, so with it removed the call must throw the
// logic error that carries the rig's name.
TEST_F(CameraRigTest, ASecondRigCallWithoutSwitcherRaisesTheRigError) {
    CameraEntity* rig = LoadRig();
    rig->RemoveComponent(CameraSwitcher::UniqueId());
    test::ExpectThrowWithMessage<GameLogicException>(
        [&] { rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true); },
        "相机" + rig->Name() + "不包含组件CameraSwitcher");
}

// The noise left after a shake depends on a flag set by the Train tap, which outlives a tap on an
// ordinary car and is cleared when the shake ends. So Train then SportsCar ends in the rumble
// profile, and the next SportsCar tap ends in no profile.
TEST_F(CameraRigTest, TrainTapThenAnotherTapShakesTwiceAndLeavesTheTrainNoiseOnce) {
    CameraEntity* rig = LoadRig();
    PlayerCar() = MakeCar({0, 0, 0});
    rig->SwitchToVirtualCameraConfig(&rig->FollowCamera(), true, true);
    engine::VirtualCamera* follow = Shot(rig->FollowCamera());
    auto* shake = rig->GetComponent<CarChangeCameraShake>(CarChangeCameraShake::UniqueId());
    auto tap = [&](CarType type) {
        eventBus->Fire(nullptr, OnPlayerClickChangeCarEventArgs::Create(type));
        Step();  // the bus delivers on its next update
    };
    tap(CarType::Train);
    EXPECT_TRUE(shake->IsShake());
    EXPECT_EQ(follow->noise.profile, rig->ChangeCarNoise());
    Step(12);  // 0.2 s into the 0.5 s shake
    tap(CarType::SportsCar);
    EXPECT_TRUE(shake->IsShake());
    // One step is 1/60 s, about 0.017 s. A timer that had kept running would be past 0.2 s by now,
    // so the bound of 0.05 separates the two.
    EXPECT_LT(shake->Timer(), 0.05f);  // restarted
    EXPECT_TRUE(shake->IsSpecialCar());
    // 40 steps are about 0.67 s, enough to outlast the restarted 0.5 s shake.
    Step(40);
    EXPECT_FALSE(shake->IsShake());
    EXPECT_FALSE(shake->IsSpecialCar());
    EXPECT_EQ(follow->noise.profile, rig->SpecialCarCurrentNoise());  // the first tap's flag was still set
    tap(CarType::SportsCar);
    Step(40);
    EXPECT_EQ(follow->noise.profile, nullptr);
    rig->ResetNoise();
    EXPECT_EQ(follow->noise.profile, nullptr);
}

// Three waypoints and a 2 s tween give a ride from position 2 to 0 over 120 steps. After one step
// the ease has covered about 1.7% of the way, so the position is near 1.97 and inside the
// tolerance. At 60 steps 3/4 is covered, 2 - 1.5 = 0.5, and 130 steps in all run past the end.
TEST_F(CameraRigTest, TheFinishDollyRidesWithTheCarFromItsLastWaypointToItsFirst) {
    CameraEntity* rig = LoadRig();
    PlayerCar() = MakeCar({-4, 0, 300});
    rig->AddComponent<FinishLineCamera>();
    engine::VirtualCamera* finish = Shot(rig->FinishLineCamera());
    // No switch is called here: adding the component is what raises the finish shot.
    EXPECT_EQ(finish->priority(), 100);
    // The dolly hangs under the car while the component is attached, so the path moves along with
    // it. Removing the component has to hand the dolly back to the rig, as checked at the end.
    EXPECT_EQ(rig->FinishTavrinTrackedDolly()->transform()->parent(), PlayerCar()->transform());
    Step(1);
    EXPECT_NEAR(finish->pathPosition, 2.0f, 0.05f);  // the tween starts at the last waypoint
    Step(59);
    EXPECT_NEAR(finish->pathPosition, 0.5f, 0.05f);  // the default ease is out-quad: 3/4 of the way at half time
    Step(70);
    EXPECT_FLOAT_EQ(finish->pathPosition, 0.0f);
    rig->RemoveComponent(FinishLineCamera::UniqueId());
    EXPECT_EQ(rig->FinishTavrinTrackedDolly()->transform()->parent(), rig->transform());
}

// With one waypoint the last index is 0, so the tween has no distance to cover and the position
// must stay at 0 throughout.
TEST_F(CameraRigTest, AOneWaypointDollyTweensFromZeroToZero) {
    CameraEntity* rig = LoadRig("[[0, 2, -6]]");
    PlayerCar() = MakeCar({0, 0, 0});
    rig->AddComponent<FinishLineCamera>();
    engine::VirtualCamera* finish = Shot(rig->FinishLineCamera());
    EXPECT_FLOAT_EQ(finish->pathPosition, 0.0f);
    Step(30);
    EXPECT_FLOAT_EQ(finish->pathPosition, 0.0f);
    // The dolly is the car's child, so the waypoint counts in the car's space. With the car at the
    // origin that is (0, 2, -6) in the world.
    EXPECT_EQ(finish->state().position, PlayerCar()->transform()->TransformPoint({0, 2, -6}));
}

// Sets up a UI camera first and the main camera second, each on its own object, so that both are
// present before a test applies a size.
class MainCameraTest : public test::GameFixture {
protected:
    void SetUp() override {
        test::GameFixture::SetUp();
        // A screen wider than every size asked for below, so smaller ones go into a texture.
        engine::Screen::SetResolution(1440, 2560);
        // The copy test expects exactly one blit on the current device, so a device that recorded
        // blits in an earlier test must not carry over.
        RenderDeviceReset();
        InstallGameRenderPipeline();
        uiObject = engine::GameObject::Create("UI");
        uiObject->AddComponent<engine::Camera>()->cameraData().rendererIndex = GameRendererIndex::UIRenderer;
        ui = uiObject->AddComponent<UICamera>();
        mainObject = engine::GameObject::Create("Main");
        mainObject->AddComponent<engine::Camera>()->SetDepth(-1);
        main = mainObject->AddComponent<GameMainCamera>();
    }
    static void RenderDeviceReset() { engine::RenderDevice::SetCurrent(nullptr); }

    engine::GameObject* uiObject = nullptr;
    engine::GameObject* mainObject = nullptr;
    UICamera* ui = nullptr;
    GameMainCamera* main = nullptr;
};

// Drawing to the screen and drawing into a texture pair the cameras differently. On the screen the
// UI camera is an overlay in the main camera's stack; with a texture it is a base camera and the
// stack is empty. 1082 is the first width above 1080 to get a texture, as it is still below the
// screen's 1440.
TEST_F(MainCameraTest, WidthsWithinAPixelOf1080RenderToTheScreenAndOthersIntoANamedTexture) {
    for (int width : {1079, 1080, 1081}) {
        main->ApplyRenderSize({width, 1920});
        EXPECT_EQ(main->TargetRenderTexture(), nullptr) << width;
        EXPECT_EQ(main->Camera()->targetTexture(), nullptr);
        EXPECT_EQ(ui->CameraData()->renderType, engine::CameraRenderType::Overlay);
        // Checked after each of three applies in a row, so the UI camera must not be stacked again
        // each time.
        ASSERT_EQ(main->CameraData()->cameraStack.size(), 1u);
        EXPECT_EQ(main->CameraData()->cameraStack[0], ui->Camera());
    }
    main->ApplyRenderSize({1082, 1920});
    ASSERT_NE(main->TargetRenderTexture(), nullptr);
    EXPECT_EQ(main->TargetRenderTexture()->name(), "GameCameraTarget_(1082, 1920)");
    EXPECT_EQ(main->TargetRenderTexture()->width(), 1082);
    EXPECT_EQ(main->Camera()->targetTexture(), main->TargetRenderTexture());
    EXPECT_EQ(ui->CameraData()->renderType, engine::CameraRenderType::Base);
    EXPECT_TRUE(main->CameraData()->cameraStack.empty());
}

TEST_F(MainCameraTest, ASizeNotBelowTheScreensOwnDrawsStraightOnTheScreen) {
    engine::Screen::SetResolution(540, 960);
    // The heights come out as 960, 1137 and 1280 by integer division, none of them below the
    // screen's 960.
    for (int width : {540, 640, 720}) {
        main->ApplyRenderSize({width, width * 16 / 9});
        EXPECT_EQ(main->TargetRenderTexture(), nullptr) << width;
        EXPECT_EQ(ui->CameraData()->renderType, engine::CameraRenderType::Overlay) << width;
    }
    main->ApplyRenderSize({539, 958});
    EXPECT_NE(main->TargetRenderTexture(), nullptr);
    // At a render scale the screen draws at fewer pixels than it has.
    engine::Screen::SetResolution(1440, 2560);
    // 1440 x 2560 at 0.75 draws 1080 x 1920. So 1200 x 2133 is not smaller and goes straight to
    // the screen, although it is below the full resolution, while 720 x 1280 still gets a texture.
    engine::GraphicsSettings::currentRenderPipeline()->renderScale = 0.75f;
    main->ApplyRenderSize({1200, 2133});
    EXPECT_EQ(main->TargetRenderTexture(), nullptr);
    main->ApplyRenderSize({720, 1280});
    EXPECT_NE(main->TargetRenderTexture(), nullptr);
}

// The count is taken relative to the start, so textures already alive do not matter.
TEST_F(MainCameraTest, ApplyingTwiceDestroysTheFirstTextureAndRestoringDestroysTheLast) {
    const int before = engine::RenderTexture::liveCount();
    main->ApplyRenderSize({720, 1280});
    // Keeps the ID rather than the pointer, because the second apply destroys this texture.
    const int first = main->TargetRenderTexture()->GetInstanceID();
    main->ApplyRenderSize({640, 1138});
    EXPECT_EQ(engine::RenderTexture::Find(first), nullptr);
    EXPECT_EQ(engine::RenderTexture::liveCount(), before + 1);
    main->RestoreRenderSize();
    EXPECT_EQ(engine::RenderTexture::liveCount(), before);
}

// A small texture stands in for the screen so that its pixels can be read back. The UI camera
// clears nothing, so red on it can only have come from the main camera's picture.
TEST_F(MainCameraTest, TheUiCamerasPassCopiesTheReducedPictureOntoItsTarget) {
    main->ApplyRenderSize({8, 16});
    main->Camera()->SetClearFlags(engine::CameraClearFlags::SolidColor);
    main->Camera()->SetBackgroundColor(engine::Color::red());
    engine::RenderTexture* screen = engine::RenderTexture::New(4, 8);
    ui->Camera()->SetTargetTexture(screen);
    ui->Camera()->SetClearFlags(engine::CameraClearFlags::Nothing);
    engine::Graphics::RenderFrame();
    EXPECT_EQ(screen->GetPixel(2, 5), engine::Color::red());
    auto& device = static_cast<engine::NullRenderDevice&>(engine::RenderDevice::Current());
    ASSERT_EQ(device.blits().size(), 1u);
    EXPECT_EQ(device.blits()[0].first, main->TargetRenderTexture()->GetInstanceID());
}

// Goes through the refusals in turn: a second main camera, a main camera without a Camera, and a
// second UI camera beside the fixture's own. Each message is counted, so it must be raised exactly
// once.
TEST_F(MainCameraTest, ASecondMainCameraOrOneWithoutACameraRaisesTheMessages) {
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<engine::Camera>();
    EXPECT_EQ(ErrorsMentioning("场景中只能存在一个主相机。冲突: Main and Second"), 0);
    second->AddComponent<GameMainCamera>();
    EXPECT_EQ(ErrorsMentioning("场景中只能存在一个主相机。冲突: Main and Second"), 1);
    EXPECT_EQ(GameMainCamera::Current(), main);
    // Removes the valid main camera at once, so the next one is refused for its lack of a Camera
    // and not as a duplicate. The fixture's main pointer must not be used after this.
    engine::DestroyImmediate(mainObject);
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<GameMainCamera>();
    EXPECT_EQ(ErrorsMentioning("主相机找不到camera Bare"), 1);
    EXPECT_EQ(GameMainCamera::Current(), nullptr) << "nothing to render with";
    bare->ApplyRenderSize({720, 1280});  // as the quality system would: no crash
    bare->RestoreRenderSize();
    engine::DestroyImmediate(bare->gameObject());
    engine::GameObject::Create("UI2")->AddComponent<engine::Camera>();
    engine::GameObject::Find("UI2")->AddComponent<UICamera>();
    EXPECT_EQ(ErrorsMentioning("只允许存在一个UICamera"), 1);
}

}  // namespace
}  // namespace game::testing
