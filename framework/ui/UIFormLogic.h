#pragma once

#include <any>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

namespace framework {

class UIForm;

// Base of a form's logic: a behaviour on the form's root object. The form manager calls the hooks
// through the form shell (UIForm): OnInit once per instance, then OnOpen / OnUpdate... / OnClose for
// the open, and OnDepthChanged whenever the form's place among the open forms changes.
class UIFormLogic : public engine::Behaviour {
public:
    UIForm* GetUIForm() const { return uiForm; }
    const std::string& Name() const;
    // True between open and close.
    bool Available() const { return available; }
    bool Visible() const { return available && visible; }
    // Activates or deactivates the object; ignored while not available.
    void SetVisible(bool value);
    engine::Transform* CachedTransform() const { return cachedTransform; }

    // Whether the form manager keeps the closed instance, hidden, for the next open of its template
    // instead of destroying it and giving the template back: for forms that open and close in a race
    // and rebuild what they show at every open.
    virtual bool KeepWhenClosed() const { return false; }

    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // `uiGroupDepth` is the group's depth; `depthInUIGroup` counts from 1 for the oldest open form.
    virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

protected:
    void SetAvailable(bool value) { available = value; }
    virtual void InternalSetVisible(bool value);

private:
    friend class UIForm;
    UIForm* uiForm = nullptr;
    engine::Transform* cachedTransform = nullptr;
    bool available = false;
    bool visible = false;
};

}  // namespace framework
