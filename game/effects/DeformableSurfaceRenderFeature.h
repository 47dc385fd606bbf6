#pragma once

#include <memory>

#include "engine/render/RenderPipeline.h"

namespace engine {
class Material;
}

namespace game {

// On the deformable-surface renderer: for a depth camera of a deployed deformable surface, after
// its (empty) opaque pass, draws the cars' depth, keeps the nearest of every frame and turns its
// reach past the undisturbed ground into the deform texture. Any other camera passes untouched.
class DeformableSurfaceRenderFeature final : public engine::RendererFeature {
public:
    class Pass final : public engine::RenderPass {
    public:
        static constexpr const char* PassName = "DeformableSurfaceRenderFeature";
        std::shared_ptr<engine::Material> drawDepthMaterial;  // the pass's own copy
        engine::Material* combineDepthMaterial = nullptr;
        engine::Material* depthOffsetCalculateMaterial = nullptr;
        // Times the pass ran, for tests.
        int executions = 0;
        void Execute(engine::RenderContext& context, const engine::RenderingData& data) override;
    };

    // Built-in effect materials when not given.
    std::shared_ptr<engine::Material> drawDepthMaterial;
    std::shared_ptr<engine::Material> combineDepthMaterial;
    std::shared_ptr<engine::Material> depthOffsetCalculateMaterial;

    void Create() override;
    void AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) override;
    const Pass& RenderPass() const { return pass; }

private:
    Pass pass;
};

}  // namespace game
