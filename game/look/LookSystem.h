#pragma once

#include <unordered_set>

#include "game/core/SystemBase.h"

namespace game {

class CarEntity;
class RoadEntity;

// Gives what the level shows its looks: each vehicle its body and wheels in the player's or the
// opponent's scheme, the marker its arrow, each road segment its terrain, verges and props, and the
// obstacles on it (bricks, logs, water, the finish banner; crops and drums bring their own) their meshes. Things are
// dressed once, the first frame they are there; a "Look" child marks a dressed object.
class LookSystem final : public SystemOf<LookSystem> {
public:
    static constexpr const char* LookChildName = "Look";

    static void DressCar(CarEntity& car, bool player);
    static void DressRoad(RoadEntity& road);
    static void DressScene();

protected:
    void OnEnable() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Entities dressed already, by object instance id (never reused), so the frame check costs
    // nothing.
    std::unordered_set<int> dressed;
};

}  // namespace game
