/*
 * Looks up a component's name through its GameObject and turns changes of the enabled flag into
 * enable or disable calls.
 */
#include "engine/scene/Component.h"

namespace engine {

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the calls below, so callbacks see the new state, and kept even while the
    // object is inactive.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        return;
    }
    if (enabled) {
        gameObject_->CallEnable(*this);
    } else {
        gameObject_->CallDisable(*this);
    }
}

}  // namespace engine
