#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/level/RoadEntity.h"

namespace engine {
class Camera;
struct CameraData;
class Material;
class MaterialAsset;
class MeshFilter;
class RenderTexture;
}  // namespace engine

namespace game {

// Soft ground (snow, mud) that keeps the cars' tracks: a depth camera under the surface's volume
// captures the cars from below every frame (DeformableSurfaceRenderFeature), their nearest depth is
// kept, and its reach past the undisturbed ground becomes the deform texture the ground's material
// sinks and darkens by. An element without surface meshes has no camera and stays inert.
class DeformableSurfaceRoadElement : public RoadElement {
public:
    static constexpr float DeformColorMaxDepthPercent = 0.1f;

    using CameraMap = std::map<const engine::Camera*, DeformableSurfaceRoadElement*>;
    static const CameraMap& DeformableSurfaceCameraToElementMap() { return deformableSurfaceCameraToElementMap; }

    engine::Transform* SurfaceVolume() const { return surfaceVolume; }
    const std::vector<engine::MeshFilter*>& SurfaceMeshFilters() const { return surfaceMeshFilters; }
    engine::Camera* DepthCamera() const { return depthCamera; }
    engine::CameraData* DepthCameraData() const { return depthCameraData; }
    engine::Vector2 TextureSize() const { return textureSize; }
    engine::RenderTexture* SurfaceBaseDepthTexture() const { return surfaceBaseDepthTexture; }
    engine::RenderTexture* SurfaceDepthTexture() const { return surfaceDepthTexture; }
    engine::RenderTexture* CameraDepthTexture() const { return cameraDepthTexture; }
    engine::RenderTexture* DeformTexture() const { return deformTexture; }
    const std::vector<engine::Material*>& SurfaceMaterials() const { return surfaceMaterials; }
    bool IsSurfaceBaseDepthDrawed() const { return isSurfaceBaseDepthDrawed; }

    // A missing volume raises segment name + "的可变形道路" + element name + "没有设置surfaceVolume".
    void OnRoadInit(RoadEntity* ownerRoad) override;
    void OnRoadDeployed() override;
    void OnRoadHide() override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    // The undisturbed ground's depth (drawn once), the kept depth back to it and no tracks.
    void ResetDepthTextures();
    void DrawSurfaceBaseDepth();
    void WaitForDrawnFrame();
    void StopWaiting();

    engine::Transform* surfaceVolume = nullptr;
    std::vector<engine::MeshFilter*> surfaceMeshFilters;
    int texelCountToUnit = 4;
    const engine::MaterialAsset* drawDepthMaterial = nullptr;  // none: the built-in depth drawing

    std::vector<engine::Material*> surfaceMaterials;
    engine::Camera* depthCamera = nullptr;
    engine::CameraData* depthCameraData = nullptr;
    std::shared_ptr<engine::Material> drawDepthMaterialInstance;
    bool isSurfaceBaseDepthDrawed = false;
    engine::Vector2 textureSize;
    engine::RenderTexture* surfaceBaseDepthTexture = nullptr;
    engine::RenderTexture* surfaceDepthTexture = nullptr;
    engine::RenderTexture* cameraDepthTexture = nullptr;
    engine::RenderTexture* deformTexture = nullptr;

    static inline CameraMap deformableSurfaceCameraToElementMap;
    // Deployed under the loading cover: their textures are reset before the first drawn frame.
    static inline std::vector<DeformableSurfaceRoadElement*> waitingForDrawnFrame;
};

}  // namespace game
