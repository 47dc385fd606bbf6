/*
 * Checks that the game can start, builds its first scene and brings up its systems. The three
 * entry points belong in that order: StartUpProblem before anything runs, CreateStartScene for the
 * manager objects and the UI camera, then StartUpAsync, which reaches those managers through
 * game::Framework's static handles. StartUpAsync is one coroutine whose steps run strictly one
 * after another, each co_await ending before the next line starts. The editor resource mode set on
 * the scene's components decides whether it has resources to wait for.
 */
#include "app/StartUp.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"
#include "framework/core/BaseComponent.h"
#include "framework/events/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/Framework.h"
#include "game/core/GameRendererIndex.h"
#include "game/core/ResourceUtility.h"
#include "game/core/SceneSystem.h"
#include "game/core/SystemEntry.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/MirelConsoleSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/TableLoader.h"
#include "game/data/variant/GameVariantSetting.h"
#include "game/data/variant/GameVariantSystem.h"
#include "game/effects/EffectsTypes.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/flow/GameProcedure.h"
#include "game/level/ParticleEffectSystem.h"
#include "game/level/RaceLayerCollisions.h"
#include "game/look/LookSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/quality/GameMainCamera.h"
#include "game/services/quality/QualitySystem.h"
#include "game/services/quality/UICameraRenderFeature.h"
#include "game/ui/GameUIForm.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "game/ui/forms/BlackForm.h"

namespace app {

std::string StartUpProblem(const std::string& logFile) {
    std::error_code error;
    const std::filesystem::path root = engine::AssetDatabase::contentRoot();
    // The error_code overload of is_directory reports a failed lookup as false instead of
    // throwing, so a path that cannot be examined yields the same message as a missing one.
    if (!std::filesystem::is_directory(root, error)) {
        return "Resources cannot initialise: content root \"" + root.string() + "\" does not exist";
    }
    const std::filesystem::path log(logFile);
    // 'run.log' and an empty name have no parent folder and pass; for 'logs/run.log' the folder
    // 'logs' must be there, as it is not created here.
    if (log.has_parent_path() && !std::filesystem::is_directory(log.parent_path(), error)) {
        return "the folder of the log file " + logFile + " does not exist";
    }
    return {};
}

namespace {

constexpr int kUiLayer = 5;

// The forms' camera: alone on the screen until a level's main camera stacks it as an overlay.
void CreateUICamera() {
    game::InstallGameRenderPipeline();
    game::InstallEffectRenderFeatures();
    engine::GameObject* object = engine::GameObject::Create("UICamera");
    object->SetLayer(kUiLayer);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::black());
    // A mask holds one bit per layer: 1 << 5 is 32, so this camera draws the UI layer and no
    // other.
    camera->SetCullingMask(1 << kUiLayer);
    camera->SetDepth(10.0f);
    camera->SetOrthographic(true);
    camera->cameraData().rendererIndex = game::GameRendererIndex::UIRenderer;
    object->AddComponent<game::UICamera>();
}

}  // namespace

void CreateStartScene(bool editorResourceMode) {
    engine::GameObject* managers = engine::GameObject::Create("GameFramework");
    // The flag goes to two components: InitResourceAsync reads it from BaseComponent, and
    // ResourceComponent is told separately.
    managers->AddComponent<framework::BaseComponent>()->SetEditorResourceMode(editorResourceMode);
    managers->AddComponent<framework::EventComponent>();
    managers->AddComponent<framework::ResourceComponent>()->SetEditorResourceMode(editorResourceMode);
    managers->AddComponent<framework::SceneComponent>();
    managers->AddComponent<game::CustomEntityComponent>();
    managers->AddComponent<framework::UIComponent>()->SetUIFormHelper(std::make_unique<game::CustomUIFormHelper>());
    engine::GameObject::Create("Framework")->AddComponent<game::Framework>();
    engine::GameObject::Create("SystemEntry")->AddComponent<game::SystemEntry>();
    engine::GameObject::Create("GameProcedure")->AddComponent<game::GameProcedure>();
    CreateUICamera();
    game::ConfigureRaceLayerCollisions();
}

namespace {

// Waits until the resource loader has initialised its resources (at once in editor resource mode).
engine::Task<void> InitResourceAsync() {
    framework::BaseComponent* base = game::Framework::BaseComponent();
    framework::ResourceComponent* resources = game::Framework::ResourceComponent();
    // Both cases return without a wait; a missing BaseComponent counts as editor resource mode
    // being off.
    if ((base && base->EditorResourceMode()) || !resources) {
        co_return;
    }
    // Shared with the callback, whose copy keeps the flag alive if the loader calls it after this
    // coroutine is gone. During the wait below, done itself holds the flag, so the plain pointer
    // stays valid.
    auto done = std::make_shared<bool>(false);
    resources->InitResources([done] { *done = true; });
    // A plain pointer in the predicate: the compiler may destroy a lambda temporary of a co_await
    // operand twice, which a captured shared_ptr does not survive.
    const bool* flag = done.get();
    co_await engine::WaitUntil([flag] { return *flag; });
}

engine::Task<void> GameVariantLoadAsync() {
    const game::GameVariantSetting* setting = co_await game::ResourceUtility::LoadAssetAsync<game::GameVariantSetting>(
        game::GameVariantSetting::AssetPath, false);
    const game::VariantConfig* config = setting->CheckIsUseVariant();
    // The system is created with or without a variant: a null config becomes an empty optional,
    // and any other is copied out of the loaded asset.
    auto* variant = game::SystemBase::Create<game::GameVariantSystem>(
        config ? std::optional<game::VariantConfig>(*config) : std::nullopt);
    co_await variant->LoadVariantAssetDataAsync();
}

// The start-up's five entity groups: auto-release 10 s, expire 60 s, priority 0.
void AddEntityGroups() {
    auto* entities = dynamic_cast<game::CustomEntityComponent*>(game::Framework::EntityComponent());
    if (!entities) {
        return;
    }
    struct Group {
        const char* name;
        int capacity;
    };
    for (const Group& group : {Group{game::EntityGroupName::Car, 10}, Group{game::EntityGroupName::Camera, 1},
                               Group{game::EntityGroupName::Road, 30}, Group{game::EntityGroupName::RoadContent, 20},
                               Group{game::EntityGroupName::CarIndicator, 20}}) {
        // The first number is the release interval and the 60 the expiry time, both in seconds;
        // only the capacity differs between groups. That Car's capacity is also 10 is no link
        // between the two.
        entities->AddEntityGroup(group.name, 10, group.capacity, 60, 0);
    }
}

// One form group per depth, named by the depth.
void AddUIGroups() {
    framework::UIComponent* forms = game::Framework::UiComponent();
    if (!forms) {
        return;
    }
    // Starts at 1 and includes MaxDepthValue, so there is no group named "0".
    for (int depth = 1; depth <= game::UiDepth::MaxDepthValue; ++depth) {
        forms->AddUIGroup(std::to_string(depth), depth);
    }
}

}  // namespace

// A step that throws ends the coroutine, and the steps after it never run; StartUpRunner awaits it
// and turns a std::exception into the error that quits the game.
engine::Task<void> StartUpAsync() {
    co_await InitResourceAsync();
    game::SystemBase::Create<game::GameDataSystem>();
    co_await GameVariantLoadAsync();
    AddEntityGroups();
    AddUIGroups();
    co_await game::SettingUtility::LoadSettingsAsync();
    co_await game::table::LoadTablesAsync();
    // Placed after LoadTablesAsync, so the save is clamped with the tables already loaded.
    if (auto* data = game::GameDataSystem::Get()) {
        data->ClampToContent();
    }
    game::SystemBase::Create<game::SceneSystem>();
    game::SystemBase::Create<game::EntitySystem>();
    game::SystemBase::Create<game::UISystem>();
    game::SystemBase::Create<game::CoroutineSystem>();
    game::SystemBase::Create<game::MirelConsoleSystem>();
    game::SystemBase::Create<game::QualitySystem>();
    game::SystemBase::Create<game::ParticleEffectSystem>();
    game::SystemBase::Create<game::ReportEventSystem>();
    game::SystemBase::Create<game::LookSystem>();
    // The form groups and UISystem exist by now, and the caller goes on only after the opening of
    // BlackForm has been awaited.
    co_await game::UIUtility::LoadGrayMaterialAsync();
    co_await game::UIUtility::OpenFormAsync(game::BlackForm::UniqueId());
}

}  // namespace app
