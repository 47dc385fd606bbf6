/*
 * Holds one process-wide current sky and keeps the renderer's sky setting in step with it. A
 * SceneSkyBox builds its own material on enable and makes it current; other code may put a copy in
 * its place through SkyBox::SetCurrent. Changes must go through that call, or the slot and the
 * renderer would disagree.
 */
#include "game/level/SkyBox.h"

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace game {
namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::shared_ptr<SkyBoxMaterial>& CurrentSkyBox() {
    static std::shared_ptr<SkyBoxMaterial> current;
    return current;
}

const engine::GlobalResetRegistrar kResetSkyBox(engine::ResetOrder::Game, [] { SkyBox::SetCurrent(nullptr); });

}  // namespace

SkyBoxMaterial::SkyBoxMaterial()
    : shader_(engine::shaders::kSky), material_(std::make_shared<engine::Material>(engine::shaders::kSky)) {}

SkyBoxMaterial::SkyBoxMaterial(const engine::MaterialAsset& asset)
    : shader_(asset.shader), material_(std::make_shared<engine::Material>(asset)) {}

// Clones the engine material instead of sharing the pointer; otherwise setting a float on the copy
// would also change the source.
SkyBoxMaterial::SkyBoxMaterial(const SkyBoxMaterial& other)
    : shader_(other.shader_), material_(std::make_shared<engine::Material>(*other.material_)) {}

int SkyBoxMaterial::PropertyToID(std::string_view name) {
    return engine::Shader::PropertyToID(name);
}

bool SkyBoxMaterial::HasProperty(int propertyId) const {
    return material_->HasProperty(propertyId);
}

float SkyBoxMaterial::GetFloat(int propertyId) const {
    return material_->GetFloat(propertyId);
}

void SkyBoxMaterial::SetFloat(int propertyId, float value) {
    material_->SetFloat(propertyId, value);
}

std::shared_ptr<SkyBoxMaterial> SkyBox::Current() {
    return CurrentSkyBox();
}

void SkyBox::SetCurrent(std::shared_ptr<SkyBoxMaterial> material) {
    // The renderer is set first because the move on the next line leaves the parameter empty.
    engine::RenderSettings::SetSkybox(material ? material->EngineMaterial() : nullptr);
    CurrentSkyBox() = std::move(material);
}

void SceneSkyBox::OnEnable() {
    material = materialAsset ? std::make_shared<SkyBoxMaterial>(*materialAsset) : std::make_shared<SkyBoxMaterial>();
    SkyBox::SetCurrent(material);
}

void SceneSkyBox::OnDisable() {
    // If another material has become current since OnEnable, it stays; only this scene's own sky
    // is cleared.
    if (SkyBox::Current() == material) {
        SkyBox::SetCurrent(nullptr);
    }
    material.reset();
}

void SceneSkyBox::RegisterType() {
    // The template name "material" binds to the asset description, not to the runtime member of
    // the same name.
    engine::TypeRegistry::Register<SceneSkyBox>("SceneSkyBox").Field("material", &SceneSkyBox::materialAsset);
}

}  // namespace game
