/*
 * Draws car depth for the cameras a road element has registered and merges it into that element's
 * crushed texture. Create builds the materials and has to run before the pass executes. The
 * element's static camera map alone decides which cameras are affected: AddRenderPasses checks it
 * to queue the pass, and Execute looks the camera up again to reach the textures.
 */
#include "game/effects/DeformableCarsRenderFeature.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/effects/DeformableCarsRoadElement.h"
#include "game/effects/DepthCapture.h"

namespace game {

void DeformableCarsRenderFeature::Create() {
    name = "DeformableCarsRenderFeature";
    if (!drawDepthMaterial) drawDepthMaterial = engine::Material::Create(engine::shaders::kDrawDepth);
    if (!combineDepthMaterial) combineDepthMaterial = engine::Material::Create(engine::shaders::kCombineDepth);
    pass.renderPassEvent = engine::RenderPassEvent::AfterRenderingOpaques;
    pass.drawDepthMaterial = std::make_shared<engine::Material>(*drawDepthMaterial);
    // A plain pointer kept alive by the feature's shared_ptr: after replacing
    // combineDepthMaterial, run Create again.
    pass.combineDepthMaterial = combineDepthMaterial.get();
}

void DeformableCarsRenderFeature::AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) {
    if (data.camera && DeformableCarsRoadElement::DeformableCarsCameraToElementMap().contains(data.camera)) {
        queue.EnqueuePass(&pass);
    }
}

void DeformableCarsRenderFeature::Pass::Execute(engine::RenderContext& context, const engine::RenderingData& data) {
    const auto& map = DeformableCarsRoadElement::DeformableCarsCameraToElementMap();
    auto it = data.camera ? map.find(data.camera) : map.end();
    // Both textures are dereferenced below, so a missing one skips the pass uncounted.
    if (it == map.end() || !it->second->CameraDepthTexture() || !it->second->CrushedDepthTexture()) {
        return;
    }
    ++executions;
    // Must come before the combine, which reads the depth drawn here.
    DepthCapture::DrawCarDepth(context, *data.camera, *drawDepthMaterial);
    engine::CommandBuffer* buffer = engine::CommandBufferPool::Get(PassName);
    DepthCapture::RecordCombine(*buffer, combineDepthMaterial, *it->second->CameraDepthTexture(),
                                *it->second->CrushedDepthTexture());
    context.ExecuteCommandBuffer(*buffer);
    engine::CommandBufferPool::Release(buffer);
}

}  // namespace game
