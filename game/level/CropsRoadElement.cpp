#include "game/level/CropsRoadElement.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/level/CropsBehaviour.h"

namespace game {

void CropsRoadElement::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    useInstancedDraw = static_cast<int>(crops.size()) <= kMaxInstancedCrops;
    drawInstanceMatrixArray.assign(useInstancedDraw ? crops.size() : 0, engine::Matrix4x4::identity());
}

void CropsRoadElement::OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (!useInstancedDraw) {
        return;
    }
    for (std::size_t i = 0; i < crops.size(); ++i) {
        if (crops[i]) {
            drawInstanceMatrixArray[i] = crops[i]->transform()->localToWorldMatrix();
        }
    }
}

void CropsRoadElement::OnRoadHide() {
    for (CropsBehaviour* crop : crops) {
        if (crop) {
            crop->Reset();
        }
    }
}

void CropsRoadElement::OnDestroy() {
    drawInstanceMatrixArray.clear();
    drawInstanceMatrixArray.shrink_to_fit();
}

void CropsRoadElement::RegisterType() {
    engine::TypeRegistry::Register<CropsRoadElement>("CropsRoadElement")
        .Base<RoadElement>()
        .Field("crops", &CropsRoadElement::crops);
}

}  // namespace game
