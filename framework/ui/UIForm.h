#pragma once

#include <any>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

class UIFormLogic;
class UIGroup;

// The shell the form manager keeps for every open form: a component on the form's root object that
// knows its serial id, asset and group and forwards the life-cycle hooks to the form's logic.
// Subclasses may replace a step (a game that opens its forms itself empties OnOpen).
class UIForm : public engine::Component {
public:
    int SerialId() const { return serialId; }
    const std::string& UIFormAssetName() const { return uiFormAssetName; }
    engine::GameObject* Handle() const { return gameObject(); }
    UIGroup* GetUIGroup() const { return uiGroup; }
    int DepthInUIGroup() const { return depthInUIGroup; }
    UIFormLogic* Logic() const { return logic; }

    // Finds the logic on the object (none is an error of the template) and initialises it.
    virtual void OnInit(int serialId, const std::string& assetName, UIGroup* group, bool isNewInstance,
                        const std::any& userData);
    virtual void OnRecycle();
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    int serialId = 0;
    std::string uiFormAssetName;
    UIGroup* uiGroup = nullptr;
    int depthInUIGroup = 0;
    UIFormLogic* logic = nullptr;
};

}  // namespace framework
