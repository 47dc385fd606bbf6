/*
 * Draws a field of crop plants, as one instanced batch or through the plants' own renderers, and
 * resets the plants when the road hides. OnRoadInit makes that choice once and sizes two arrays
 * parallel to crops, so index i means the same plant in all three. OnRoadUpdate then refreshes the
 * matrices of plants that moved and submits the batch, and OnDestroy gives up the material and the
 * arrays.
 */
#include "game/level/CropsRoadElement.h"

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonUtility.h"
#include "game/level/CropsBehaviour.h"

namespace game {

void CropsRoadElement::OnRoadInit(RoadEntity* ownerRoad) {
    RoadElement::OnRoadInit(ownerRoad);
    // The limit is inclusive: 1023 plants are batched, 1024 keep their own renderers.
    useInstancedDraw = engine::SystemInfo::supportsInstancing() && static_cast<int>(crops.size()) <= kMaxInstancedCrops;
    if (!useInstancedDraw) {
        return;
    }
    if (instancedDrawMaterial) {
        // Copied so that switching instancing on below does not alter the shared material.
        actualInstancedDrawMaterial =
            std::make_shared<engine::Material>(*engine::Material::Shared(instancedDrawMaterial));
        actualInstancedDrawMaterial->SetEnableInstancing(true);
    }
    drawInstanceMatrixArray.assign(crops.size(), engine::Matrix4x4::identity());
    // A null pose equals no plant's transform, so the first refresh computes the matrix of each
    // plant present.
    drawInstanceSources.assign(crops.size(), Source{});
    for (CropsBehaviour* crop : crops) {
        if (crop && crop->MeshRenderer()) {
            // Left on, the plant would be drawn a second time beside the batch.
            crop->MeshRenderer()->SetEnabled(false);
        }
    }
}

void CropsRoadElement::OnRoadUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    // The matrices only feed the field's draw: a run that draws no frames leaves them.
    if (!useInstancedDraw || !engine::Graphics::framesDrawn()) {
        return;
    }
    for (std::size_t i = 0; i < crops.size(); ++i) {
        const CropsBehaviour* crop = crops[i];
        if (!crop) {
            continue;
        }
        // The plant's renderer follows its animation; without one the plant itself stands in.
        const engine::Transform* pose = crop->MeshRenderer() ? crop->MeshRenderer()->transform() : crop->transform();
        Source& source = drawInstanceSources[i];
        // A matrix is rebuilt only if the plant's pose is another transform or its change count
        // moved: a stored count of 7 that is still 7 keeps the old matrix.
        if (source.pose != pose || source.changes != pose->changeCount()) {
            drawInstanceMatrixArray[i] = pose->localToWorldMatrix();
            source = Source{pose, pose->changeCount()};
        }
    }
    // Drawn for the game's main camera; without one, not this frame.
    if (drawInstanceMatrixArray.empty() || !CameraLocator::MainCamera()) {
        return;
    }
    // Looked up by name for each draw; the shared pointer keeps the mesh alive through the call.
    const std::shared_ptr<engine::Mesh> mesh = engine::MeshLibrary::Find(instancedDrawMesh);
    engine::Graphics::DrawMeshInstanced(mesh.get(), 0, actualInstancedDrawMaterial, drawInstanceMatrixArray,
                                        engine::ShadowCastingMode::On, true, 0);
}

void CropsRoadElement::OnRoadHide() {
    for (CropsBehaviour* crop : crops) {
        if (crop) {
            crop->Reset();
        }
    }
}

void CropsRoadElement::OnDestroy() {
    actualInstancedDrawMaterial.reset();
    drawInstanceMatrixArray.clear();
    // clear alone keeps the capacity; this asks for the memory back as well.
    drawInstanceMatrixArray.shrink_to_fit();
    drawInstanceSources.clear();
    drawInstanceSources.shrink_to_fit();
}

void CropsRoadElement::RegisterType() {
    engine::TypeRegistry::Register<CropsRoadElement>("CropsRoadElement")
        .Base<RoadElement>()
        .Field("crops", &CropsRoadElement::crops)
        .Field("instancedDrawMesh", &CropsRoadElement::instancedDrawMesh)
        .Field("instancedDrawMaterial", &CropsRoadElement::instancedDrawMaterial);
}

}  // namespace game
