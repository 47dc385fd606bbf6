#pragma once

#include "game/car/TankEntity.h"
#include "game/entity/ContactEventDispatchers.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace game {

// Breaks the brick walls the tank drives into. The tank has no wall stop, so it drives on through.
class TankBreakWall final : public EntityComponentOf<TankBreakWall, SpecificEntityComponentBase<TankEntity>> {
public:
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnTriggerEnter(engine::Rigidbody* body, engine::Collider& other);
    TriggerCallback Callback() { return TriggerCallback::Bind(this, &TankBreakWall::OnTriggerEnter); }

    engine::Rigidbody* registeredBody = nullptr;
};

}  // namespace game
