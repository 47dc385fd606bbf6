#pragma once

#include <any>
#include <optional>
#include <vector>

#include "game/core/CarType.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

struct CarCommonSetting;
struct CarSetting;
struct RaceContext;
class RoadEntity;
class WheelController;

// A car of one side in one vehicle type: an entity whose behaviour is made entirely of the
// components the assembly functions attach. Every field is set by the car's template, except the
// grounded wheel count, which the per-frame update keeps.
class CarEntity : public GameEntityLogic {
public:
    // Virtual so that it also answers for the floating-vehicle interface.
    virtual engine::Rigidbody* Rigidbody() const { return rigidbody; }
    const game::CarCommonSetting* CarCommonSetting() const { return carCommonSetting; }
    // Its position, rotation and lossy scale are the car body's box in overlap tests.
    engine::Transform* BodyVolume() const { return bodyVolume; }
    // The car's own speed settings; cleared when the car passes the finish line. Racing speed comes
    // from the road segments instead.
    const game::CarSetting* CarSetting() const { return carSetting; }
    void SetCarSetting(const game::CarSetting* setting) { carSetting = setting; }
    // Degrees of wheel spin per metre of travel; also the track speed of tracked vehicles.
    float WheelRotateSpeedRate() const { return wheelRotateSpeedRate; }
    // Present on every car; empty for a car without wheels. Views are index-aligned with controllers.
    const std::vector<WheelController*>& AllWheelControllers() const { return allWheelControllers; }
    const std::vector<engine::Transform*>& AllWheelViewTransforms() const { return allWheelViewTransforms; }
    engine::Transform* FloatingIndicatorPoint() const { return floatingIndicatorPoint; }
    engine::Transform* CarShell() const { return carShell; }
    float ShakeAmphlitude() const { return shakeAmphlitude; }
    float ShakeFrequency() const { return shakeFrequency; }
    // Its children are the anchor points of the change smoke.
    engine::Transform* ChangeCarFxRoot() const { return changeCarFxRoot; }
    engine::ParticleSystem* ChangeCarCorrectFxs() const { return changeCarCorrectFxs; }
    engine::ParticleSystem* SpeedLineFx() const { return speedLineFx; }
    engine::ParticleSystem* MudRoadFx() const { return mudRoadFx; }
    // Wheels whose IsGrounded was true at the last frame update.
    int GroundedWheelCount() const { return groundedWheelCount; }
    // Follows the car's position but never its rotation.
    engine::Transform* CameraLookAtPoint() const { return cameraLookAtPoint; }
    // The race the car was loaded for (see RaceContext); nullptr for a car outside a race.
    RaceContext* Race() const { return race; }
    void SetRace(RaceContext* context) { race = context; }
    // The road segment under the car, kept by its road detector while one is attached; nullptr
    // otherwise.
    RoadEntity* CurrentRoad() const { return currentRoad; }
    void SetCurrentRoad(RoadEntity* road) { currentRoad = road; }

    // Decided by the concrete class; any class outside the vehicle table raises
    // GameLogicException "<full class name>没有转换到对应的CarType类型".
    game::CarType CarType() const;
    bool IsPlayer() const;
    bool IsAi() const { return !IsPlayer(); }
    // m/s along world +Z (the race direction), negative when moving backwards.
    float Speed() const;
    // The velocity becomes world forward x speed: vertical motion is dropped as well.
    void SetSpeed(float speed);

    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // The components' step, with the obstacle queries about the body volume shared among them.
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

private:
    game::CarType FindCarType() const;

    engine::Rigidbody* rigidbody = nullptr;
    const game::CarCommonSetting* carCommonSetting = nullptr;
    engine::Transform* bodyVolume = nullptr;
    const game::CarSetting* carSetting = nullptr;
    float wheelRotateSpeedRate = 0.0f;
    std::vector<WheelController*> allWheelControllers;
    std::vector<engine::Transform*> allWheelViewTransforms;
    engine::Transform* floatingIndicatorPoint = nullptr;
    engine::Transform* carShell = nullptr;
    float shakeAmphlitude = 0.08f;  // m
    float shakeFrequency = 1.0f;    // m/s of shell movement
    engine::Transform* changeCarFxRoot = nullptr;
    engine::ParticleSystem* changeCarCorrectFxs = nullptr;
    engine::ParticleSystem* speedLineFx = nullptr;
    engine::ParticleSystem* mudRoadFx = nullptr;
    int groundedWheelCount = 0;
    engine::Transform* cameraLookAtPoint = nullptr;
    RaceContext* race = nullptr;
    RoadEntity* currentRoad = nullptr;
    // The answer of CarType() once found: the concrete class never changes, and the casts are dear.
    mutable std::optional<game::CarType> knownCarType;
};

}  // namespace game
