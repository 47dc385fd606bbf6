/*
 * Turns each wheel's simulated spring length into the world position of its mesh. Controller and
 * view are paired by index, so both lists must keep the same wheel order; data flows one way, from
 * physics state to view.
 */
#include "game/car/wheels/WheelSuspensionViewSync.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"
#include "game/car/wheels/WheelController.h"

namespace game {

void WheelSuspensionViewSync::OnComponentAttach() {
    SpecificEntityComponentBase<CarEntity>::OnComponentAttach();
    const CarType type = OwnerEntityType()->CarType();
    if (type == CarType::Hovercraft || type == CarType::Train) {
        RemoveSelf();
    }
}

void WheelSuspensionViewSync::OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // The wheel meshes' places only show: a frame that is not drawn leaves them (a drawn one puts them
    // back where the springs are).
    if (!engine::Graphics::framesDrawn()) {
        return;
    }
    const CarEntity& car = *OwnerEntityType();
    const auto& controllers = car.AllWheelControllers();
    const auto& views = car.AllWheelViewTransforms();
    const std::size_t count = std::min(controllers.size(), views.size());
    for (std::size_t i = 0; i < count; ++i) {
        const WheelController* controller = controllers[i];
        engine::Transform* view = views[i];
        if (!controller || !view) {
            continue;
        }
        // The cached transform starts out null in the controller, so its own transform stands in
        // until one is set.
        const engine::Transform* wheel =
            controller->CacheTransform() ? controller->CacheTransform() : controller->transform();
        const float scaleY = wheel->lossyScale().y;
        // The offset below divides by this scale, so a flattened wheel keeps its last position.
        if (engine::Mathf::Approximately(scaleY, 0.0f)) {
            continue;
        }
        // TransformPoint multiplies by the scale again, so dividing first keeps the spring length
        // in world units: length 0.3 at scale 2 gives local -0.15, which lands 0.3 below the
        // mount.
        view->SetPosition(
            wheel->TransformPoint(engine::Vector3(0.0f, -controller->Suspension().springLength / scaleY, 0.0f)));
    }
}

}  // namespace game
