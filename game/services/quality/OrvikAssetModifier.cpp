/*
 * Reads and writes a few settings straight on a render pipeline asset it does not own, so a change
 * lasts beyond this object until someone sets it back.
 */
#include "game/services/quality/OrvikAssetModifier.h"

#include "engine/render/RenderPipeline.h"

namespace game {

// Without an asset the scale reads as 1, which leaves sizes multiplied by it unchanged.
float OrvikAssetModifier::RenderScale() const {
    return asset ? asset->renderScale : 1.0f;
}
void OrvikAssetModifier::SetRenderScale(float scale) {
    if (asset) asset->renderScale = scale;
}
bool OrvikAssetModifier::HDR() const {
    return asset && asset->supportsHDR;
}
void OrvikAssetModifier::SetHDR(bool value) {
    if (asset) asset->supportsHDR = value;
}
bool OrvikAssetModifier::Shadow() const {
    return asset && asset->supportsMainLightShadows;
}
void OrvikAssetModifier::SetShadow(bool value) {
    if (asset) asset->supportsMainLightShadows = value;
}
bool OrvikAssetModifier::SoftShadow() const {
    return asset && asset->supportsSoftShadows;
}
void OrvikAssetModifier::SetSoftShadow(bool value) {
    if (asset) asset->supportsSoftShadows = value;
}
// Zero means there is no asset; the setter passes its value on unchecked, so callers must supply a
// valid size.
int OrvikAssetModifier::ShadowResolution() const {
    return asset ? asset->shadowResolution : 0;
}
void OrvikAssetModifier::SetShadowResolution(int texels) {
    if (asset) asset->shadowResolution = texels;
}

}  // namespace game
