/*
 * Forwards the manager's life-cycle calls to the form's logic and tracks the form's identity.
 * OnInit has to run first, since it finds the logic; until then the other hooks skip the
 * forwarding.
 */
#include "framework/ui/UIForm.h"

#include "engine/scene/GameObject.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/ui/UIFormLogic.h"

namespace framework {

void UIForm::OnInit(int id, const std::string& assetName, UIGroup* group, bool isNewInstance,
                    const std::any& userData) {
    serialId = id;
    uiFormAssetName = assetName;
    uiGroup = group;
    depthInUIGroup = 0;
    // A reused instance keeps the logic it found the first time, and that logic gets no second
    // OnInit.
    if (!isNewInstance) {
        return;
    }
    logic = GetComponent<UIFormLogic>();
    if (!logic) {
        throw GameFrameworkException("UI form '" + assetName + "' can not get UI form logic.");
    }
    logic->OnInit(userData);
}

void UIForm::OnRecycle() {
    // The logic goes first, while SerialId and DepthInUIGroup still hold their values.
    if (logic) {
        logic->OnRecycle();
    }
    serialId = 0;
    depthInUIGroup = 0;
}

void UIForm::OnOpen(const std::any& userData) {
    if (logic) {
        logic->OnOpen(userData);
    }
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
    if (logic) {
        logic->OnClose(isShutdown, userData);
    }
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (logic) {
        logic->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depth) {
    depthInUIGroup = depth;
    if (logic) {
        logic->OnDepthChanged(uiGroupDepth, depth);
    }
}

}  // namespace framework
