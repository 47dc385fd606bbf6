/*
 * Default behaviour of a form's logic: init caches the transform and the form shell, and opening
 * and closing drive one availability flag and one visibility flag. Overrides of the open and close
 * hooks should call these bases, which maintain both flags.
 */
#include "framework/ui/UIFormLogic.h"

#include "engine/scene/GameObject.h"
#include "framework/logging/Logger.h"
#include "framework/ui/UIForm.h"

namespace framework {

const std::string& UIFormLogic::Name() const {
    return gameObject()->name();
}

void UIFormLogic::SetVisible(bool value) {
    if (!available) {
        Logger::Warning("UI form '" + Name() + "' is not available.");
        return;
    }
    if (visible == value) {
        return;
    }
    visible = value;
    InternalSetVisible(value);
}

void UIFormLogic::OnInit(const std::any& /*userData*/) {
    cachedTransform = transform();
    uiForm = GetComponent<UIForm>();
}

void UIFormLogic::OnOpen(const std::any& /*userData*/) {
    available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {
    // Hiding has to come first: SetVisible refuses with a warning once the form is unavailable.
    SetVisible(false);
    available = false;
}

void UIFormLogic::InternalSetVisible(bool value) {
    gameObject()->SetActive(value);
}

}  // namespace framework
