#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "game/level/RoadEntity.h"

namespace engine {
class Material;
class MaterialAsset;
class Mesh;
}  // namespace engine

namespace game {

class CropsBehaviour;

// A crop field: its plants, all standing again each time the segment is hidden. Up to 1023 plants
// are drawn as one instanced batch from matrices refreshed every frame (the plants' own renderers
// then stay off); a larger field, or a device without instancing, keeps one renderer per plant.
class CropsRoadElement : public RoadElement {
public:
    static constexpr int kMaxInstancedCrops = 1023;

    const std::vector<CropsBehaviour*>& Crops() const { return crops; }
    bool UseInstancedDraw() const { return useInstancedDraw; }
    const std::vector<engine::Matrix4x4>& DrawInstanceMatrixArray() const { return drawInstanceMatrixArray; }
    // The field's own copy of the batch material; null when there is none.
    const std::shared_ptr<engine::Material>& ActualInstancedDrawMaterial() const { return actualInstancedDrawMaterial; }

    void OnRoadInit(RoadEntity* ownerRoad) override;
    void OnRoadHide() override;
    void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::vector<CropsBehaviour*> crops;
    std::string instancedDrawMesh;  // a mesh of the mesh library
    const engine::MaterialAsset* instancedDrawMaterial = nullptr;

    bool useInstancedDraw = false;
    std::shared_ptr<engine::Material> actualInstancedDrawMaterial;
    std::vector<engine::Matrix4x4> drawInstanceMatrixArray;
    // What each matrix was taken from: most plants stand still, and their matrices are kept.
    struct Source {
        const engine::Transform* pose = nullptr;
        std::uint32_t changes = 0;
    };
    std::vector<Source> drawInstanceSources;
};

}  // namespace game
