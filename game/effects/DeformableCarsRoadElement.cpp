/*
 * Gives a stretch of parked vehicles its depth camera, textures and materials, and draws the
 * vehicles when they are instanced. OnRoadInit creates the resources, OnRoadDeployed computes the
 * matrices and turns the camera on, OnRoadUpdate submits the batch and OnDestroy releases
 * everything. The static camera map links the element to the render feature: OnRoadShow adds the
 * entry, OnRoadHide and OnDestroy remove it. A null depthCamera marks an inert element, and the
 * other road callbacks test for it or for an empty matrix array.
 */
#include "game/effects/DeformableCarsRoadElement.h"

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/GameRendererIndex.h"
#include "game/effects/DepthCapture.h"

namespace game {

void DeformableCarsRoadElement::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    // Checked before the vehicle list, so even an element without vehicles needs a bodyVolume.
    if (!bodyVolume) {
        throw GameLogicException((ownerRoad ? ownerRoad->gameObject()->name() : std::string()) + "的可变形车辆道路" +
                                 gameObject()->name() + "没有设置bodyVolume");
    }
    if (deformableMeshRenderers.empty()) {
        return;
    }
    textureSize = DepthCapture::TextureSize(bodyVolume->lossyScale(), texelCountToUnit);
    depthCamera = DepthCapture::CreateDepthCamera(*transform(), *bodyVolume, GameRendererIndex::DeformableCarsRenderer);
    depthCameraData = &depthCamera->cameraData();
    crushedDepthTexture = DepthCapture::NewCaptureTexture(textureSize, "CrushedDepth");
    cameraDepthTexture = DepthCapture::NewCaptureTexture(textureSize, "CarsCameraDepth");
    depthCamera->SetTargetTexture(cameraDepthTexture);
    const int count = static_cast<int>(deformableMeshRenderers.size());
    // Decided once and followed by every later step. With instancing supported, 1023 entries still
    // form a batch, while 1024 keep their own renderers. Null entries count too.
    useInstancedDraw = engine::SystemInfo::supportsInstancing() && count <= MaxInstancedCount;
    if (useInstancedDraw) {
        // The batch draws these vehicles, so a renderer left enabled would draw its vehicle a
        // second time.
        for (engine::MeshRenderer* renderer : deformableMeshRenderers) {
            if (renderer) renderer->SetEnabled(false);
        }
        // One slot per list entry, so index i means the same vehicle in both arrays when
        // OnRoadDeployed fills them.
        drawInstanceMatrixArray.assign(deformableMeshRenderers.size(), engine::Matrix4x4::identity());
        // A copy, because this element's matrices and crushed texture are written into it. Writing
        // to the shared material would change it for its other users.
        drawInstancedMaterial =
            instancedDrawParameters.drawMaterial
                ? std::make_shared<engine::Material>(*engine::Material::Shared(instancedDrawParameters.drawMaterial))
                : engine::Material::Create(engine::shaders::kCrushable);
        drawInstancedMaterial->SetEnableInstancing(true);
        return;
    }
    // Entries without a renderer or material are skipped, so deformableMeshMaterials can be
    // shorter than the renderer list and must not be indexed alongside it.
    for (engine::MeshRenderer* renderer : deformableMeshRenderers) {
        if (engine::Material* material = renderer ? renderer->material() : nullptr) {
            material->SetTexture("CrushedTexture", crushedDepthTexture);
            deformableMeshMaterials.push_back(material);
        }
    }
}

// Only registers the camera; OnRoadDeployed is what enables it. Showing twice just rewrites the
// same entry.
void DeformableCarsRoadElement::OnRoadShow() {
    if (depthCamera) {
        deformableCarsCameraToElementMap[depthCamera] = this;
    }
}

// Textures, materials and camera are kept here, so the element can be deployed again without
// another OnRoadInit.
void DeformableCarsRoadElement::OnRoadHide() {
    if (depthCamera) {
        depthCamera->SetEnabled(false);
        deformableCarsCameraToElementMap.erase(depthCamera);
    }
}

// Used for the batch material as well as the separate ones, so both draw paths get the same
// inputs. Both member matrices must be computed first, as OnRoadDeployed does.
void DeformableCarsRoadElement::SetCrushMatrices(engine::Material& material) const {
    material.SetMatrix("WorldToCrushedTextureUv", worldToCrushedTextureUv);
    material.SetMatrix("WorldToVolumeNormalized", worldToVolumeNormalized);
    material.SetMatrix("VolumeNormalizedToWorld", worldToVolumeNormalized.inverse());
    material.EnableKeyword(DeformableKeyword);
}

void DeformableCarsRoadElement::OnRoadDeployed() {
    if (!depthCamera) {
        return;
    }
    // This matrix and the next depend on where the camera and volume stand now, so they are
    // computed again at each deployment.
    worldToCrushedTextureUv = DepthCapture::WorldToTextureUv(*depthCamera);
    const engine::Vector3 s = bodyVolume->lossyScale();
    // Applied from right to left: into the volume's local space, divided by its scale, then raised
    // by 0.5. With s.y = 2, a local y of -1 becomes -0.5 and then 0. The scale must not be zero on
    // any axis, or the division yields no finite matrix.
    worldToVolumeNormalized = engine::Matrix4x4::Translate({0.0f, 0.5f, 0.0f}) *
                              engine::Matrix4x4::Scale({1.0f / s.x, 1.0f / s.y, 1.0f / s.z}) *
                              bodyVolume->worldToLocalMatrix();
    if (useInstancedDraw) {
        // The parked vehicles do not move: their matrices are taken once.
        for (std::size_t i = 0; i < deformableMeshRenderers.size(); ++i) {
            if (deformableMeshRenderers[i]) {
                drawInstanceMatrixArray[i] = deformableMeshRenderers[i]->transform()->localToWorldMatrix();
            }
        }
        SetCrushMatrices(*drawInstancedMaterial);
        // The separate materials received this texture in OnRoadInit, which returns early for the
        // batch.
        drawInstancedMaterial->SetTexture("CrushedTexture", crushedDepthTexture);
    } else {
        for (engine::Material* material : deformableMeshMaterials) {
            SetCrushMatrices(*material);
        }
    }
    depthCamera->SetEnabled(true);
    // The captures only feed pictures: a headless race, which draws none, leaves them unmade.
    if (engine::Graphics::framesDrawn()) {
        // The crushed texture accumulates over frames, so without this clear the dents of an
        // earlier deployment would show again.
        CommonUtility::Clear(cameraDepthTexture);
        CommonUtility::Clear(crushedDepthTexture);
    }
}

// An element without vehicles, or one already destroyed, has an empty matrix array and stops at
// the first check.
void DeformableCarsRoadElement::OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // Frames that are not drawn drop their requests unseen: none is made.
    if (!useInstancedDraw || drawInstanceMatrixArray.empty() || !engine::Graphics::framesDrawn()) {
        return;
    }
    // Drawn for the game's main camera only; without one, not this frame.
    const engine::Camera* camera = CameraLocator::MainCamera();
    if (!camera) {
        return;
    }
    const std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::Find(instancedDrawParameters.drawMesh);
    engine::Graphics::DrawMeshInstanced(mesh.get(), 0, drawInstancedMaterial, drawInstanceMatrixArray,
                                        engine::ShadowCastingMode::On, true, 0, camera);
}

void DeformableCarsRoadElement::OnDestroy() {
    // The map holds both the camera and this element as plain pointers, so the entry goes before
    // either disappears. Clearing depthCamera afterwards turns later show, hide and deploy calls
    // into no-ops.
    if (depthCamera) {
        deformableCarsCameraToElementMap.erase(depthCamera);
        engine::Destroy(depthCamera->gameObject());
        depthCamera = nullptr;
        depthCameraData = nullptr;
    }
    CommonUtility::DestroyRenderTexture(crushedDepthTexture);
    CommonUtility::DestroyRenderTexture(cameraDepthTexture);
    drawInstancedMaterial.reset();
    drawInstanceMatrixArray.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    drawInstanceMatrixArray.shrink_to_fit();
    deformableMeshMaterials.clear();
}

// Registers the configured fields only. The camera, textures, materials and matrices are left out
// because OnRoadInit and OnRoadDeployed build them.
void DeformableCarsRoadElement::RegisterType() {
    engine::TypeRegistry::Register<InstanceDrawParameters>("InstanceDrawParameters")
        .Field("drawMesh", &InstanceDrawParameters::drawMesh)
        .Field("drawMaterial", &InstanceDrawParameters::drawMaterial);
    engine::TypeRegistry::Register<DeformableCarsRoadElement>("DeformableCarsRoadElement")
        .Base<RoadElement>()
        .Field("deformableMeshRenderers", &DeformableCarsRoadElement::deformableMeshRenderers)
        .Field("bodyVolume", &DeformableCarsRoadElement::bodyVolume)
        .Field("texelCountToUnit", &DeformableCarsRoadElement::texelCountToUnit, engine::FieldRange{1, 64})
        .Field("instancedDrawParameters", &DeformableCarsRoadElement::instancedDrawParameters);
}

}  // namespace game
