#pragma once

#include <any>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace framework {

class Entity;

// Base of an entity's logic: a behaviour on the entity's object. The entity manager calls the hooks
// through the entity shell (Entity) over the instance's life: OnInit once per instance, then
// OnShow / OnUpdate... / OnHide / OnRecycle for every show. Hidden instances wait, inactive, in their
// group's pool for reuse. `userData` is what the caller gave ShowEntity or HideEntity.
class EntityLogic : public engine::Behaviour {
public:
    // The shell of this logic's entity, set by OnInit.
    Entity* GetEntity() const { return entity; }
    // The object's name.
    const std::string& Name() const;
    // True between show and hide.
    bool Available() const { return available; }
    // Shown and visible; a hidden entity's object is inactive.
    bool Visible() const { return available && visible; }
    // Activates or deactivates the object; ignored (with a warning) while not available.
    void SetVisible(bool value);
    // The transform cached by OnInit.
    engine::Transform* CachedTransform() const { return cachedTransform; }
    // The parent the object had when the logic was initialised: its entity group's transform.
    engine::Transform* OriginalTransform() const { return originalTransform; }

    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    virtual void OnShow(const std::any& userData);
    virtual void OnHide(bool isShutdown, const std::any& userData);
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

protected:
    void SetAvailable(bool value) { available = value; }
    virtual void InternalSetVisible(bool value);

private:
    Entity* entity = nullptr;
    engine::Transform* cachedTransform = nullptr;
    engine::Transform* originalTransform = nullptr;
    bool available = false;
    bool visible = false;
};

}  // namespace framework
