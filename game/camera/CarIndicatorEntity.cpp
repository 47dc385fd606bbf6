/*
 * Hides the marker through the base first and then drops its components, so showing it again needs
 * a new behaviour attached.
 */
#include "game/camera/CarIndicatorEntity.h"

#include "engine/assets/TypeRegistry.h"

namespace game {

void CarIndicatorEntity::OnHide(bool isShutdown, const std::any& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    RemoveAllComponents();
}

void CarIndicatorEntity::RegisterType() {
    engine::TypeRegistry::Register<CarIndicatorEntity>("CarIndicatorEntity");
}

}  // namespace game
