/*
 * Captures how far cars press into a stretch of ground and feeds the result to the ground's
 * materials. OnRoadInit creates the camera, four textures and materials; OnRoadDeployed registers
 * and enables the camera, then resets the textures at once or queues that for the first uncovered
 * frame. Two static containers hold plain pointers to elements, the camera map and the waiting
 * list, so OnRoadHide and OnDestroy must take the element out of both. The base depth is the
 * reference for the deformation and is drawn once per element.
 */
#include "game/effects/DeformableSurfaceRoadElement.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/GameRendererIndex.h"
#include "game/effects/DepthCapture.h"

namespace game {

void DeformableSurfaceRoadElement::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    // Comes before the empty-list return, so an element without surface meshes still needs a
    // surfaceVolume.
    if (!surfaceVolume) {
        throw GameLogicException((ownerRoad ? ownerRoad->gameObject()->name() : std::string()) + "的可变形道路" +
                                 gameObject()->name() + "没有设置surfaceVolume");
    }
    if (surfaceMeshFilters.empty()) {
        return;
    }
    const engine::Vector3 s = surfaceVolume->lossyScale();
    textureSize = DepthCapture::TextureSize(s, texelCountToUnit);
    depthCamera =
        DepthCapture::CreateDepthCamera(*transform(), *surfaceVolume, GameRendererIndex::DeformableSurfaceRenderer);
    depthCameraData = &depthCamera->cameraData();
    surfaceBaseDepthTexture = DepthCapture::NewCaptureTexture(textureSize, "SurfaceBaseDepth");
    surfaceDepthTexture = DepthCapture::NewCaptureTexture(textureSize, "SurfaceDepth");
    cameraDepthTexture = DepthCapture::NewCaptureTexture(textureSize, "SurfaceCameraDepth");
    deformTexture = DepthCapture::NewCaptureTexture(textureSize, "SurfaceDeform");
    depthCamera->SetTargetTexture(cameraDepthTexture);
    // A copy of its own, since DrawSurfaceBaseDepth writes MaxDepth into it and the shared
    // material must keep its value.
    drawDepthMaterialInstance = drawDepthMaterial
                                    ? std::make_shared<engine::Material>(*engine::Material::Shared(drawDepthMaterial))
                                    : engine::Material::Create(engine::shaders::kDrawDepth);
    for (engine::MeshFilter* filter : surfaceMeshFilters) {
        auto* renderer = filter ? filter->GetComponent<engine::MeshRenderer>() : nullptr;
        engine::Material* material = renderer ? renderer->material() : nullptr;
        // Such a filter gets no deformation, yet DrawSurfaceBaseDepth still draws its mesh,
        // because that walks the filters and not surfaceMaterials.
        if (!material) {
            continue;
        }
        material->SetTexture("DeformTexture", deformTexture);
        // The sign is dropped because a mirrored volume has a negative scale: a y scale of -2
        // gives a depth of 2.
        material->SetFloat("MaxDepth", std::abs(s.y));
        surfaceMaterials.push_back(material);
    }
}

void DeformableSurfaceRoadElement::OnRoadDeployed() {
    if (!depthCamera) {
        return;
    }
    // Taken from the camera's present placement, so it is computed again at each deployment.
    const engine::Matrix4x4 toUv = DepthCapture::WorldToTextureUv(*depthCamera);
    for (engine::Material* material : surfaceMaterials) {
        material->SetMatrix("WorldToDeformTextureUv", toUv);
        material->SetFloat("DeformColorMaxDepthPercent", DeformColorMaxDepthPercent);
    }
    // From here the render feature accepts this camera. Deploying again only rewrites the entry.
    deformableSurfaceCameraToElementMap[depthCamera] = this;
    depthCamera->SetEnabled(true);
    // The textures only feed pictures: a headless race, which draws none, leaves them unmade.
    if (!engine::Graphics::framesDrawn()) {
        return;
    }
    // A level loads under the black cover, which shows nothing: the textures are made before the
    // first frame that is drawn, so the load (and the cover's fade after it) ends sooner.
    if (engine::Graphics::screenCover()) {
        WaitForDrawnFrame();
        return;
    }
    ResetDepthTextures();
}

// Puts the textures in the state of untouched ground. The flag lets later deployments reuse the
// base depth and repeat only the copy and the clears.
void DeformableSurfaceRoadElement::ResetDepthTextures() {
    if (!isSurfaceBaseDepthDrawed) {
        DrawSurfaceBaseDepth();
        isSurfaceBaseDepthDrawed = true;
    }
    // Starting from the base depth means there is no offset at first; only a car reaching past the
    // ground creates one. The base must therefore be drawn before this copy.
    engine::Graphics::Blit(surfaceBaseDepthTexture, surfaceDepthTexture);
    CommonUtility::Clear(deformTexture);
    CommonUtility::Clear(cameraDepthTexture);
}

// Queues this element for a reset. One hook serves all elements and empties the list in the first
// render stage without a screen cover.
void DeformableSurfaceRoadElement::WaitForDrawnFrame() {
    // Hooks outlive global resets, so the step is added once per process, before the frame's render.
    static const bool installed = [] {
        engine::MainLoop::AddHook(engine::LoopStage::Render, -10, [] {
            // While the cover is up the list stays as it is and is looked at again next frame.
            if (waitingForDrawnFrame.empty() || engine::Graphics::screenCover()) {
                return;
            }
            // The list is moved out before the loop, so an element queued during a reset would
            // land in the fresh list and not disturb the iteration.
            const std::vector<DeformableSurfaceRoadElement*> waiting = std::move(waitingForDrawnFrame);
            waitingForDrawnFrame.clear();
            for (DeformableSurfaceRoadElement* element : waiting) {
                element->ResetDepthTextures();
            }
        });
        return true;
    }();
    (void)installed;
    // Deploying twice under the same cover still leaves one entry, and so one reset.
    if (std::find(waitingForDrawnFrame.begin(), waitingForDrawnFrame.end(), this) == waitingForDrawnFrame.end()) {
        waitingForDrawnFrame.push_back(this);
    }
}

// The list does not own its elements, so one that is destroyed must leave it or the hook would
// call into freed memory. Does nothing when the element is not queued.
void DeformableSurfaceRoadElement::StopWaiting() {
    std::erase(waitingForDrawnFrame, this);
}

// Renders the undisturbed ground as the depth camera sees it into surfaceBaseDepthTexture. It
// needs the camera, so it can only run between OnRoadInit and OnDestroy.
void DeformableSurfaceRoadElement::DrawSurfaceBaseDepth() {
    // The buffer switches the render target, so the active one is remembered and put back at the
    // end.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    // The camera's far plane, unlike the surface materials' MaxDepth, which is the height of the
    // volume.
    drawDepthMaterialInstance->SetFloat("MaxDepth", depthCamera->farClipPlane());
    engine::CommandBuffer buffer("DeformableSurfaceBaseDepth");
    buffer.SetRenderTarget(surfaceBaseDepthTexture);
    buffer.ClearRenderTarget(true, true, engine::Color::clear());
    // This buffer runs outside the camera's own rendering, so the camera's matrices are set by
    // hand.
    buffer.SetViewProjectionMatrices(depthCamera->worldToCameraMatrix(), depthCamera->projectionMatrix());
    // Seen from below, the ground's top faces face away from the camera.
    buffer.SetInvertCulling(true);
    for (engine::MeshFilter* filter : surfaceMeshFilters) {
        if (filter && filter->sharedMesh()) {
            buffer.DrawMesh(filter->sharedMesh(), filter->transform()->localToWorldMatrix(),
                            drawDepthMaterialInstance.get());
        }
    }
    // Switched back so that the inverted culling does not carry over to later draws.
    buffer.SetInvertCulling(false);
    engine::Graphics::ExecuteCommandBuffer(buffer);
    engine::RenderTexture::SetActive(previous);
}

void DeformableSurfaceRoadElement::OnRoadHide() {
    // Hiding under the cover cancels the pending reset; the next deployment queues it again.
    StopWaiting();
    if (!depthCamera) {
        return;
    }
    // The textures and the base depth flag survive hiding, which lets a later deployment skip the
    // base draw.
    depthCamera->SetEnabled(false);
    deformableSurfaceCameraToElementMap.erase(depthCamera);
}

void DeformableSurfaceRoadElement::OnDestroy() {
    StopWaiting();
    if (depthCamera) {
        // Removed while the pointer is still valid as a key, so the render feature cannot find a
        // destroyed element through the map.
        deformableSurfaceCameraToElementMap.erase(depthCamera);
        engine::Destroy(depthCamera->gameObject());
        depthCamera = nullptr;
        depthCameraData = nullptr;
    }
    drawDepthMaterialInstance.reset();
    CommonUtility::DestroyRenderTexture(surfaceBaseDepthTexture);
    CommonUtility::DestroyRenderTexture(surfaceDepthTexture);
    CommonUtility::DestroyRenderTexture(cameraDepthTexture);
    CommonUtility::DestroyRenderTexture(deformTexture);
    // These are plain pointers, so the list is only forgotten and no material is destroyed here.
    surfaceMaterials.clear();
}

// Covers the configured fields only; the camera, textures and material copy are created in
// OnRoadInit.
void DeformableSurfaceRoadElement::RegisterType() {
    engine::TypeRegistry::Register<DeformableSurfaceRoadElement>("DeformableSurfaceRoadElement")
        .Base<RoadElement>()
        .Field("surfaceVolume", &DeformableSurfaceRoadElement::surfaceVolume)
        .Field("surfaceMeshFilters", &DeformableSurfaceRoadElement::surfaceMeshFilters)
        .Field("texelCountToUnit", &DeformableSurfaceRoadElement::texelCountToUnit, engine::FieldRange{1, 64})
        .Field("drawDepthMaterial", &DeformableSurfaceRoadElement::drawDepthMaterial);
}

}  // namespace game
