/*
 * Builds a level in three nested stages: cars on their road, then the camera, then the forms and
 * the memory reserves. The two larger stages first await the next smaller one, so a caller may
 * stop at the cars or the race and get a level without the rest. The camera stage finds the race
 * through LevelCarSystem, which the car stage has created.
 */
#include "game/flow/LevelBuild.h"

#include <cstddef>

#include "engine/memory/BlockPool.h"
#include "engine/physics/Physics.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/CarAssembly.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/data/save/GameDataSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/race/LevelCarSystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/hud/ControlForm.h"
#include "game/ui/hud/PerfectChangeCarForm.h"

namespace game::GameUtility {

namespace {

// Room for what a race uses for the first time (a vehicle's first change, an effect's first play,
// a list's first growth): cut from it, not taken from the system in a race frame.
constexpr std::size_t kRaceBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kRacePhysicsBytes = std::size_t{1} << 20;

}  // namespace

engine::Task<void> LoadLevelCarsAsync() {
    co_await SystemBase::Create<LevelRoadSystem>()->LoadInitialContentAsync();
    auto* cars = SystemBase::Create<LevelCarSystem>();
    co_await cars->LoadAsync();
    // Both change systems take the Race() of the loaded cars, so they come after LoadAsync; the
    // ready components then go onto the car each system reports as current.
    auto* player = SystemBase::Create<PlayerCarChangeSystem>(cars->Race());
    auto* opponent = SystemBase::Create<AiCarChangeSystem>(cars->Race());
    AddCarReadyComponents(player->CurrentActiveCar(), true);
    AddCarReadyComponents(opponent->CurrentActiveCar(), false);
}

engine::Task<void> LoadLevelRaceAsync() {
    co_await LoadLevelCarsAsync();
    co_await SystemBase::Create<LevelCameraSystem>(LevelCarSystem::Get()->Race())->LoadAsync();
}

engine::Task<void> LoadLevelContentAsync() {
    co_await LoadLevelRaceAsync();
    co_await UIUtility::OpenFormAsync(CommonForm::UniqueId());
    co_await UIUtility::OpenFormAsync(ControlForm::UniqueId());
    co_await UIUtility::OpenFormAsync(PerfectChangeCarForm::UniqueId());
    // Reached only when the loads and all three form openings ended without an exception, so a
    // failed load is not counted.
    if (GameDataSystem* data = GameDataSystem::Get()) {
        data->IncreaseLoadLevelTimes();
    }
    engine::BlockPool::Shared().Reserve(kRaceBlockBytes);
    engine::Physics::ReserveMemory(kRacePhysicsBytes);
}

}  // namespace game::GameUtility
