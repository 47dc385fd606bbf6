/*
 * Keeps one process-wide table of names indexed by layer number. Set checks a new name against it
 * through NameToLayer, a linear search, and an empty entry means the layer is unnamed.
 */
#include "engine/assets/LayerNames.h"

#include <array>
#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
std::array<std::string, GameObject::kLayerCount>& Names() {
    static std::array<std::string, GameObject::kLayerCount> names = [] {
        std::array<std::string, GameObject::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= GameObject::kLayerCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
    if (name.empty()) {
        throw std::invalid_argument("a layer name cannot be empty");
    }
    const int existing = NameToLayer(name);
    // Repeating Set(7, "Road") is accepted, while Set(8, "Road") then throws.
    if (existing >= 0 && existing != layer) {
        throw std::invalid_argument("layer name \"" + name + "\" already names layer " + std::to_string(existing));
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerNames::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Without the empty check, "" would match the first unnamed layer.
        if (!names[i].empty() && names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= GameObject::kLayerCount) {
        return none;
    }
    return Names()[static_cast<std::size_t>(layer)];
}

}  // namespace engine
