/*
 * Holds the pipeline asset in use and resolves which renderer a camera index means. The asset is
 * created with defaults on first use and replaced by a fresh one on global reset, so settings
 * changed at run time do not carry over.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {

std::shared_ptr<RenderPipelineAsset>& CurrentPipeline() {
    static std::shared_ptr<RenderPipelineAsset> asset = std::make_shared<RenderPipelineAsset>();
    return asset;
}

const GlobalResetRegistrar kResetPipeline(ResetOrder::Engine,
                                          [] { CurrentPipeline() = std::make_shared<RenderPipelineAsset>(); });

}  // namespace

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    Graphics::ExecuteCommandBuffer(buffer, &data_);
}

// Create runs before the feature is listed. The returned pointer is not owning and stays valid as
// more features are added, because the vector moves only the unique_ptrs.
RendererFeature* RendererData::AddFeature(std::unique_ptr<RendererFeature> feature) {
    feature->Create();
    features_.push_back(std::move(feature));
    return features_.back().get();
}

RendererData* RenderPipelineAsset::Renderer(int index) const {
    if (index >= 0 && index < static_cast<int>(renderers.size())) {
        return renderers[static_cast<std::size_t>(index)].get();
    }
    if (defaultRendererIndex >= 0 && defaultRendererIndex < static_cast<int>(renderers.size())) {
        return renderers[static_cast<std::size_t>(defaultRendererIndex)].get();
    }
    // Reached when the default index is out of range too, for example with an empty renderer list,
    // so callers must handle nullptr.
    return nullptr;
}

RenderPipelineAsset* GraphicsSettings::currentRenderPipeline() {
    return CurrentPipeline().get();
}

void GraphicsSettings::SetRenderPipeline(std::shared_ptr<RenderPipelineAsset> asset) {
    // Passing nullptr leaves no pipeline, and currentRenderPipeline then returns nullptr.
    CurrentPipeline() = std::move(asset);
}

}  // namespace engine
