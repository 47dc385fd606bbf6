#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Calls back for chosen UI events of its object. It takes every event type, entries or not, so
// nothing it receives reaches the objects above it.
class EventTrigger : public Component, public IUIEventHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };

    std::vector<Entry>& triggers() { return triggers_; }
    const std::vector<Entry>& triggers() const { return triggers_; }
    void AddEntry(EventTriggerType type, Callback callback) { triggers_.push_back({type, std::move(callback)}); }
    bool HasEntry(EventTriggerType type) const;

    bool HandlesUIEvent(EventTriggerType /*type*/) const override { return true; }
    void OnUIEvent(EventTriggerType type, PointerEventData& data) override;

protected:
    // Runs the entries of the type; an entry added by a callback waits for the next event.
    void Invoke(EventTriggerType type, PointerEventData& data);

private:
    std::vector<Entry> triggers_;
};

}  // namespace engine
