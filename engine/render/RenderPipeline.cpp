/*
 * Holds the pipeline asset in use, recycles command buffers and looks up renderers. The asset sits
 * in a function-local static that the global reset replaces with a default one. Command buffers
 * move between a free and an active list: Get hands out a raw pointer while the pool keeps
 * ownership, and Release makes the buffer available again.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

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

struct BufferPool {
    std::vector<std::unique_ptr<CommandBuffer>> free;
    std::vector<std::unique_ptr<CommandBuffer>> active;
};

// Built on first use, so it does not depend on the initialisation order of other globals.
BufferPool& Pool() {
    static BufferPool pool;
    return pool;
}

}  // namespace

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    Graphics::ExecuteCommandBuffer(buffer, &data_);
}

CommandBuffer* CommandBufferPool::Get(std::string name) {
    BufferPool& pool = Pool();
    std::unique_ptr<CommandBuffer> buffer;
    if (pool.free.empty()) {
        buffer = std::make_unique<CommandBuffer>();
    } else {
        // Takes the most recently released buffer, which avoids shifting the vector.
        buffer = std::move(pool.free.back());
        pool.free.pop_back();
    }
    buffer->SetName(std::move(name));
    pool.active.push_back(std::move(buffer));
    return pool.active.back().get();
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
    BufferPool& pool = Pool();
    auto it = std::find_if(pool.active.begin(), pool.active.end(),
                           [buffer](const std::unique_ptr<CommandBuffer>& b) { return b.get() == buffer; });
    // Null, foreign and already released pointers end here, so a second Release does nothing.
    if (it == pool.active.end()) {
        return;
    }
    (*it)->Clear();
    pool.free.push_back(std::move(*it));
    pool.active.erase(it);
}

int CommandBufferPool::activeCount() {
    return static_cast<int>(Pool().active.size());
}

RendererFeature* RendererData::AddFeature(std::unique_ptr<RendererFeature> feature) {
    // Create runs before the feature is stored, so if it throws, the list is unchanged. The
    // feature must not be null.
    feature->Create();
    features_.push_back(std::move(feature));
    return features_.back().get();
}

// With one renderer and default index 0, both -1 and 5 give renderer 0; nullptr results only when
// the default is out of range too.
RendererData* RenderPipelineAsset::Renderer(int index) const {
    if (index >= 0 && index < static_cast<int>(renderers.size())) {
        return renderers[static_cast<std::size_t>(index)].get();
    }
    if (defaultRendererIndex >= 0 && defaultRendererIndex < static_cast<int>(renderers.size())) {
        return renderers[static_cast<std::size_t>(defaultRendererIndex)].get();
    }
    return nullptr;
}

RenderPipelineAsset* GraphicsSettings::currentRenderPipeline() {
    return CurrentPipeline().get();
}

void GraphicsSettings::SetRenderPipeline(std::shared_ptr<RenderPipelineAsset> asset) {
    CurrentPipeline() = std::move(asset);
}

}  // namespace engine
