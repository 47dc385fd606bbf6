#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"

namespace engine {
class Material;
class MaterialAsset;
}  // namespace engine

namespace game {

// The sky-box material of the scene: the renderer's sky material, with float properties addressed by
// property id. Copies are independent, so a system can turn its own copy without touching the
// scene's material; the current one is what the renderer draws as the sky.
class SkyBoxMaterial {
public:
    SkyBoxMaterial();
    // The shader and properties of a material description.
    explicit SkyBoxMaterial(const engine::MaterialAsset& asset);
    SkyBoxMaterial(const SkyBoxMaterial& other);
    SkyBoxMaterial& operator=(const SkyBoxMaterial&) = delete;

    const std::shared_ptr<engine::Material>& EngineMaterial() const { return material_; }

    // The id of a property name, the same for the whole run (like a shader property id).
    static int PropertyToID(std::string_view name);

    const std::string& shader() const { return shader_; }
    bool HasProperty(int propertyId) const;
    // 0 for a property the material does not have.
    float GetFloat(int propertyId) const;
    void SetFloat(int propertyId, float value);

private:
    std::string shader_;
    std::shared_ptr<engine::Material> material_;
};

// What the renderer draws as the sky: the active scene's sky-box material, or none (the renderer's
// sky setting follows).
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
