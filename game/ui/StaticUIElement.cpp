/*
 * Fills the cached transform, which stays nullptr until OnInit has run; overrides need to call
 * this one.
 */
#include "game/ui/StaticUIElement.h"

#include "engine/scene/GameObject.h"

namespace game {

void StaticUIElement::OnInit(const std::any& /*userData*/) {
    cacheTransform = transform();
}

}  // namespace game
