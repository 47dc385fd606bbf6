/*
 * Keeps one reusable pass inside the feature: AddRenderPasses points it at the current colour
 * target and queues it, and Execute later records a single blit and submits it.
 * InstallGameRenderPipeline builds the renderer list, attaches the feature to the UI renderer and
 * hands the finished asset to the graphics settings.
 */
#include "game/services/quality/UICameraRenderFeature.h"

#include <memory>

#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "game/core/GameRendererIndex.h"
#include "game/services/quality/GameMainCamera.h"

namespace game {

void UICameraRenderFeature::Pass::Execute(engine::RenderContext& context, const engine::RenderingData& /*data*/) {
    GameMainCamera* main = GameMainCamera::Current();
    if (!main || !main->TargetRenderTexture()) {
        return;
    }
    engine::CommandBuffer buffer(PassName);
    buffer.Blit(main->TargetRenderTexture(), destination);
    context.ExecuteCommandBuffer(buffer);
}

void UICameraRenderFeature::Create() {
    name = "UICameraRenderFeature";
    pass.renderPassEvent = engine::RenderPassEvent::BeforeRenderingOpaques;
}

void UICameraRenderFeature::AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) {
    // Set anew on each call because the pass object is reused. The queue gets a pointer to this
    // member, so the feature has to outlive the queue's use of it.
    pass.destination = data.colorTarget;
    queue.EnqueuePass(&pass);
}

void InstallGameRenderPipeline() {
    auto asset = std::make_shared<engine::RenderPipelineAsset>();
    asset->defaultRendererIndex = GameRendererIndex::DefaultRenderer;
    // The constant is an index, not a count, hence `<=`: an index of 3 gives four renderers, slots
    // 0 to 3. The UI slot used below must lie within that range.
    while (static_cast<int>(asset->renderers.size()) <= GameRendererIndex::DeformableCarsRenderer) {
        asset->renderers.push_back(std::make_unique<engine::RendererData>());
    }
    asset->renderers[GameRendererIndex::UIRenderer]->AddFeature(std::make_unique<UICameraRenderFeature>());
    engine::GraphicsSettings::SetRenderPipeline(std::move(asset));
}

}  // namespace game
