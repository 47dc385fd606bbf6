#pragma once

#include <any>
#include <vector>

#include "engine/vcam/CameraBrain.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class Camera;
class SmoothPath;
class VirtualCamera;
struct NoiseProfile;
}  // namespace engine

namespace game {

class CarEntity;
struct RaceContext;

// One shot of the race camera rig: its virtual camera and how the brain blends into it.
struct VirtualCameraConfig {
    engine::VirtualCamera* virtualCamera = nullptr;
    float blendTime = 1.0f;  // seconds
    engine::BlendStyle blendStyle = engine::BlendStyle::EaseInOut;

    engine::VirtualCamera* VirtualCamera() const { return virtualCamera; }
    float BlendTime() const { return blendTime; }
    engine::BlendStyle BlendStyle() const { return blendStyle; }
};

// The race camera rig, loaded with every level from "Camera/GameCamera": the real camera with its
// brain, the opening, follow and finish shots, the change shake and the finish dolly track.
class CameraEntity : public GameEntityLogic {
public:
    static constexpr int VirtualCameraHighPriority = 100;
    static constexpr int VirtualCameraLowPriority = 0;

    engine::Camera* camera = nullptr;
    std::vector<engine::VirtualCamera*> allVirtualCameras;
    engine::CameraBrain* tavrinBrain = nullptr;
    VirtualCameraConfig initCamera;
    VirtualCameraConfig followCamera;
    const engine::NoiseProfile* changeCarNoise = nullptr;
    float changeCarShakeTime = 0.5f;  // seconds
    const engine::NoiseProfile* specialCarCurrentNoise = nullptr;
    VirtualCameraConfig finishLineCamera;
    engine::SmoothPath* finishTavrinTrackedDolly = nullptr;
    float finishTavrinTrackedDollyTime = 3.0f;  // seconds

    engine::Camera* Camera() const { return camera; }
    const std::vector<engine::VirtualCamera*>& AllVirtualCameras() const { return allVirtualCameras; }
    engine::CameraBrain* TavrinBrain() const { return tavrinBrain; }
    VirtualCameraConfig& InitCamera() { return initCamera; }
    VirtualCameraConfig& FollowCamera() { return followCamera; }
    const engine::NoiseProfile* ChangeCarNoise() const { return changeCarNoise; }
    float ChangeCarShakeTime() const { return changeCarShakeTime; }
    const engine::NoiseProfile* SpecialCarCurrentNoise() const { return specialCarCurrentNoise; }
    VirtualCameraConfig& FinishLineCamera() { return finishLineCamera; }
    engine::SmoothPath* FinishTavrinTrackedDolly() const { return finishTavrinTrackedDolly; }
    float FinishTavrinTrackedDollyTime() const { return finishTavrinTrackedDollyTime; }

    // The race whose player's car the shots follow (given by LevelCameraSystem); nullptr outside a
    // race, where the shots have no car.
    const RaceContext* Race() const { return race; }
    void SetRace(const RaceContext* context) { race = context; }
    // The player's current car of the race; nullptr when none.
    CarEntity* PlayerCar() const;

    // Forwards to the rig's CameraSwitcher; raises GameLogicException
    // "相机" + name + "不包含组件CameraSwitcher" without one.
    void SwitchToVirtualCameraConfig(VirtualCameraConfig* config, bool isFollow, bool isLookAt);
    // Clears the follow shot's noise profile.
    void ResetNoise();
    // Every virtual camera to priority 0.
    void ResetAllVirtualCamera();

    void OnHide(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

private:
    const RaceContext* race = nullptr;
};

}  // namespace game
