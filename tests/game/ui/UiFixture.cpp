/*
 * Builds the UI environment that the form tests run in: form templates written as prefab files, a
 * form manager with its depth groups, an orthographic camera and the game systems. InstallUi does
 * the wiring on a given framework object and can be used without the fixture; the fixture adds the
 * templates and keeps the returned pointers for its tests. The camera is shared through a
 * file-level pointer that the game's camera locator reads, so each InstallUi needs a RemoveUi
 * after it.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/UIComponent.h"
#include "game/GameTypeRegistration.h"
#include "game/core/CommonUtility.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/ui/GameUIForm.h"
#include "game/ui/UISystem.h"
#include "game/ui/UiDepth.h"

namespace test {
namespace {

// Kept at file level because the locator's lambda captures nothing. It holds one camera at a time,
// and a second InstallUi replaces it.
engine::Camera* gCamera = nullptr;

// The paths in the component entries refer to children by name, so a renamed child needs its path
// changed too.
constexpr const char* kBlackForm = R"({"name": "BlackForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                 {"type": "BlackForm", "blackImage": {"path": "Black"}, "blocker": {"path": "Blocker"}}],
  "children": [
    {"name": "Black", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 1]}]},
    {"name": "Blocker", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]}, {"type": "EmptyButton"}]}]})";

// The counter text and the end point of the burst are the same child, Coins.
constexpr const char* kCommonForm = R"({"name": "CommonForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                 {"type": "CommonForm", "coinCountText": {"path": "Coins"}, "burstCoinTemplate": {"path": "Coin"},
                  "burstCoinEndPoint": {"path": "Coins"}}],
  "children": [
    {"name": "Coins", "components": [{"type": "RectTransform", "sizeDelta": [300, 100],
                                      "anchoredPosition": [300, 800]}, {"type": "Text", "text": "0"}]},
    {"name": "Coin", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image"}]}]})";

constexpr const char* kLoadingForm = R"({"name": "LoadingForm",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                 {"type": "LoadingForm", "progressText": {"path": "Progress"}}],
  "children": [{"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

}  // namespace

void UiFixture::SetUp() {
    GameFixture::SetUp();
    // The templates name their components by type string, so the types are registered before any
    // form is loaded.
    game::RegisterGameTypes();
    WriteContent("Assets/Game/UI/Form/BlackForm.prefab", kBlackForm);
    WriteContent("Assets/Game/UI/Form/CommonForm.prefab", kCommonForm);
    WriteContent("Assets/Game/UI/Form/LoadingForm.prefab", kLoadingForm);

    const UiParts parts = InstallUi(frameworkObject);
    uiManager = parts.uiManager;
    ui = parts.ui;
    uiCamera = parts.uiCamera;
}

void UiFixture::TearDown() {
    // Goes first, so that the locator no longer hands out the camera while the base fixture tears
    // down.
    RemoveUi();
    GameFixture::TearDown();
}

UiParts InstallUi(engine::GameObject* frameworkObject) {
    UiParts parts;
    parts.uiManager = frameworkObject->AddComponent<framework::UIComponent>();
    parts.uiManager->SetUIFormHelper(std::make_unique<game::CustomUIFormHelper>());
    // Groups are named after their depth and start at 1; the highest depth is included.
    for (int depth = 1; depth <= game::UiDepth::MaxDepthValue; ++depth) {
        parts.uiManager->AddUIGroup(std::to_string(depth), depth);
    }
    game::Framework::SetUiComponent(parts.uiManager);

    engine::GameObject* eye = engine::GameObject::Create("UICamera");
    parts.uiCamera = eye->AddComponent<engine::Camera>();
    parts.uiCamera->SetOrthographic(true);
    // Just beyond 100, the largest plane distance that sorting gives a form, so that the rearmost
    // form stays in view.
    parts.uiCamera->SetFarClipPlane(101.0f);
    gCamera = parts.uiCamera;
    game::CameraLocator::uiCamera = [] { return gCamera; };

    // Created only if absent, so a fixture that already has these systems keeps its own. The UI
    // system comes last, once the manager, the camera and both systems are in place.
    if (!game::CoroutineSystem::Get()) {
        game::SystemBase::Create<game::CoroutineSystem>();
    }
    if (!game::GameDataSystem::Get()) {
        game::SystemBase::Create<game::GameDataSystem>();
    }
    parts.ui = game::SystemBase::Create<game::UISystem>();
    return parts;
}

void RemoveUi() {
    game::CameraLocator::uiCamera = nullptr;
    gCamera = nullptr;
}

void UiFixture::OpenAndWait(int formType) {
    // Throws if the form is already open, so use this once per form unless it is closed in
    // between.
    ui->OpenForm(formType);
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(formType); })) << "form " << formType << " never opened";
}

}  // namespace test
