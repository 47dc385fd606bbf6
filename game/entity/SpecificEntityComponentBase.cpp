/*
 * Builds the message of the owner-type error, using the dynamic types of component and owner, so
 * derived classes appear under their own names.
 */
#include "game/entity/SpecificEntityComponentBase.h"

namespace game::detail {

GameLogicException OwnerTypeError(const EntityComponentBase& component, const GameEntityLogic& owner,
                                  const char* conversion, const std::type_info& wanted) {
    return GameLogicException("组件 " + FullTypeName(typeid(component)) + " 附加到的实体" + owner.Name() + ",类型" +
                              FullTypeName(typeid(owner)) + conversion + FullTypeName(wanted) + " 上");
}

}  // namespace game::detail
