#pragma once

#include "game/car/CarEntity.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Moves each visible wheel to the end of its simulated spring after the frame's updates; only the
// position changes (the spin is CarWheelRotate's). Views beyond the controllers, or controllers
// beyond the views, are left alone. Drops out at once on the hovercraft and the train.
class WheelSuspensionViewSync final
    : public EntityComponentOf<WheelSuspensionViewSync, SpecificEntityComponentBase<CarEntity>> {
public:
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
