/*
 * Builds the objects that exist before any level does: one managers object carrying the framework
 * components, three objects with one game component each, and the camera that draws the forms.
 * CreateStartScene works through them in a fixed order, and CreateUICamera is its helper for the
 * last object. No pointer is returned or stored here, so other code has to find these objects by
 * its own means.
 */
#include "game/flow/StartScene.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/core/BaseComponent.h"
#include "framework/core/SoundComponent.h"
#include "framework/events/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/core/Framework.h"
#include "game/core/GameRendererIndex.h"
#include "game/core/SystemEntry.h"
#include "game/effects/EffectsTypes.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/ProcedureLaunch.h"
#include "game/level/RaceLayerCollisions.h"
#include "game/services/quality/GameMainCamera.h"
#include "game/services/quality/UICameraRenderFeature.h"
#include "game/ui/GameUIForm.h"

namespace game {
namespace {

// Serves both as the object's layer number and, shifted, as the camera's mask bit, so the two
// cannot drift apart.
constexpr int kUiLayer = 5;

// The forms' camera: alone on the screen until a level's main camera stacks it as an overlay.
void CreateUICamera() {
    InstallGameRenderPipeline();
    InstallEffectRenderFeatures();
    engine::GameObject* object = engine::GameObject::Create("UICamera");
    object->SetLayer(kUiLayer);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::black());
    // A mask holds one bit per layer: 1 << 5 is 32, so the camera draws layer 5 and nothing else.
    camera->SetCullingMask(1 << kUiLayer);
    camera->SetDepth(10.0f);
    camera->SetOrthographic(true);
    camera->cameraData().rendererIndex = GameRendererIndex::UIRenderer;
    object->AddComponent<UICamera>();
}

}  // namespace

void CreateStartScene(bool editorResourceMode) {
    engine::GameObject* managers = engine::GameObject::Create("GameFramework");
    // The same flag goes to the resource component below; change both calls together.
    managers->AddComponent<framework::BaseComponent>()->SetEditorResourceMode(editorResourceMode);
    managers->AddComponent<framework::EventComponent>();
    managers->AddComponent<framework::ResourceComponent>()->SetEditorResourceMode(editorResourceMode);
    managers->AddComponent<framework::SceneComponent>();
    managers->AddComponent<CustomEntityComponent>();
    managers->AddComponent<framework::UIComponent>()->SetUIFormHelper(std::make_unique<CustomUIFormHelper>());
    managers->AddComponent<framework::SoundComponent>();
    auto* procedures = managers->AddComponent<framework::ProcedureComponent>();
    // Added before it is named as the entrance, since SetEntranceProcedure identifies it by type
    // alone.
    procedures->AddProcedure<ProcedureLaunch>();
    procedures->SetEntranceProcedure<ProcedureLaunch>();
    engine::GameObject::Create("Framework")->AddComponent<Framework>();
    engine::GameObject::Create("SystemEntry")->AddComponent<SystemEntry>();
    engine::GameObject::Create("GameProcedure")->AddComponent<GameProcedure>();
    CreateUICamera();
    ConfigureRaceLayerCollisions();
}

}  // namespace game
