/*
 * Brings the game up through a chain of coroutines in which later stages rely on what earlier ones
 * left behind: the save data system exists before the variant loads, and is clamped once the
 * tables are in. The stages share no fields; they pass state through the systems they create and
 * through Framework's components. An exception from an awaited step keeps the later ones from
 * running.
 */
#include "game/flow/GameStartUtility.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/Awaitables.h"
#include "framework/core/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/Framework.h"
#include "game/core/ResourceUtility.h"
#include "game/core/SceneSystem.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/MirelConsoleSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/TableLoader.h"
#include "game/data/variant/GameVariantSetting.h"
#include "game/data/variant/GameVariantSystem.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/level/ParticleEffectSystem.h"
#include "game/look/LookSystem.h"
#include "game/race/GameSoundSetup.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/quality/QualitySystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "game/ui/forms/BlackForm.h"

namespace game {
namespace {

// Auto-release 10 s, expire 60 s, priority 0; only the capacity differs.
void AddEntityGroups() {
    // A null component and one of another class both give nullptr here; no group is added then and
    // start-up goes on.
    auto* entities = dynamic_cast<CustomEntityComponent*>(Framework::EntityComponent());
    if (!entities) {
        return;
    }
    struct Group {
        const char* name;
        int capacity;
    };
    // Car, for example, becomes AddEntityGroup(name, 10, 10, 60, 0): the first 10 is the shared
    // auto-release time, the second the group's own capacity.
    for (const Group& group :
         {Group{EntityGroupName::Car, 10}, Group{EntityGroupName::Camera, 1}, Group{EntityGroupName::Road, 30},
          Group{EntityGroupName::RoadContent, 20}, Group{EntityGroupName::CarIndicator, 20}}) {
        entities->AddEntityGroup(group.name, 10, group.capacity, 60, 0);
    }
}

// One form group per depth, named by the depth.
void AddUIGroups() {
    framework::UIComponent* forms = Framework::UiComponent();
    if (!forms) {
        return;
    }
    // Both ends count and depth 0 gets no group; depth 1 gives the group "1" at depth 1.
    for (int depth = 1; depth <= UiDepth::MaxDepthValue; ++depth) {
        forms->AddUIGroup(std::to_string(depth), depth);
    }
}

}  // namespace

engine::Task<void> GameStartUtility::StartLoadAsync() {
    co_await InitResourceAsync();
    SystemBase::Create<GameDataSystem>();
    co_await GameVariantLoadAsync();
    co_await GameStartUpAsync();
}

engine::Task<void> GameStartUtility::InitResourceAsync() {
    framework::BaseComponent* base = Framework::BaseComponent();
    framework::ResourceComponent* resources = Framework::ResourceComponent();
    if ((base && base->EditorResourceMode()) || !resources) {
        co_return;
    }
    // The callback holds its own reference to the flag, so it can still write to it should this
    // coroutine be destroyed first. A callback that runs before InitResources returns is not lost:
    // the wait then finds the flag already true.
    auto done = std::make_shared<bool>(false);
    resources->InitResources([done] { *done = true; });
    // A plain pointer in the predicate: the compiler may destroy a lambda temporary of a co_await
    // operand twice, which a captured shared_ptr does not survive.
    const bool* flag = done.get();
    co_await engine::WaitUntil([flag] { return *flag; });
}

engine::Task<void> GameStartUtility::GameVariantLoadAsync() {
    const GameVariantSetting* setting =
        co_await ResourceUtility::LoadRequiredAssetAsync<GameVariantSetting>(GameVariantSetting::AssetPath, false);
    const VariantConfig* config = setting->CheckIsUseVariant();
    // A null config becomes an empty optional; otherwise the system is handed a copy, not a
    // pointer into the setting asset.
    auto* variant =
        SystemBase::Create<GameVariantSystem>(config ? std::optional<VariantConfig>(*config) : std::nullopt);
    co_await variant->LoadVariantAssetDataAsync();
}

engine::Task<void> GameStartUtility::GameStartUpAsync() {
    AddEntityGroups();
    AddUIGroups();
    co_await SettingUtility::LoadSettingsAsync();
    co_await LoadTables();
    // The save data system was created before the tables, so this is the first point where it can
    // be fitted to loaded content.
    if (auto* data = GameDataSystem::Get()) {
        data->ClampToContent();
    }
    SystemBase::Create<SceneSystem>();
    SystemBase::Create<EntitySystem>();
    SystemBase::Create<UISystem>();
    SystemBase::Create<CoroutineSystem>();
    SystemBase::Create<MirelConsoleSystem>();
    SystemBase::Create<QualitySystem>();
    SystemBase::Create<ParticleEffectSystem>();
    SystemBase::Create<ReportEventSystem>();
    // Sound through the start scene's sound manager: silent (the null output) until the host opens
    // the machine's output.
    CreateSoundSystems();
    // The world's look (materials, instanced meshes) outlives every level.
    SystemBase::Create<LookSystem>();
    co_await UIUtility::LoadGrayMaterialAsync();
    // Comes last, when the form groups and UISystem are in place; StartLoadAsync completes only
    // once this await does.
    co_await UIUtility::OpenFormAsync(BlackForm::UniqueId());
}

engine::Task<void> GameStartUtility::LoadTables() {
    co_await table::LoadTablesAsync();
}

}  // namespace game
