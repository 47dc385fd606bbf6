/*
 * Turns car depth into the deform texture of a surface element, for cameras found in that
 * element's static map. Each run works in three stages: car depth goes into the camera texture, is
 * merged into the lasting surface depth, and that result is compared with the base depth to give
 * the deformation. Create has to run first, since it hands the pass its materials.
 */
#include "game/effects/DeformableSurfaceRenderFeature.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/effects/DeformableSurfaceRoadElement.h"
#include "game/effects/DepthCapture.h"

namespace game {

void DeformableSurfaceRenderFeature::Create() {
    name = "DeformableSurfaceRenderFeature";
    if (!drawDepthMaterial) drawDepthMaterial = engine::Material::Create(engine::shaders::kDrawDepth);
    if (!combineDepthMaterial) combineDepthMaterial = engine::Material::Create(engine::shaders::kCombineDepth);
    if (!depthOffsetCalculateMaterial) {
        depthOffsetCalculateMaterial = engine::Material::Create(engine::shaders::kDepthOffset);
    }
    pass.renderPassEvent = engine::RenderPassEvent::AfterRenderingOpaques;
    pass.drawDepthMaterial = std::make_shared<engine::Material>(*drawDepthMaterial);
    // This pointer and the next do not own their materials. The feature's members keep them alive,
    // so replacing one requires another Create.
    pass.combineDepthMaterial = combineDepthMaterial.get();
    pass.depthOffsetCalculateMaterial = depthOffsetCalculateMaterial.get();
}

void DeformableSurfaceRenderFeature::AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) {
    if (data.camera && DeformableSurfaceRoadElement::DeformableSurfaceCameraToElementMap().contains(data.camera)) {
        queue.EnqueuePass(&pass);
    }
}

void DeformableSurfaceRenderFeature::Pass::Execute(engine::RenderContext& context, const engine::RenderingData& data) {
    const auto& map = DeformableSurfaceRoadElement::DeformableSurfaceCameraToElementMap();
    auto it = data.camera ? map.find(data.camera) : map.end();
    if (it == map.end()) {
        return;
    }
    DeformableSurfaceRoadElement& element = *it->second;
    // Any of these missing ends the pass before something is drawn or counted.
    if (!element.CameraDepthTexture() || !element.SurfaceDepthTexture() || !element.DeformTexture()) {
        return;
    }
    ++executions;
    // The combine below reads this depth, so the order matters.
    DepthCapture::DrawCarDepth(context, *data.camera, *drawDepthMaterial);
    engine::CommandBuffer* buffer = engine::CommandBufferPool::Get(PassName);
    DepthCapture::RecordCombine(*buffer, combineDepthMaterial, *element.CameraDepthTexture(),
                                *element.SurfaceDepthTexture());
    // The ID is looked up on the first run and reused by later ones.
    static const int temp = engine::Shader::PropertyToID(DepthCapture::TempTextureName);
    buffer->GetTemporaryRT(temp, element.SurfaceBaseDepthTexture()->width(),
                           element.SurfaceBaseDepthTexture()->height(), 0);
    // One material serves every element the pass runs for, so both textures are set again on each
    // run; otherwise it would keep those of the previous element.
    if (depthOffsetCalculateMaterial) {
        depthOffsetCalculateMaterial->SetTexture("_BaseDepthTex", element.SurfaceBaseDepthTexture());
        depthOffsetCalculateMaterial->SetTexture("_DepthTex", element.SurfaceDepthTexture());
    }
    buffer->Blit(element.SurfaceDepthTexture(), engine::RenderTargetIdentifier::Temporary(temp),
                 depthOffsetCalculateMaterial);
    // The offset is worked out in the temporary texture and then copied. The temporary can be
    // released only after this copy is recorded.
    buffer->Blit(engine::RenderTargetIdentifier::Temporary(temp), element.DeformTexture());
    buffer->ReleaseTemporaryRT(temp);
    context.ExecuteCommandBuffer(*buffer);
    engine::CommandBufferPool::Release(buffer);
}

}  // namespace game
