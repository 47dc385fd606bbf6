#pragma once

#include <vector>

#include "engine/math/Vector2.h"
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
    std::vector<engine::Material*> trackMaterials;
    std::vector<engine::Vector2> originTiling;
    float offsetX = 0.0f;
};

}  // namespace game
