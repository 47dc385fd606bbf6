/*
 * Turns an instantiated template into a form the framework can manage, answering nullptr when
 * there is no instance.
 */
#include "game/ui/GameUIForm.h"

#include "engine/scene/GameObject.h"
#include "framework/ui/UIGroup.h"

namespace game {

framework::UIForm* CustomUIFormHelper::CreateUIForm(engine::GameObject* uiFormInstance, framework::UIGroup& group,
                                                    const std::any& /*userData*/) {
    if (!uiFormInstance) {
        return nullptr;
    }
    uiFormInstance->transform()->SetParent(group.GroupTransform(), false);
    uiFormInstance->transform()->SetLocalScale(engine::Vector3::one());
    // A template that already carries the shell keeps it, so the object does not end up with two.
    if (auto* form = uiFormInstance->GetComponent<GameUIForm>()) {
        return form;
    }
    return uiFormInstance->AddComponent<GameUIForm>();
}

}  // namespace game
