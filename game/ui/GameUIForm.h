#pragma once

#include <any>

#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormHelper.h"

namespace game {

// The game's form shell: the framework's open step does nothing, since the UI system opens the
// form itself once it has registered and ordered it (GameUIFormLogic::OnCustomOpen).
class GameUIForm final : public framework::UIForm {
public:
    void OnOpen(const std::any& /*userData*/) override {}
};

// Puts each new form instance under its group's object at scale 1 with a GameUIForm shell.
class CustomUIFormHelper final : public framework::UIFormHelper {
public:
    framework::UIForm* CreateUIForm(engine::GameObject* uiFormInstance, framework::UIGroup& group,
                                    const std::any& userData) override;
};

}  // namespace game
