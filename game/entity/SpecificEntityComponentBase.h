#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "game/core/Exceptions.h"
#include "game/entity/EntityComponentBase.h"
#include "game/entity/GameEntityLogic.h"

namespace game {

namespace detail {

// "组件 <component> 附加到的实体<name>,类型<entity type>,无法转换到类型 <T> 上"; `conversion` is
// ",无法转换到类型 " or ",无法转换到接口 ". Type names are full names with their namespaces.
GameLogicException OwnerTypeError(const EntityComponentBase& component, const GameEntityLogic& owner,
                                  const char* conversion, const std::type_info& wanted);

}  // namespace detail

// A component whose owner must be a T, kept typed as OwnerEntityType(): a GameEntityLogic subclass
// or an interface that entity logics implement. Attaching it to an entity that is not a T raises
// the owner-type error from the owner setter.
template <class T>
class SpecificEntityComponentBase : public EntityComponentBase {
public:
    T* OwnerEntityType() const { return ownerEntityType; }
    void SetOwnerEntity(GameEntityLogic* owner) override {
        T* typed = owner ? dynamic_cast<T*>(owner) : nullptr;
        if (owner && !typed) {
            constexpr bool isEntity = std::is_base_of_v<GameEntityLogic, T>;
            throw detail::OwnerTypeError(*this, *owner, isEntity ? ",无法转换到类型 " : ",无法转换到接口 ", typeid(T));
        }
        ownerEntityType = typed;
        EntityComponentBase::SetOwnerEntity(owner);
    }

private:
    T* ownerEntityType = nullptr;
};

// The same template; the name says the owner type is an interface.
template <class T>
using SpecificInterfaceComponentBase = SpecificEntityComponentBase<T>;

}  // namespace game
