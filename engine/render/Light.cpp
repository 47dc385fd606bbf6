/*
 * Keeps one list of raw, non-owning pointers to enabled lights, which OnEnable extends, Active and
 * Sun read, and OnDisable or the destructor prunes through Untrack.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Light*>& ActiveLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

Light::~Light() {
    Untrack();
}

const std::vector<Light*>& Light::Active() {
    return ActiveLights();
}

Light* Light::Sun() {
    Light* sun = nullptr;
    for (Light* light : ActiveLights()) {
        // Directional lights of intensity 1, 2 and 2 yield the second, as the comparison is
        // strict.
        if (light->type() == LightType::Directional && (!sun || light->intensity() > sun->intensity())) {
            sun = light;
        }
    }
    return sun;
}

void Light::OnEnable() {
    if (!tracked_) {
        ActiveLights().push_back(this);
        tracked_ = true;
    }
}

void Light::OnDisable() {
    Untrack();
}

void Light::Untrack() {
    if (tracked_) {
        auto& lights = ActiveLights();
        // tracked_ guarantees a match here; erasing end() would be undefined.
        lights.erase(std::find(lights.begin(), lights.end(), this));
        tracked_ = false;
    }
}

}  // namespace engine
