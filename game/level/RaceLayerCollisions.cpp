#include "game/level/RaceLayerCollisions.h"

#include "engine/physics/Physics.h"
#include "game/core/GameLayer.h"

namespace game {

void ConfigureRaceLayerCollisions() {
    constexpr int kLayers = 32;
    for (const int volume : {GameLayer::RoadVolume, GameLayer::Water, GameLayer::Crop, GameLayer::StopVolume,
                             GameLayer::FinishLine, GameLayer::FinishRoadBanner, GameLayer::Wall}) {
        for (int layer = 0; layer < kLayers; ++layer) {
            engine::Physics::IgnoreLayerCollision(volume, layer);
        }
    }
    engine::Physics::IgnoreLayerCollision(GameLayer::Car, GameLayer::Wall, false);
    // Walls hold cars by their volumes; their bricks, whole or flying, never touch a car. A car that met
    // a loose brick shoved it along the road, pressed to its nose for hundreds of metres.
    engine::Physics::IgnoreLayerCollision(GameLayer::Car, GameLayer::IgnoreRaycast);
}

}  // namespace game
