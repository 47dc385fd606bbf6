#pragma once

#include <memory>

#include "engine/math/Color.h"

namespace engine {

class Material;

// Scene-wide look: the sky-box material (its "_Rotation" in degrees turns it about the vertical axis),
// the hemisphere ambient and the distance fog. Reset by the global reset.
class RenderSettings {
public:
    static const std::shared_ptr<Material>& skybox();
    static void SetSkybox(std::shared_ptr<Material> material);

    // Ambient light from above (sky), at the horizon (equator) and from below (ground).
    static Color ambientSkyColor();
    static void SetAmbientSkyColor(const Color& color);
    static Color ambientEquatorColor();
    static void SetAmbientEquatorColor(const Color& color);
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(const Color& color);

    // Linear fog between the two distances from the camera, towards fogColor.
    static bool fog();
    static void SetFog(bool enabled);
    static Color fogColor();
    static void SetFogColor(const Color& color);
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);

    static void Reset();
};

}  // namespace engine
