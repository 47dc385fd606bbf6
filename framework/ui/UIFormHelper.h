#pragma once

#include <any>

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace framework {

class UIForm;
class UIGroup;

// How the form manager makes and frees form instances; the game plugs in its own.
class UIFormHelper {
public:
    virtual ~UIFormHelper() = default;
    // A new instance of a loaded form template; nullptr when the asset is not one.
    virtual engine::GameObject* InstantiateUIForm(engine::Asset& uiFormAsset);
    // The form shell of the instance, placed under the group; nullptr when it cannot be a form.
    virtual UIForm* CreateUIForm(engine::GameObject* uiFormInstance, UIGroup& group, const std::any& userData);
    // Frees a closed form's instance and gives back the template reference it held.
    virtual void ReleaseUIForm(engine::Asset* uiFormAsset, engine::GameObject* uiFormInstance);
};

}  // namespace framework
