/*
 * Tracks whether an entity is shown and passes visibility changes on to its object's active state,
 * accepting them only between OnShow and OnHide.
 */
#include "framework/entity/EntityLogic.h"

#include "engine/scene/GameObject.h"
#include "framework/entity/Entity.h"
#include "framework/logging/Logger.h"

namespace framework {

const std::string& EntityLogic::Name() const {
    return gameObject()->name();
}

void EntityLogic::SetVisible(bool value) {
    if (!available) {
        Logger::Warning("Entity '" + Name() + "' is not available.");
        return;
    }
    if (visible == value) {
        return;
    }
    visible = value;
    InternalSetVisible(value);
}

void EntityLogic::OnInit(const std::any& /*userData*/) {
    cachedTransform = transform();
    originalTransform = cachedTransform->parent();
    entity = GetComponent<Entity>();
}

void EntityLogic::OnShow(const std::any& /*userData*/) {
    // Set first, because SetVisible refuses with a warning while the entity is unavailable.
    available = true;
    SetVisible(true);
}

void EntityLogic::OnHide(bool /*isShutdown*/, const std::any& /*userData*/) {
    // Must run before available is cleared, or the object would stay active.
    SetVisible(false);
    available = false;
}

void EntityLogic::InternalSetVisible(bool value) {
    gameObject()->SetActive(value);
}

}  // namespace framework
