/*
 * Holds one process-wide record of the scene's sky material, ambient colours and fog, and reads or
 * writes it through static accessors. The accessors all go through Current(), so a setter's value
 * is what the next getter returns. Nothing is sent to a device here; code that draws has to read
 * the values. A global reset puts the defaults back.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

struct Settings {
    std::shared_ptr<Material> skybox;
    Color ambientSky{0.62f, 0.76f, 0.95f, 1.0f};
    Color ambientEquator{0.55f, 0.6f, 0.62f, 1.0f};
    Color ambientGround{0.32f, 0.29f, 0.25f, 1.0f};
    bool fog = true;
    Color fogColor{0.74f, 0.87f, 0.98f, 1.0f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
};

// A function-local static is built on the first call, so static initialisers in other files can
// use the settings whatever order they run in.
Settings& Current() {
    static Settings settings;
    return settings;
}

const GlobalResetRegistrar kResetRenderSettings(ResetOrder::Engine, [] { RenderSettings::Reset(); });

}  // namespace

const std::shared_ptr<Material>& RenderSettings::skybox() {
    return Current().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    Current().skybox = std::move(material);
}
Color RenderSettings::ambientSkyColor() {
    return Current().ambientSky;
}
void RenderSettings::SetAmbientSkyColor(const Color& color) {
    Current().ambientSky = color;
}
Color RenderSettings::ambientEquatorColor() {
    return Current().ambientEquator;
}
void RenderSettings::SetAmbientEquatorColor(const Color& color) {
    Current().ambientEquator = color;
}
Color RenderSettings::ambientGroundColor() {
    return Current().ambientGround;
}
void RenderSettings::SetAmbientGroundColor(const Color& color) {
    Current().ambientGround = color;
}
bool RenderSettings::fog() {
    return Current().fog;
}
void RenderSettings::SetFog(bool enabled) {
    Current().fog = enabled;
}
Color RenderSettings::fogColor() {
    return Current().fogColor;
}
void RenderSettings::SetFogColor(const Color& color) {
    Current().fogColor = color;
}
float RenderSettings::fogStartDistance() {
    return Current().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    Current().fogStart = distance;
}
float RenderSettings::fogEndDistance() {
    return Current().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    Current().fogEnd = distance;
}
// Assigning a fresh Settings restores the initialisers above, such as fog from 60 to 260, and
// drops this record's hold on the skybox material.
void RenderSettings::Reset() {
    Current() = Settings();
}

}  // namespace engine
