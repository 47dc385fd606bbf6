/*
 * Routes entity creation through the game's helper and show-success events through an immediate
 * fire on the event bus.
 */
#include "game/entity/CustomEntityComponent.h"

#include <memory>

#include "framework/entity/EntityEvents.h"
#include "framework/events/EventComponent.h"
#include "framework/pool/ReferencePool.h"
#include "game/entity/CustomEntityHelper.h"

namespace game {

CustomEntityComponent::CustomEntityComponent() {
    SetEntityHelper(std::make_unique<CustomEntityHelper>());
}

void CustomEntityComponent::OnShowEntitySuccess(framework::ShowEntitySuccessEventArgs* e) {
    if (framework::EventComponent* bus = Bus()) {
        bus->FireNow(this, e);
    } else {
        // With no bus to take the event arguments, this method still owns them and returns them to
        // the pool.
        framework::ReferencePool::Release(e);
    }
}

}  // namespace game
