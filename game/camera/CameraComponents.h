#pragma once

#include <vector>

#include "game/camera/CameraEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace framework {
class EventComponent;
}

namespace engine {
class GameObject;
}

namespace game {

class OnPlayerClickChangeCarEventArgs;

// Chooses the live shot: the chosen virtual camera gets priority 100 and the player's car as its
// targets, every other one 0, and the brain blends with the chosen shot's blend.
class CameraSwitcher final : public EntityComponentOf<CameraSwitcher, SpecificEntityComponentBase<CameraEntity>> {
public:
    VirtualCameraConfig* CurrentActiveVCConfig() const { return currentActiveVCConfig; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // Nothing for no config or the current one. Targets are the player's current car's
    // cameraLookAtPoint.
    void SwitchToVirtualCameraConfig(VirtualCameraConfig* config, bool isFollow, bool isLookAt);
    // After a vehicle change: the live shot follows and looks at the new car's root.
    void UpdateTarget();

private:
    VirtualCameraConfig* currentActiveVCConfig = nullptr;
    std::vector<engine::VirtualCamera*> allVirtualCameras;
};

// Shakes the live shot for a while on every vehicle-change tap; after a tap on the train the shot
// keeps the train's steady noise once the shake ends.
class CarChangeCameraShake final
    : public EntityComponentOf<CarChangeCameraShake, SpecificEntityComponentBase<CameraEntity>> {
public:
    bool IsShake() const { return isShake; }
    float Timer() const { return timer; }
    bool IsSpecialCar() const { return isSpeicalCar; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnPlayerClickChangeCar(void* sender, OnPlayerClickChangeCarEventArgs& e);

private:
    engine::VirtualCamera* CurrentCamera() const;

    bool isShake = false;
    float timer = 0.0f;
    bool isSpeicalCar = false;
    framework::EventComponent* subscribedBus = nullptr;
};

// The finish shot: the dolly track rides with the player's car and the camera travels it from its
// last waypoint back to its first while the shot is live.
class FinishLineCamera final : public EntityComponentOf<FinishLineCamera, SpecificEntityComponentBase<CameraEntity>> {
public:
    static constexpr const char* SlowDownTweenId = "SlowDown";

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void SlowDown();

    // The dolly rides on the car: when the car went first (a shutdown), so did the dolly.
    engine::GameObject* dollyObject = nullptr;
};

}  // namespace game
