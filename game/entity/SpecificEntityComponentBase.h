#pragma once

#include <string>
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

// A component whose owner must be a T (a GameEntityLogic subclass), kept typed as OwnerEntityType().
// Attaching it to an entity of another type raises the owner-type error from the owner setter.
template <class T>
class SpecificEntityComponentBase : public EntityComponentBase {
public:
    T* OwnerEntityType() const { return ownerEntityType; }
    GameEntityLogic* OwnerEntity() const override { return ownerEntityType; }
    void SetOwnerEntity(GameEntityLogic* owner) override {
        if (!owner) {
            ownerEntityType = nullptr;
            EntityComponentBase::SetOwnerEntity(nullptr);
            return;
        }
        T* typed = dynamic_cast<T*>(owner);
        if (!typed) {
            throw detail::OwnerTypeError(*this, *owner, ",无法转换到类型 ", typeid(T));
        }
        ownerEntityType = typed;
        EntityComponentBase::SetOwnerEntity(owner);
    }

private:
    T* ownerEntityType = nullptr;
};

// The same for an interface T that entity logics implement.
template <class T>
class SpecificInterfaceComponentBase : public EntityComponentBase {
public:
    T* OwnerEntityType() const { return ownerEntityType; }
    // The owner as a GameEntityLogic; nullptr when there is none.
    GameEntityLogic* OwnerEntity() const override { return dynamic_cast<GameEntityLogic*>(ownerEntityType); }
    void SetOwnerEntity(GameEntityLogic* owner) override {
        if (!owner) {
            ownerEntityType = nullptr;
            EntityComponentBase::SetOwnerEntity(nullptr);
            return;
        }
        T* typed = dynamic_cast<T*>(owner);
        if (!typed) {
            throw detail::OwnerTypeError(*this, *owner, ",无法转换到接口 ", typeid(T));
        }
        ownerEntityType = typed;
        EntityComponentBase::SetOwnerEntity(owner);
    }

private:
    T* ownerEntityType = nullptr;
};

}  // namespace game
