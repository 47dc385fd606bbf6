#pragma once

#include <any>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class GameUIFormLogic;

// A behaviour placed inside a form's template that lives with the form: its form initialises,
// opens, updates and closes it, and tells it the form's sorting order.
class StaticUIElement : public engine::Behaviour {
public:
    GameUIFormLogic* OwnerForm() const { return ownerForm; }
    void SetOwnerForm(GameUIFormLogic* form) { ownerForm = form; }
    engine::Transform* CacheTransform() const { return cacheTransform; }

    virtual void OnInit(const std::any& userData);
    virtual void OnOpen(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnClose() {}
    virtual void OnDepthChanged(int /*sortingOrder*/) {}

private:
    GameUIFormLogic* ownerForm = nullptr;
    engine::Transform* cacheTransform = nullptr;
};

}  // namespace game
