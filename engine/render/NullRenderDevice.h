#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// The headless device: draws nothing, keeps render textures' pixels on the CPU for clears and
// copies, and logs the last frame's calls so tests can see what would have been drawn.
class NullRenderDevice final : public RenderDevice {
public:
    struct LoggedDraw {
        std::string mesh;
        std::string material;
        int count = 0;
        int target = 0;  // instance id of the render texture drawn to, 0 for the screen
    };

    // Compute kernels run on the CPU on every device, with random writes to 8-bit RGBA textures.
    NullRenderDevice();
    const DeviceCapabilities& capabilities() const override { return capabilities_; }
    // What the device claims, for tests of code that asks.
    DeviceCapabilities& mutableCapabilities() { return capabilities_; }
    bool isNull() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override {}
    void SetTarget(RenderTexture* target, const Rect& pixelViewport, float renderScale) override;
    void Clear(bool clearDepth, bool clearColor, const Color& color) override;
    void ClearTexture(RenderTexture& texture, bool clearDepth, bool clearColor, const Color& color,
                      float depth) override;
    void SetView(const CameraView&, const MainLightState&) override {}
    void RenderShadowMap(const MainLightState&, const std::vector<DrawItem>&) override {}
    void Draw(const DrawItem& item) override;
    void DrawSky(const Material&) override {}
    void DrawQuads(const std::vector<QuadVertex>&, bool, const Material*) override {}
    void Draw2D(const DrawList2D&, int, int) override {}
    void Blit(const RenderTexture* source, RenderTexture* destination, const Material* material) override;
    bool ReadScreenPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) override;

    const std::vector<LoggedDraw>& lastFrameDraws() const { return lastDraws_; }
    // Copies made into render textures this frame and the last (source id, destination id).
    const std::vector<std::pair<int, int>>& blits() const { return blits_; }
    bool invertCulling() const { return invertCulling_; }
    void SetInvertCulling(bool invert) override { invertCulling_ = invert; }

private:
    DeviceCapabilities capabilities_;
    RenderTexture* target_ = nullptr;
    std::vector<LoggedDraw> draws_;
    std::vector<LoggedDraw> lastDraws_;
    std::vector<std::pair<int, int>> blits_;
    bool invertCulling_ = false;
};

}  // namespace engine
