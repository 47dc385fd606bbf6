/*
 * Converts the z positions of the active cars into shares of the road and places a marker for each
 * between two points of the bar. OnOpen measures the road once per level load; OnUpdate then moves
 * the markers, and GetPlayerProgress works out the player's share on demand. All of them go
 * through Progress, so they depend on the two z values stored by OnOpen.
 */
#include "game/ui/hud/CurrentLevelProcessUpdater.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/car/CarEntity.h"
#include "game/car/change/AiCarChangeSystem.h"
#include "game/car/change/PlayerCarChangeSystem.h"
#include "game/data/save/GameDataSystem.h"
#include "game/level/LevelRoadSystem.h"
#include "game/level/RoadEntity.h"

namespace game {
namespace {

// Null when the side does not exist or has no active car; OnUpdate then leaves that marker where
// it was.
const CarEntity* ActiveCar(const CarChangeSystem* side) {
    return side ? side->CurrentActiveCar() : nullptr;
}

}  // namespace

void CurrentLevelProcessUpdater::OnOpen(const std::any& userData) {
    StaticUIElement::OnOpen(userData);
    const GameDataSystem* data = GameDataSystem::Get();
    const int loadCount = data ? data->LoadLevelTimes() : 0;
    // loadTimes starts at -1, so the first opening gets past this check even without save data,
    // when the count is 0.
    if (loadCount == loadTimes) {
        return;
    }
    // Recorded whether or not a road is found, so the road has to exist by the first opening after
    // a load; later openings with the same count do not measure again.
    loadTimes = loadCount;
    if (const LevelRoadSystem* road = LevelRoadSystem::Get()) {
        if (const StartRoadEntity* start = road->StartRoad(); start && start->PlayerInitTransform()) {
            levelStartPositionZ = start->PlayerInitTransform()->position().z;
        }
        levelEndPositionZ = road->CurrentLevelRoadEndPosition().z;
    }
    if (currentLevelText) {
        currentLevelText->SetText(fmt::format("LEVEL {0}", data ? data->CurrentLevel() : 0));
    }
}

void CurrentLevelProcessUpdater::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // The bars only show (placing one lays out its parents' rectangles): not in frames nobody sees.
    if (!engine::Graphics::framesDrawn()) {
        return;
    }
    // The active car is asked for on each update, so the marker follows a change of vehicle.
    if (const CarEntity* player = ActiveCar(PlayerCarChangeSystem::Get())) {
        Place(playerUiBar, Progress(player->transform()->position().z));
    }
    if (const CarEntity* opponent = ActiveCar(AiCarChangeSystem::Get())) {
        Place(aiUiBar, Progress(opponent->transform()->position().z));
    }
}

float CurrentLevelProcessUpdater::GetPlayerProgress() const {
    const CarEntity* player = ActiveCar(PlayerCarChangeSystem::Get());
    // Also 0 while the player has no active car.
    return player ? Progress(player->transform()->position().z) : 0.0f;
}

float CurrentLevelProcessUpdater::Progress(float carZ) const {
    const float length = levelEndPositionZ - levelStartPositionZ;
    // With the start at 20 and the end at 220, a car at 70 gives 50 / 200 = 0.25. The check
    // prevents a division by zero before a road has been measured.
    return length == 0.0f ? 0.0f : (carZ - levelStartPositionZ) / length;
}

void CurrentLevelProcessUpdater::Place(engine::RectTransform* bar, float progress) const {
    if (!bar || !startUiPoint || !endUiPoint) {
        return;
    }
    // Linear mix of the two points: from x -300 to 300, progress 0.25 gives -225 + 75 = -150, and
    // 1.5 gives 150 + 450 = 600, past the end. It presumes that the bar and both points share
    // parent and anchors.
    bar->SetAnchoredPosition(startUiPoint->anchoredPosition() * (1.0f - progress) +
                             endUiPoint->anchoredPosition() * progress);
}

void CurrentLevelProcessUpdater::RegisterType() {
    engine::TypeRegistry::Register<CurrentLevelProcessUpdater>("CurrentLevelProcessUpdater")
        .Base<StaticUIElement>()
        .Field("currentLevelText", &CurrentLevelProcessUpdater::currentLevelText)
        .Field("playerUiBar", &CurrentLevelProcessUpdater::playerUiBar)
        .Field("aiUiBar", &CurrentLevelProcessUpdater::aiUiBar)
        .Field("startUiPoint", &CurrentLevelProcessUpdater::startUiPoint)
        .Field("endUiPoint", &CurrentLevelProcessUpdater::endUiPoint);
}

}  // namespace game
