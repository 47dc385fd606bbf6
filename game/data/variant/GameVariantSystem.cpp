#include "game/data/variant/GameVariantSystem.h"

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/math/Random.h"
#include "engine/tasks/Tasks.h"
#include "framework/resource/ResourceComponent.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/Framework.h"
#include "game/core/ResourceUtility.h"
#include "game/data/save/GameDataSystem.h"

namespace game {
namespace {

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
    const std::string path =
        std::string(AssetPathUtility::VariantsFolder) + currentVariantConfig->folder + "/VariantAssetData.asset";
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
    AssetPathUtility::UseVariant(currentVariantConfig->folder, &currentVariantAssetData->variantAssetPathSet);
}

GameVariantSystem::~GameVariantSystem() {
    StopUsingVariant();
}

void GameVariantSystem::OnDisable() {
    SystemOf::OnDisable();
    StopUsingVariant();
}

void GameVariantSystem::StopUsingVariant() {
    if (currentVariantAssetData && AssetPathUtility::UsesVariant(&currentVariantAssetData->variantAssetPathSet)) {
        AssetPathUtility::UseVariant({}, nullptr);
    }
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    const GameVariantSystem* system = Get();
    const VariantConfig* config = system ? system->CurrentVariantConfig() : nullptr;
    return config ? config->logic : GameVariantLogic::Default;
}

}  // namespace game
