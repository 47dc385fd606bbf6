#pragma once

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace framework {

class UIForm;

// A named layer of forms with a depth and its own transform under the form manager. Its forms are
// kept oldest first; each refresh tells every form whose place changed its new depth in the group.
class UIGroup {
public:
    UIGroup(std::string name, int depth, engine::Transform* groupTransform)
        : name(std::move(name)), depth(depth), groupTransform(groupTransform) {}
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    const std::string& Name() const { return name; }
    int Depth() const { return depth; }
    // Every form of the group hears the new depth.
    void SetDepth(int value);
    engine::Transform* GroupTransform() const { return groupTransform; }
    int UIFormCount() const { return static_cast<int>(forms.size()); }
    const std::vector<UIForm*>& UIForms() const { return forms; }
    UIForm* GetUIForm(const std::string& assetName) const;
    bool HasUIForm(int serialId) const;

private:
    friend class UIComponent;
    void AddUIForm(UIForm* form);
    void RemoveUIForm(UIForm* form);
    void Refresh(bool force = false);

    std::string name;
    int depth;
    engine::Transform* groupTransform;
    std::vector<UIForm*> forms;  // oldest first
    std::vector<int> lastDepths;
};

}  // namespace framework
