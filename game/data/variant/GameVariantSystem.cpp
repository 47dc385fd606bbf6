#include "game/data/variant/GameVariantSystem.h"

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/math/Random.h"
#include "engine/tasks/Tasks.h"
#include "framework/resource/ResourceComponent.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"

namespace game {
namespace {

constexpr const char* kSceneExtension = ".scene";
constexpr const char* kTemplateExtension = ".prefab";

// The outcome of one load that, unlike the waiting loads, also reports failure.
struct LoadOutcome {
    bool done = false;
    std::optional<VariantAssetData> data;
};

}  // namespace

const VariantConfig* GameVariantSetting::CheckIsUseVariant() const {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        return nullptr;
    }
    VariantAssignment saved{data->VariantName(), data->VariantVersion()};
    const VariantConfig* config = CheckIsUseVariant(saved, [](std::int64_t total) {
        // Uniform in [0, total]; weights are small designer numbers.
        return std::int64_t(engine::Random::Range(0, static_cast<int>(total) + 1));
    });
    data->SetVariantName(saved.variantName);
    data->SetVariantVersion(saved.variantVersion);
    return config;
}

GameVariantSystem::GameVariantSystem(std::optional<VariantConfig> currentVariantConfig)
    : currentVariantConfig(std::move(currentVariantConfig)) {}

engine::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    if (!currentVariantConfig) {
        co_return;
    }
    const std::string path = std::string(VariantsFolder) + currentVariantConfig->folder + "/VariantAssetData.asset";
    framework::ResourceComponent* loader = Framework::ResourceComponent();
    if (!loader) {
        throw GameLogicException("无法载入" + path);
    }
    // Start-up must not wait forever on a variant that cannot load: a failure ends the task.
    auto outcome = std::make_shared<LoadOutcome>();
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [outcome](const std::string&, engine::Asset* asset, float, const std::any&) {
        if (const VariantAssetData* data = engine::AssetAs<VariantAssetData>(asset)) {
            outcome->data = *data;
        }
        ResourceUtility::UnLoadAsset(asset);
        outcome->done = true;
    };
    callbacks.failure = [outcome](const std::string&, framework::LoadResourceStatus, const std::string&,
                                  const std::any&) { outcome->done = true; };
    loader->LoadAsset(path, &typeid(VariantAssetData), std::move(callbacks));
    // The predicate holds a plain pointer: the compiler may destroy temporaries of a co_await operand
    // more than once, which a captured shared_ptr does not survive. `outcome` keeps the state alive.
    const LoadOutcome* state = outcome.get();
    co_await engine::WaitUntil([state] { return state->done; });
    if (!outcome->data) {
        throw GameLogicException("无法载入" + path);
    }
    outcome->data->BuildLookup();
    currentVariantAssetData = std::move(outcome->data);
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    const VariantConfig* config = system ? system->CurrentVariantConfig() : nullptr;
    return config ? config->logic : GameVariantLogic::Default;
}

std::string GameVariantSystem::FindVariantPath(std::string_view relativePathFromGameFolder) {
    const std::string relative(relativePathFromGameFolder);
    const GameVariantSystem* system = Get();
    if (system && system->currentVariantConfig && system->currentVariantAssetData &&
        system->currentVariantAssetData->Contains(relative)) {
        return std::string(VariantsFolder) + system->currentVariantConfig->folder + "/" + relative;
    }
    return GameFolder + relative;
}

std::string GameVariantSystem::GetVariantSceneAssetPath(std::string_view relativePath) {
    return FindVariantPath("Scene/" + std::string(relativePath) + kSceneExtension);
}

std::string GameVariantSystem::GetVariantEntityAssetPath(std::string_view relativePath) {
    return FindVariantPath("Entity/" + std::string(relativePath) + kTemplateExtension);
}

std::string GameVariantSystem::GetVariantUIFormAssetPath(std::string_view relativePath) {
    return FindVariantPath("UI/Form/" + std::string(relativePath) + kTemplateExtension);
}

std::string GameVariantSystem::GetVariantUISpriteAssetPath(std::string_view relativePath) {
    return FindVariantPath("UI/Sprites/" + std::string(relativePath) + ".png");
}

std::string GameVariantSystem::GetVariantCommonAssetPath(std::string_view relativePath) {
    return FindVariantPath(relativePath);
}

}  // namespace game
