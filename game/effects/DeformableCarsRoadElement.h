#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "game/level/RoadEntity.h"

namespace engine {
class Camera;
struct CameraData;
class Material;
class MaterialAsset;
class MeshRenderer;
class RenderTexture;
}  // namespace engine

namespace game {

// The shared mesh (of the mesh library) and material the parked vehicles draw with when instanced.
struct InstanceDrawParameters {
    std::string drawMesh;
    const engine::MaterialAsset* drawMaterial = nullptr;

    const std::string& DrawMesh() const { return drawMesh; }
    const engine::MaterialAsset* DrawMaterial() const { return drawMaterial; }
};

// A road segment of parked vehicles that flatten where the racing cars drive over them: a depth
// camera under their body volume keeps the lowest point every car passed at (DeformableCarsRenderFeature)
// and their material presses their vertices down to it. Up to 1023 vehicles draw as one instanced
// batch for the main camera; more, or a device without instancing, keep their own renderers. An
// element without vehicles has no camera and stays inert.
class DeformableCarsRoadElement : public RoadElement {
public:
    static constexpr int MaxInstancedCount = 1023;
    static constexpr const char* DeformableKeyword = "DEFORMABLEEFFECT";

    using CameraMap = std::map<const engine::Camera*, DeformableCarsRoadElement*>;
    static const CameraMap& DeformableCarsCameraToElementMap() { return deformableCarsCameraToElementMap; }

    engine::Transform* BodyVolume() const { return bodyVolume; }
    engine::Camera* DepthCamera() const { return depthCamera; }
    engine::CameraData* DepthCameraData() const { return depthCameraData; }
    engine::Vector2 TextureSize() const { return textureSize; }
    engine::RenderTexture* CrushedDepthTexture() const { return crushedDepthTexture; }
    engine::RenderTexture* CameraDepthTexture() const { return cameraDepthTexture; }
    bool UseInstancedDraw() const { return useInstancedDraw; }
    const std::vector<engine::Material*>& DeformableMeshMaterials() const { return deformableMeshMaterials; }
    const std::shared_ptr<engine::Material>& DrawInstancedMaterial() const { return drawInstancedMaterial; }
    const std::vector<engine::Matrix4x4>& DrawInstanceMatrixArray() const { return drawInstanceMatrixArray; }

    // A missing volume raises segment name + "的可变形车辆道路" + element name + "没有设置bodyVolume".
    void OnRoadInit(RoadEntity* ownerRoad) override;
    void OnRoadDeployed() override;
    void OnRoadShow() override;
    void OnRoadHide() override;
    void OnRoadUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void SetCrushMatrices(engine::Material& material) const;

    std::vector<engine::MeshRenderer*> deformableMeshRenderers;
    engine::Transform* bodyVolume = nullptr;
    int texelCountToUnit = 8;
    InstanceDrawParameters instancedDrawParameters;

    engine::Camera* depthCamera = nullptr;
    engine::CameraData* depthCameraData = nullptr;
    engine::Vector2 textureSize;
    engine::RenderTexture* crushedDepthTexture = nullptr;
    engine::RenderTexture* cameraDepthTexture = nullptr;
    std::vector<engine::Material*> deformableMeshMaterials;
    bool useInstancedDraw = false;
    std::shared_ptr<engine::Material> drawInstancedMaterial;
    std::vector<engine::Matrix4x4> drawInstanceMatrixArray;
    engine::Matrix4x4 worldToCrushedTextureUv;
    engine::Matrix4x4 worldToVolumeNormalized;

    static inline CameraMap deformableCarsCameraToElementMap;
};

}  // namespace game
