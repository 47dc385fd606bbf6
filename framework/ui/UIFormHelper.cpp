/*
 * Turns a loaded template into a form object under its group and later destroys it and gives the
 * template back.
 */
#include "framework/ui/UIFormHelper.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIGroup.h"

namespace framework {

engine::GameObject* UIFormHelper::InstantiateUIForm(engine::Asset& uiFormAsset) {
    // An asset that is not a prefab yields null, which the form manager turns into a failed open.
    auto* prefab = dynamic_cast<engine::Prefab*>(&uiFormAsset);
    return prefab ? engine::Instantiate(*prefab) : nullptr;
}

UIForm* UIFormHelper::CreateUIForm(engine::GameObject* uiFormInstance, UIGroup& group, const std::any& /*userData*/) {
    if (!uiFormInstance) {
        return nullptr;
    }
    uiFormInstance->transform()->SetParent(group.GroupTransform(), false);
    // A form component already on the template is kept; a plain UIForm is added only when there is
    // none.
    UIForm* form = uiFormInstance->GetComponent<UIForm>();
    return form ? form : uiFormInstance->AddComponent<UIForm>();
}

void UIFormHelper::ReleaseUIForm(engine::Asset* uiFormAsset, engine::GameObject* uiFormInstance) {
    engine::Destroy(uiFormInstance);
    engine::AssetDatabase::Release(uiFormAsset);
}

}  // namespace framework
