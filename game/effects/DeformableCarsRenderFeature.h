#pragma once

#include <memory>

#include "engine/render/RenderPipeline.h"

namespace engine {
class Material;
}

namespace game {

// On the deformable-cars renderer: for a parked-vehicles depth camera, after its (empty) opaque
// pass, draws the racing cars' depth and keeps the nearest of every frame in the crushed texture.
// Any other camera passes untouched.
class DeformableCarsRenderFeature final : public engine::RendererFeature {
public:
    class Pass final : public engine::RenderPass {
    public:
        static constexpr const char* PassName = "DeformableCarsRenderFeature";
        std::shared_ptr<engine::Material> drawDepthMaterial;  // the pass's own copy
        engine::Material* combineDepthMaterial = nullptr;
        int executions = 0;
        void Execute(engine::RenderContext& context, const engine::RenderingData& data) override;
    };

    std::shared_ptr<engine::Material> drawDepthMaterial;
    std::shared_ptr<engine::Material> combineDepthMaterial;

    void Create() override;
    void AddRenderPasses(engine::PassQueue& queue, const engine::RenderingData& data) override;
    const Pass& RenderPass() const { return pass; }

private:
    Pass pass;
};

}  // namespace game
