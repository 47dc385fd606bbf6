#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/CarType.h"

namespace game {

// Settings asset "Setting/LevelSettings/<level>.asset": one level's scene, road and opponent tuning.
struct LevelContentSetting {
    // The shipped levels have a few dozen segments at most; far more is broken content (and a load
    // that would take minutes).
    static constexpr std::size_t MaxRoadSegments = 256;

    std::string sceneName;                  // scene holding the level's scenery
    std::vector<std::int32_t> mainRoadIds;  // road ids, start segment first, finish segment last
    CarType playerCarStartType = CarType::SportsCar;
    CarType npcCarStartType = CarType::SportsCar;
    float referenceDistance = 0.0f;                    // metres: opponent behaviour threshold
    float stupidNpcChangeCarDistance = 0.0f;           // metres: opponent change distance
    std::vector<std::int32_t> canUpgradeCarIds{1, 3};  // car ids offered for upgrade at home

    const std::string& SceneName() const { return sceneName; }
    const std::vector<std::int32_t>& MainRoadIds() const { return mainRoadIds; }
    CarType PlayerCarStartType() const { return playerCarStartType; }
    CarType NpcCarStartType() const { return npcCarStartType; }
    float ReferenceDistance() const { return referenceDistance; }
    // The name keeps the game's spelling; StupidNpcChangeCarDistance is the same value.
    float StupidNpcChangeCarDistacne() const { return stupidNpcChangeCarDistance; }
    float StupidNpcChangeCarDistance() const { return stupidNpcChangeCarDistance; }
    const std::vector<std::int32_t>& CanUpgradeCarIds() const { return canUpgradeCarIds; }

    // "Setting/LevelSettings/{level}.asset", relative to the common asset root.
    static std::string AssetPath(int level);

    static void RegisterType();
    // Refuses what no range can say: no road at all, an upgrade offer of a car the car table (once
    // loaded) does not have.
    static void Validate(const LevelContentSetting& setting);
};

}  // namespace game
