#pragma once

namespace engine {
class RenderPipelineAsset;
}

namespace game {

// The render pipeline settings the quality levels change: render scale, HDR, main-light shadows,
// soft shadows and the shadow map's size. Over no asset it reads defaults and changes nothing.
class OrvikAssetModifier {
public:
    explicit OrvikAssetModifier(engine::RenderPipelineAsset* asset) : asset(asset) {}

    bool HasAsset() const { return asset != nullptr; }
    float RenderScale() const;
    void SetRenderScale(float scale);
    bool HDR() const;
    void SetHDR(bool value);
    bool Shadow() const;
    void SetShadow(bool value);
    bool SoftShadow() const;
    void SetSoftShadow(bool value);
    int ShadowResolution() const;
    void SetShadowResolution(int texels);

private:
    engine::RenderPipelineAsset* asset;
};

}  // namespace game
