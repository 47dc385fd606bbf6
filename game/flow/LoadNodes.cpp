/*
 * Brings the game up and carries it between levels through four nodes, each of which starts a
 * forgotten coroutine on entry and calls ExitProcedure as that coroutine's last step. Start-up and
 * unloading leave behind a black mask over the screen, and the two load nodes take it away once
 * the content is ready. The first load creates the setting and scene systems; later loads fetch
 * those same two, so they have to outlive the unloading in between.
 */
#include "game/flow/LoadNodes.h"

#include <chrono>
#include <cstdint>
#include <locale>
#include <memory>

#include "engine/physics/Physics.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/core/SystemEntry.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/GameStartUtility.h"
#include "game/flow/LevelBuild.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/race/LevelCarSystem.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/hud/BattleForm.h"
#include "game/ui/hud/ChooseCarTypeForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/NoviceGuideSystem.h"
#include "game/ui/hud/PerfectChangeCarForm.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 0.3f;

using Clock = std::chrono::steady_clock;

std::int64_t MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Has to run after the content load, because that load counts itself when it succeeds and
// LoadLevelTimes() is read here. Sends nothing if either system is missing.
void ReportLoadingTime(Clock::time_point start) {
    const std::int64_t elapsed = MillisecondsSince(start);
    const GameDataSystem* data = GameDataSystem::Get();
    if (ReportEventSystem* report = ReportEventSystem::Get(); report && data) {
        report->ReportLevelLoadingTime(data->CurrentLevel(), data->LoadLevelTimes(), elapsed);
    }
}

}  // namespace

void GameStartUpInitNode::OnEnter() {
    InitAsync().Forget();
}

engine::Task<void> GameStartUpInitNode::InitAsync() {
    // Held in the coroutine frame, this reference keeps the node alive across the awaits.
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    // Numbers and texts format the same whatever the device's language.
    std::locale::global(std::locale::classic());
    engine::Physics::SetAutoSyncTransforms(true);
    co_await GameStartUtility::StartLoadAsync();
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportGameLaunch();
    }
    // Not awaited, so the exit does not wait for the fade; UnloadLevelNode, by contrast, awaits
    // its mask.
    UIUtility::ShowBlackMask(kFadeSeconds);
    ExitProcedure(FlowOutPort::InitComplete);
}

void FirstLoadNode::OnEnter() {
    LoadAsync().Forget();
}

engine::Task<void> FirstLoadNode::LoadLevelContentAsync() {
    // The setting and the scene must both be loaded first, since the last call builds the race out
    // of them.
    co_await SystemBase::Create<LevelContentSettingSystem>()->LoadCurrentLevelSettingAsync();
    co_await SystemBase::Create<LevelSceneLoadSystem>()->LoadSceneAsync();
    co_await GameUtility::LoadLevelContentAsync();
}

engine::Task<void> FirstLoadNode::LoadAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    const Clock::time_point start = Clock::now();
    // A failed load ends the coroutine here, so the mask stays up and no time is reported.
    co_await LoadLevelContentAsync();
    UIUtility::HideBlackMask(kFadeSeconds);
    ReportLoadingTime(start);
    ExitProcedure(FlowOutPort::LoadComplete);
}

void UnloadLevelNode::OnEnter() {
    UnloadAsync().Forget();
}

void UnloadLevelNode::CloseCommonForms() {
    UIUtility::CloseForm(CommonForm::UniqueId());
    UIUtility::CloseForm(PerfectChangeCarForm::UniqueId());
    // Forms a level opens that its race may leave open (a finish before the menus went away):
    // nothing of this level may live into the next.
    for (int form :
         {HomeForm::UniqueId(), ChooseCarTypeForm::UniqueId(), ControlForm::UniqueId(), BattleForm::UniqueId()}) {
        // A form still opening counts too; testing only for open ones would let it appear in the
        // next level.
        if (UIUtility::IsFormOpenedOrOpening(form)) {
            UIUtility::CloseForm(form);
        }
    }
}

// Leaves LevelContentSettingSystem and LevelSceneLoadSystem in place, because LoadNextLevelNode
// calls them through Get() without creating them. SkyBoxSystem is not in the list either: the
// evaluation nodes remove it.
void UnloadLevelNode::RemoveCommonSystems() {
    SystemEntry::RemoveSystem(PlayerCarChangeSystem::UniqueId());
    SystemEntry::RemoveSystem(AiCarChangeSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelCarSystem::UniqueId());
    SystemEntry::RemoveSystem(NoviceGuideSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelCameraSystem::UniqueId());
    SystemEntry::RemoveSystem(LevelTimerSystem::UniqueId());
    SystemEntry::RemoveSystem(RoadSystem::UniqueId());
}

engine::Task<void> UnloadLevelNode::UnloadAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    // Awaited so that the forms and systems go away behind the mask, not in view of the player.
    co_await UIUtility::ShowBlackMaskAsync(kFadeSeconds);
    CloseCommonForms();
    RemoveCommonSystems();
    ExitProcedure(FlowOutPort::UnloadComplete);
}

void LoadNextLevelNode::OnEnter() {
    LoadLevelAsync().Forget();
}

engine::Task<void> LoadNextLevelNode::LoadLevelContentAsync() {
    co_await LevelContentSettingSystem::Get()->LoadCurrentLevelSettingAsync();
    co_await LevelSceneLoadSystem::Get()->LoadSceneAsync();
    co_await GameUtility::LoadLevelContentAsync();
}

engine::Task<void> LoadNextLevelNode::LoadLevelAsync() {
    const std::shared_ptr<ProcedureNodeBase> self = shared_from_this();
    const Clock::time_point start = Clock::now();
    co_await LoadLevelContentAsync();
    ReportLoadingTime(start);
    UIUtility::HideBlackMask(kFadeSeconds);
    ExitProcedure(FlowOutPort::LoadComplete);
}

}  // namespace game
