#pragma once

#include <any>
#include <string>
#include <vector>

#include "framework/ui/UIFormLogic.h"
#include "game/core/UniqueIdGenerator.h"
#include "game/ui/UIConfig.h"

namespace engine {
class Canvas;
}

namespace framework {
class UIForm;
}

namespace game {

class StaticUIElement;

// Base of every form's logic: wires the form's canvas to the UI camera, sets its sorting order from
// its place among the forms, and drives the form's static elements. The UI system runs OnOpen once
// per open with the caller's user data (OnCustomOpen), after the form is registered and ordered.
class GameUIFormLogic : public framework::UIFormLogic {
public:
    virtual int FormType() const = 0;
    engine::Canvas* Canvas() const { return canvas; }
    int SortingOrder() const;
    std::vector<StaticUIElement*>& AllStaticElements() { return allStaticElements; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    void OnCustomOpen(const std::any& userData);
    void CloseSelf();

    static void RegisterType();

private:
    std::vector<StaticUIElement*> allStaticElements;
    engine::Canvas* canvas = nullptr;
    framework::UIForm* cacheUIForm = nullptr;
};

// Gives a form class its UniqueId and FormType(), and registers it with UIConfig on first use:
//     class CommonForm final : public GameUIFormOf<CommonForm> {
//         static constexpr const char* AssetName = "CommonForm";
//         static constexpr int Depth = UiDepth::Coin; ...
template <class Self>
class GameUIFormOf : public GameUIFormLogic {
public:
    static int UniqueId() {
        static const int id = [] {
            const int taken = UniqueIdGenerator::GetUniqueId();
            UIConfig::RegisterForm(taken, Self::AssetName, Self::Depth);
            return taken;
        }();
        return id;
    }
    int FormType() const override { return UniqueId(); }
};

}  // namespace game
