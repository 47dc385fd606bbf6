#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/memory/BlockPool.h"
#include "game/car/ICarWithTrack.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace engine {
class Material;
}

namespace game {

// Scrolls the tracks of a tracked vehicle: each track renderer's own material slides its texture
// along by the vehicle's rotate speed every frame (the offset grows without wrapping).
class CarTrackRotate final : public EntityComponentOf<CarTrackRotate, SpecificInterfaceComponentBase<ICarWithTrack>> {
public:
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    float OffsetX() const { return offsetX; }

private:
    // Pooled: the lists are filled again at each change into the snow bike.
    engine::PooledVector<engine::Material*> trackMaterials;
    engine::PooledVector<engine::Vector2> originTiling;
    float offsetX = 0.0f;
};

}  // namespace game
