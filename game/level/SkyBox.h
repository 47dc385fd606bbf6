#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"

namespace engine {
class MaterialAsset;
}

namespace game {

// The sky-box material of the scene, until the engine renderer has run-time materials and render
// settings of its own: a shader name and float properties addressed by property id. Copies are
// independent, so a system can turn its own copy without touching the scene's material.
class SkyBoxMaterial {
public:
    SkyBoxMaterial() = default;
    // The shader and float properties of a material description.
    explicit SkyBoxMaterial(const engine::MaterialAsset& asset);

    // The id of a property name, the same for the whole run (like a shader property id).
    static int PropertyToID(std::string_view name);

    const std::string& shader() const { return shader_; }
    bool HasProperty(int propertyId) const { return floats_.contains(propertyId); }
    // 0 for a property the material does not have.
    float GetFloat(int propertyId) const;
    void SetFloat(int propertyId, float value) { floats_[propertyId] = value; }

private:
    std::string shader_;
    std::map<int, float> floats_;
};

// What the renderer draws as the sky: the active scene's sky-box material, or none.
class SkyBox {
public:
    static std::shared_ptr<SkyBoxMaterial> Current();
    static void SetCurrent(std::shared_ptr<SkyBoxMaterial> material);
};

// Gives its scene a sky box: while enabled, its material (a copy of the description) is the sky.
class SceneSkyBox : public engine::Behaviour {
public:
    const engine::MaterialAsset* materialAsset = nullptr;

    const std::shared_ptr<SkyBoxMaterial>& Material() const { return material; }

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<SkyBoxMaterial> material;
};

}  // namespace game
