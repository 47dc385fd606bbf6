/*
 * Runs an event pool as a scene behaviour: the frame update delivers queued events, and
 * destruction empties the pool.
 */
#include "framework/events/EventComponent.h"

#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"

namespace framework {

EventComponent::EventComponent() : registration(FrameworkComponentKind::Event, static_cast<void*>(this)) {}

int EventComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::EventBus;
}

void EventComponent::Update() {
    pool.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void EventComponent::OnDestroy() {
    pool.Shutdown();
    // The handlers are gone now and the pool throws for unknown ones, so Unsubscribe() must skip
    // it.
    shutDown = true;
}

}  // namespace framework
