/*
 * Keeps a group's open forms in opening order and tells them their places. Adding or removing a
 * form only changes the list, so the caller has to run Refresh afterwards for the forms to hear
 * their new places.
 */
#include "framework/ui/UIGroup.h"

#include <algorithm>

#include "framework/ui/UIForm.h"

namespace framework {

void UIGroup::SetDepth(int value) {
    if (depth == value) {
        return;
    }
    depth = value;
    Refresh(true);
}

UIForm* UIGroup::GetUIForm(const std::string& assetName) const {
    for (UIForm* form : forms) {
        if (form->UIFormAssetName() == assetName) {
            return form;
        }
    }
    return nullptr;
}

bool UIGroup::HasUIForm(int serialId) const {
    return std::any_of(forms.begin(), forms.end(), [serialId](const UIForm* f) { return f->SerialId() == serialId; });
}

void UIGroup::AddUIForm(UIForm* form) {
    forms.push_back(form);
}

void UIGroup::RemoveUIForm(UIForm* form) {
    std::erase(forms, form);
}

// Places are index + 1: when the first of three forms goes, the other two move from 2 and 3 to 1
// and 2.
void UIGroup::Refresh(bool force) {
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const int depthInGroup = static_cast<int>(i) + 1;
        if (force || forms[i]->DepthInUIGroup() != depthInGroup) {
            forms[i]->OnDepthChanged(depth, depthInGroup);
        }
    }
}

}  // namespace framework
