/*
 * Assembles a level's road from the id list in its setting. LoadInitialContentAsync starts all
 * segment loads, waits for them together, then PlaceSegments joins them one after another, since
 * each is positioned from the exit of the one before. Placed and unplaced segments are tracked
 * separately, so OnDisable can hide both after a failed placement.
 */
#include "game/level/LevelRoadSystem.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/scene/Transform.h"
#include "engine/tasks/TaskCombinators.h"
#include "game/core/Exceptions.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/RoadEntity.h"
#include "game/level/RoadJoint.h"

namespace game {
namespace {

engine::Task<RoadEntity*> ShowRoadEntity(int roadId) {
    return EntityUtility::ShowEntityAsync<RoadEntity>(fmt::format("Road/{}", roadId), EntityGroupName::Road);
}

// A segment the entity manager already hid (all entities at shutdown) is not hidden twice.
void HideIfShown(RoadEntity* road) {
    if (road && road->Available()) {
        EntityUtility::HideEntity(road);
    }
}

}  // namespace

LevelRoadSystem::LevelRoadSystem() : loader(ShowRoadEntity) {}

LevelRoadSystem::LevelRoadSystem(SegmentLoader loader) : loader(std::move(loader)) {}

LevelRoadSystem* LevelRoadSystem::Get() {
    return dynamic_cast<LevelRoadSystem*>(RoadSystem::Get());
}

int LevelRoadSystem::NextRoadName() {
    // Past the end of the list, at() throws std::out_of_range and the index stays where it is.
    const int roadId = levelContentSetting->MainRoadIds().at(static_cast<std::size_t>(currentRoadIndex));
    ++currentRoadIndex;
    return roadId;
}

engine::Task<void> LevelRoadSystem::LoadInitialContentAsync() {
    LevelContentSettingSystem* settingSystem = LevelContentSettingSystem::Get();
    levelContentSetting = settingSystem ? settingSystem->LevelContentSetting() : nullptr;
    if (!levelContentSetting) {
        throw GameLogicException("没有加载关卡配置LevelContentSetting");
    }
    // Every load starts before any is awaited: the segments load side by side.
    const std::size_t count = levelContentSetting->MainRoadIds().size();
    std::vector<engine::Task<RoadEntity*>> loads;
    loads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Ids are taken from currentRoadIndex, which is not reset, so one instance can load its
        // road only once.
        loads.push_back(loader(NextRoadName()));
    }
    const std::vector<RoadEntity*> roads = co_await engine::WhenAll(std::move(loads));
    PlaceSegments(roads);
}

void LevelRoadSystem::PlaceSegments(const std::vector<RoadEntity*>& roads) {
    // Declared outside the try so that the handler knows where placement stopped. If the third of
    // five segments fails, i is 2: segments 0 and 1 are in allRoadEntities, and 2 to 4 go to the
    // unplaced list. That list may contain null, which HideIfShown skips.
    std::size_t i = 0;
    try {
        for (; i < roads.size(); ++i) {
            PlaceSegment(roads, i);
            allRoadEntities.push_back(roads[i]);
        }
    } catch (...) {
        // The segments not placed are shown all the same: remember them so the unload hides them.
        unplacedRoadEntities.assign(roads.begin() + static_cast<std::ptrdiff_t>(i), roads.end());
        throw;
    }
    if (roads.empty()) {
        throw std::out_of_range("Index was outside the bounds of the array.");
    }
    currentLevelRoadEndPosition = roads.back()->Entrance()->position();
}

void LevelRoadSystem::PlaceSegment(const std::vector<RoadEntity*>& roads, std::size_t i) {
    RoadEntity* road = roads[i];
    if (!road) {
        throw GameLogicException(fmt::format("道路模块{}不是RoadEntity", levelContentSetting->MainRoadIds()[i]));
    }
    if (i == 0) {
        RoadJoint::PlaceFirst(*road->transform(), *road->Entrance(), *road->Exit());
        startRoad = dynamic_cast<StartRoadEntity*>(road);
    } else {
        GameUtility::AppendRoad(roads[i - 1], road);
        // The first and last segments do not count towards the car types: of five segments,
        // indices 1 to 3 do. A one-segment road adds none.
        if (i != roads.size() - 1) {
            levelCarTypeSet.Add(road->BestCarType());
        }
    }
    // Called once the segment has its final position, so OnDeployed can rely on it.
    road->OnDeployed();
}

void LevelRoadSystem::OnDisable() {
    RoadSystem::OnDisable();
    for (RoadEntity* road : allRoadEntities) {
        HideIfShown(road);
    }
    allRoadEntities.clear();
    for (RoadEntity* road : unplacedRoadEntities) {
        HideIfShown(road);
    }
    unplacedRoadEntities.clear();
}

namespace GameUtility {

void AppendRoad(RoadEntity* prevRoad, RoadEntity* backRoad) {
    RoadJoint::Append(*prevRoad->Exit(), *backRoad->transform(), *backRoad->Entrance());
}

}  // namespace GameUtility

}  // namespace game
