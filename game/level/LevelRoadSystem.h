#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "game/core/SystemBase.h"
#include "game/level/CarTypeSet.h"

namespace game {

struct LevelContentSetting;
class RoadEntity;
class StartRoadEntity;

// The shown road segments, in road order: the start segment first, the finish segment last.
// Registered and found under RoadSystem's id, also by the level road system derived from it.
class RoadSystem : public SystemOf<RoadSystem> {
public:
    const std::vector<RoadEntity*>& AllRoadEntities() const { return allRoadEntities; }

protected:
    RoadSystem() = default;

    std::vector<RoadEntity*> allRoadEntities;
};

// The road of one level: every segment of the level setting's MainRoadIds is shown at once when the
// level loads, the segments are joined end to start along +Z, and they are hidden again when the
// system is removed with the level. Nothing is streamed during the race.
class LevelRoadSystem final : public RoadSystem {
public:
    // Shows one segment by road id; resolves to it once shown.
    using SegmentLoader = std::function<engine::Task<RoadEntity*>(int roadId)>;

    // Segments come from the entity system: entity "Road/{id}" in group "Road".
    LevelRoadSystem();
    // Segments come from `loader` (tests, tools).
    explicit LevelRoadSystem(SegmentLoader loader);

    // The registered road system as the level road system; null when there is none or it is not one.
    static LevelRoadSystem* Get();

    // Takes the current level setting, starts every segment's load, awaits them all and places the
    // segments in list order, whatever order the loads finished in. An element's exception during
    // placement ends the task with it; an empty road id list fails it (no last segment).
    engine::Task<void> LoadInitialContentAsync();

    // MainRoadIds[currentRoadIndex], then the index moves on (used by the loader only).
    int NextRoadName();

    // Best types of the middle segments (all but the first and the last), in first-seen order.
    const CarTypeSet& LevelCarTypeSet() const { return levelCarTypeSet; }
    // The first segment when it is a start segment, else null.
    StartRoadEntity* StartRoad() const { return startRoad; }
    // World position of the last segment's entrance after assembly; its Z ends the progress bar.
    const engine::Vector3& CurrentLevelRoadEndPosition() const { return currentLevelRoadEndPosition; }
    const game::LevelContentSetting* LevelContentSetting() const { return levelContentSetting; }

protected:
    // Hides every segment, in road order, and forgets them.
    void OnDisable() override;

private:
    void PlaceSegments(const std::vector<RoadEntity*>& roads);
    void PlaceSegment(const std::vector<RoadEntity*>& roads, std::size_t index);

    SegmentLoader loader;
    const game::LevelContentSetting* levelContentSetting = nullptr;
    int currentRoadIndex = 0;
    CarTypeSet levelCarTypeSet;
    StartRoadEntity* startRoad = nullptr;
    engine::Vector3 currentLevelRoadEndPosition;
    // Shown but not placed because placement failed part-way; hidden with the others.
    std::vector<RoadEntity*> unplacedRoadEntities;
};

namespace GameUtility {

// Turns and moves `backRoad` so that its entrance coincides with `prevRoad`'s exit.
void AppendRoad(RoadEntity* prevRoad, RoadEntity* backRoad);

}  // namespace GameUtility

}  // namespace game
