#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source. The renderer lights the scene with the brightest enabled directional light (the
// sun) and its shadow map; other lights are kept for the game's queries.
class Light : public Component {
public:
    ~Light() override;

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    float shadowStrength() const { return shadowStrength_; }  // 0..1
    void SetShadowStrength(float strength) { shadowStrength_ = strength; }
    float shadowBias() const { return shadowBias_; }  // world units
    void SetShadowBias(float bias) { shadowBias_ = bias; }
    float range() const { return range_; }  // point and spot lights, world units
    void SetRange(float range) { range_ = range; }

    // Enabled lights on active objects, in enable order.
    static const std::vector<Light*>& Active();
    // The directional light that lights the scene: the brightest, the first on ties; nullptr when none.
    static Light* Sun();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Untrack();

    LightType type_ = LightType::Directional;
    Color color_{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::Soft;
    float shadowStrength_ = 1.0f;
    float shadowBias_ = 0.05f;
    float range_ = 10.0f;
    bool tracked_ = false;
};

}  // namespace engine
