/*
 * Turns the wheel meshes by an angle worked out from speed, a per-car rate and frame time.
 * Attachment filters vehicles by type; after that, each drawn frame takes the speed from
 * SpinSpeed() and gives the same angle to the wheel views.
 */
#include "game/car/engine/CarWheelRotate.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/data/settings/CarSetting.h"

namespace game {

void CarWheelRotate::OnComponentAttach() {
    SpecificEntityComponentBase<CarEntity>::OnComponentAttach();
    switch (OwnerEntityType()->CarType()) {
        case CarType::Train:
        case CarType::SnowBike:
        case CarType::Hovercraft:
        case CarType::Tank:
            RemoveSelf();
            break;
        default:
            break;
    }
}

float CarWheelRotate::SpinSpeed() const {
    const CarEntity& car = *OwnerEntityType();
    const auto* stop = GetEntityComponent<CarStopAtStopVolume>(CarStopAtStopVolume::UniqueId());
    // Without a stop component, or while it reports no stop, the car's own speed counts. A held
    // car with base speed 30 shows 300, and 0 if it has no engine or speed set.
    if (stop && stop->IsStopped()) {
        const auto* carEngine = GetEntityComponent<CarEngine>(CarEngine::UniqueId());
        const CarSpeedProperty* speedSet = carEngine ? carEngine->SpeedProperty() : nullptr;
        return speedSet ? speedSet->BaseSpeed() * kStoppedSpinFactor : 0.0f;
    }
    return car.Speed();
}

void CarWheelRotate::OnEntityUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // Only the wheel meshes turn: nothing to do in a frame that is not drawn.
    if (!engine::Graphics::framesDrawn()) {
        return;
    }
    const CarEntity& car = *OwnerEntityType();
    const float degrees = SpinSpeed() * car.WheelRotateSpeedRate() * elapseSeconds;
    for (engine::Transform* view : car.AllWheelViewTransforms()) {
        if (view) {
            // Self space turns the view about its own x axis, whichever way the car faces.
            view->Rotate(engine::Vector3(degrees, 0.0f, 0.0f), engine::Space::Self);
        }
    }
}

}  // namespace game
