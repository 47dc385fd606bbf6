#pragma once

#include "support/GameFixture.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace framework {
class UIComponent;
}

namespace game {
class UISystem;
}

namespace test {

struct UiParts {
    framework::UIComponent* uiManager = nullptr;
    game::UISystem* ui = nullptr;
    engine::Camera* uiCamera = nullptr;
};
// On a game fixture's framework object: the form manager (one group per depth), a UI camera (far
// clip 101), the routine runner, the save data (unless there is one) and the UI system. Undo the
// camera with RemoveUi().
UiParts InstallUi(engine::GameObject* frameworkObject);
void RemoveUi();

// The game fixture with the form manager (one group per depth), the UI system, the routine runner,
// the save data, a UI camera (far clip 101) and small templates of the three common forms.
class UiFixture : public GameFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a form and steps until it is open; fails the test otherwise.
    void OpenAndWait(int formType);

    framework::UIComponent* uiManager = nullptr;
    game::UISystem* ui = nullptr;
    engine::Camera* uiCamera = nullptr;
};

}  // namespace test
