#include "game/level/SkyBox.h"

#include <unordered_map>

#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"

namespace game {
namespace {

std::shared_ptr<SkyBoxMaterial>& CurrentSkyBox() {
    static std::shared_ptr<SkyBoxMaterial> current;
    return current;
}

const engine::GlobalResetRegistrar kResetSkyBox(engine::ResetOrder::Game, [] { CurrentSkyBox().reset(); });

}  // namespace

SkyBoxMaterial::SkyBoxMaterial(const engine::MaterialAsset& asset) : shader_(asset.shader) {
    for (const auto& [name, value] : asset.floats) {
        floats_[PropertyToID(name)] = value;
    }
}

int SkyBoxMaterial::PropertyToID(std::string_view name) {
    // Ids are program structure, like type registrations: they survive global resets.
    static std::unordered_map<std::string, int> ids;
    auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
    return it->second;
}

float SkyBoxMaterial::GetFloat(int propertyId) const {
    auto it = floats_.find(propertyId);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<SkyBoxMaterial> SkyBox::Current() {
    return CurrentSkyBox();
}

void SkyBox::SetCurrent(std::shared_ptr<SkyBoxMaterial> material) {
    CurrentSkyBox() = std::move(material);
}

void SceneSkyBox::OnEnable() {
    material = materialAsset ? std::make_shared<SkyBoxMaterial>(*materialAsset) : std::make_shared<SkyBoxMaterial>();
    SkyBox::SetCurrent(material);
}

void SceneSkyBox::OnDisable() {
    if (SkyBox::Current() == material) {
        SkyBox::SetCurrent(nullptr);
    }
    material.reset();
}

void SceneSkyBox::RegisterType() {
    engine::TypeRegistry::Register<SceneSkyBox>("SceneSkyBox").Field("material", &SceneSkyBox::materialAsset);
}

}  // namespace game
