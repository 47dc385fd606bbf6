/*
 * Forwards an entity's life-cycle hooks to its logic and shields the caller from exceptions the
 * logic throws. OnInit finds or creates the logic once, for a new instance; the later hooks use
 * the stored pointer and do nothing when there is no logic.
 */
#include "framework/entity/Entity.h"

#include <exception>
#include <typeindex>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "framework/core/TypeName.h"
#include "framework/entity/EntityLogic.h"
#include "framework/entity/ShowEntityInfo.h"
#include "framework/logging/Logger.h"

namespace framework {
namespace {

// Runs one logic hook and logs a std::exception instead of letting it out, so one faulty logic
// does not stop the caller's loop.
template <class F>
void GuardLogic(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

EntityLogic* AddLogicOfType(engine::GameObject& object, const std::type_info& type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type));
    std::unique_ptr<engine::Component> created = info ? info->CreateComponent() : nullptr;
    // The type is checked before the component joins the object; anything that is not an
    // EntityLogic is freed here and never attached.
    if (!created || !dynamic_cast<EntityLogic*>(created.get())) {
        return nullptr;
    }
    return dynamic_cast<EntityLogic*>(object.AddComponent(std::move(created)));
}

}  // namespace

void Entity::OnInit(int entityId, const std::string& assetName, EntityGroup* group, bool isNewInstance,
                    const ShowEntityInfo& showInfo) {
    id = entityId;
    entityAssetName = assetName;
    // A reused instance takes only the new id and asset name; its group and logic stay, and the
    // logic's OnInit is not run again.
    if (!isNewInstance) {
        return;
    }
    entityGroup = group;
    entityLogic = GetComponent<EntityLogic>();
    if (!entityLogic && showInfo.EntityLogicType()) {
        entityLogic = AddLogicOfType(*gameObject(), *showInfo.EntityLogicType());
    }
    if (!entityLogic) {
        // The entity stays usable without logic; this is logged, not thrown.
        Logger::Error("Entity '" + assetName + "' has no entity logic" +
                      (showInfo.EntityLogicType() ? " of type " + TypeName(*showInfo.EntityLogicType()) : "") + ".");
        return;
    }
    GuardLogic([&] { entityLogic->OnInit(showInfo.UserData()); });
}

void Entity::OnRecycle() {
    if (entityLogic) {
        GuardLogic([&] { entityLogic->OnRecycle(); });
    }
    // Cleared last, so the logic's OnRecycle can still read the old id.
    id = 0;
}

void Entity::OnShow(const std::any& userData) {
    if (entityLogic) {
        GuardLogic([&] { entityLogic->OnShow(userData); });
    }
}

void Entity::OnHide(bool isShutdown, const std::any& userData) {
    if (entityLogic) {
        GuardLogic([&] { entityLogic->OnHide(isShutdown, userData); });
    }
}

void Entity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (entityLogic) {
        GuardLogic([&] { entityLogic->OnUpdate(elapseSeconds, realElapseSeconds); });
    }
}

}  // namespace framework
