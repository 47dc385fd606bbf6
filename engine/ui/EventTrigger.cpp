/*
 * Runs the callbacks stored for an event type, in list order, over a copy of the list so that a
 * callback may change the original.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

bool EventTrigger::HasEntry(EventTriggerType type) const {
    for (const Entry& entry : triggers_) {
        if (entry.eventID == type) {
            return true;
        }
    }
    return false;
}

void EventTrigger::OnUIEvent(EventTriggerType type, PointerEventData& data) {
    Invoke(type, data);
}

void EventTrigger::Invoke(EventTriggerType type, PointerEventData& data) {
    const std::vector<Entry> snapshot = triggers_;
    for (const Entry& entry : snapshot) {
        // Calling an empty std::function would throw.
        if (entry.eventID == type && entry.callback) {
            entry.callback(data);
        }
    }
}

}  // namespace engine
