/*
 * Tests the systems around a level other than its road: the race timer, the turning sky, the
 * loading of the level setting, the car unlock rules and the scene loader. Each test creates the
 * systems it needs, moves time forward with Step or StepUntil and reads the results from the
 * system or from engine state. Several depend on global state, such as the time scale, the current
 * sky, the game setting and the level table, which they set before the code under test reads it.
 * The scene tests share a fixture that writes two tiny scenes and switches between them through
 * one setting object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"
#include "game/level/LevelContentSetting.h"
#include "game/level/LevelContentSettingSystem.h"
#include "game/level/LevelSceneLoadSystem.h"
#include "game/level/LevelTimerSystem.h"
#include "game/level/SkyBox.h"
#include "game/level/SkyBoxSystem.h"
#include "game/level/UnlockRules.h"
#include "tests/game/level/LevelTestSupport.h"

namespace game::testing {
namespace {

using LevelSystemsTest = LevelFixture;

TEST_F(LevelSystemsTest, TimerCountsGameAndRealTimeApartUnderTimeScaleHalf) {
    auto* timer = SystemBase::Create<LevelTimerSystem>();
    Step(10);  // not started: nothing counts
    EXPECT_EQ(timer->RacingSeconds(), 0.0f);
    timer->StartWatch();
    engine::Time::SetTimeScale(0.5f);
    // 60 frames of 1/60 s make one real second, which at scale 0.5 is half a second of game time.
    Step(60, 1.0 / 60.0);
    // Negative start values cannot pass for a measured time, so the checks show that StopWatch
    // wrote both outputs.
    float elapse = -1.0f;
    float realElapse = -1.0f;
    timer->StopWatch(elapse, realElapse);
    EXPECT_NEAR(realElapse, 1.0f, 1e-4f);
    EXPECT_NEAR(elapse, 0.5f, 1e-4f);
    Step(10);  // stopped: the counters stay
    EXPECT_EQ(timer->RacingSeconds(), elapse);
    EXPECT_EQ(timer->RealRacingSeconds(), realElapse);
    // Starting again resets both counters at once, before any step; the earlier run is not carried
    // over.
    timer->StartWatch();
    EXPECT_EQ(timer->RacingSeconds(), 0.0f);
    EXPECT_EQ(timer->RealRacingSeconds(), 0.0f);
}

TEST_F(LevelSystemsTest, SkyTurnsWithGameTimeAndTheScenesOwnSkyComesBack) {
    engine::MaterialAsset description;
    description.shader = "Racer/Sky";
    description.floats["_Rotation"] = 30.0f;
    engine::GameObject* sceneObject = engine::GameObject::Create("Sky");
    // The object stays inactive until materialAsset is set, so the component does not become
    // active without its material.
    sceneObject->SetActive(false);
    sceneObject->AddComponent<SceneSkyBox>()->materialAsset = &description;
    sceneObject->SetActive(true);
    // Held to compare identity later: the same material has to be current again once the system is
    // gone.
    const std::shared_ptr<SkyBoxMaterial> origin = SkyBox::Current();
    ASSERT_NE(origin, nullptr);

    auto* sky = SystemBase::Create<SkyBoxSystem>();
    ASSERT_NE(SkyBox::Current(), origin);  // a copy turns, not the scene's material
    EXPECT_EQ(SkyBox::Current(), sky->CurrentSkyBoxMaterial());
    // The offset starts from the material's own _Rotation, not from zero.
    EXPECT_EQ(sky->RotateOffset(), 30.0f);
    engine::Time::SetTimeScale(0.5f);
    Step(120, 1.0 / 60.0);  // two real seconds, one of game time
    // One second of game time adds 2 degrees to the initial 30. Using real time would give 34.
    EXPECT_NEAR(sky->RotateOffset(), 32.0f, 1e-3f);
    EXPECT_NEAR(SkyBox::Current()->GetFloat(SkyBoxSystem::RotationId()), 32.0f, 1e-3f);
    // The scene's material keeps its 30 degrees, which is why restoring it also restores the
    // original view.
    EXPECT_EQ(origin->GetFloat(SkyBoxSystem::RotationId()), 30.0f);

    sky->RemoveSelf();
    EXPECT_EQ(SkyBox::Current(), origin);
}

TEST_F(LevelSystemsTest, TheLevelSettingOfTheContentLevelIsLoadedAndTheOldOneGivenBack) {
    // Named 1.asset because fresh save data starts at content level 1. The upgradable car ids are
    // left out of the JSON, so the check for {1, 3} below covers the default.
    WriteContent("Assets/Game/Setting/LevelSettings/1.asset", R"({"type": "LevelContentSetting", "sceneName": "Farm",
        "mainRoadIds": [1, 101, 2], "playerCarStartType": "Train", "npcCarStartType": "SportsCar",
        "referenceDistance": 12.5, "stupidNpcChangeCarDistance": 40})");
    SystemBase::Create<GameDataSystem>();
    auto* settings = SystemBase::Create<LevelContentSettingSystem>();
    engine::Task<void> load = settings->LoadCurrentLevelSettingAsync();
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    // Rethrows a load error, which completion alone would not reveal.
    load.GetResult();
    const LevelContentSetting* setting = settings->LevelContentSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->SceneName(), "Farm");
    EXPECT_EQ(setting->MainRoadIds(), (std::vector<std::int32_t>{1, 101, 2}));
    EXPECT_EQ(setting->PlayerCarStartType(), CarType::Train);
    EXPECT_EQ(setting->NpcCarStartType(), CarType::SportsCar);
    EXPECT_EQ(setting->ReferenceDistance(), 12.5f);
    EXPECT_EQ(setting->StupidNpcChangeCarDistacne(), 40.0f);
    EXPECT_EQ(setting->CanUpgradeCarIds(), (std::vector<std::int32_t>{1, 3}));

    const std::string path = "Assets/Game/Setting/LevelSettings/1.asset";
    // No step is taken before the next check, so the old asset has to be released inside this
    // call. Otherwise the second load could pick up the asset that is still in memory.
    engine::Task<void> again = settings->LoadCurrentLevelSettingAsync();
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(path), nullptr);  // given back before the new load
    ASSERT_TRUE(StepUntil([&] { return again.IsCompleted(); }));
    // A count of one shows that repeated loads do not pile up references; with a leftover one,
    // RemoveSelf could not free the asset.
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(path)->referenceCount(), 1);
    settings->RemoveSelf();
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(path), nullptr);
}

TEST_F(LevelSystemsTest, UnlockRulesReadTheSaveDataTheGameSettingAndTheLevelTable) {
    GameSetting gameSetting;
    gameSetting.maxLevel = 8;
    gameSetting.cycleStartLevel = 2;
    SettingUtility::SetGameSetting(&gameSetting);
    std::vector<table::LevelTable::Value> rows;
    for (int id = 1; id <= 8; ++id) {
        // Levels 4 and 6 unlock a car and the other rows carry an empty name, which means no
        // unlock.
        rows.push_back({.id = id, .unlockCarType = id == 4 ? "Tank" : id == 6 ? "MudCar" : ""});
    }
    // Encodes the rows and parses them back, so the rules read the table through its normal binary
    // form.
    table::LevelTable::Parse(table::LevelTable::Encode(rows));
    auto* data = SystemBase::Create<GameDataSystem>();
    for (int i = 0; i < 4; ++i) {
        data->IncreaseLevel();  // content level and reached level 5
    }
    CarType type = CarType::None;
    // Reached level 5 means that level 4, which unlocks the Tank, has just been passed. The type
    // comes back through the argument.
    EXPECT_TRUE(GameUtility::IsInNewCarUnlockLevel(type));
    EXPECT_EQ(type, CarType::Tank);
    EXPECT_EQ(GameUtility::GetFirstUnlockCar(), CarType::Tank);
    float progress = 0.0f;
    float lastProgress = 0.0f;
    // Progress runs from the last unlock level to the next, here 4 to 6. At reached level 5 that
    // is (5 - 4) / (6 - 4) = 0.5, and one level earlier it was 0.
    GameUtility::GetLevelPassUnlockCarProgress(type, progress, lastProgress);
    EXPECT_EQ(type, CarType::MudCar);
    EXPECT_FLOAT_EQ(progress, 0.5f);
    EXPECT_FLOAT_EQ(lastProgress, 0.0f);

    // Content levels go 6, 7, 8 and then back to cycleStartLevel 2, while the reached level keeps
    // rising to 9. The unlock rules follow the reached level, so the cars of levels 4 and 6 are
    // not offered again.
    for (int i = 0; i < 4; ++i) {
        data->IncreaseLevel();  // past MaxLevel: content level 2 again, reached level 9
    }
    EXPECT_EQ(data->Level(), 2);
    EXPECT_FALSE(GameUtility::IsInNewCarUnlockLevel(type));
    GameUtility::GetLevelPassUnlockCarProgress(type, progress, lastProgress);
    EXPECT_EQ(type, CarType::None);
    EXPECT_FLOAT_EQ(progress, (9.0f - 6.0f) / -6.0f);
}

class LevelSceneLoadTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WriteContent("Assets/Game/Scene/Farm.scene", R"({"objects": [{"name": "Ground"}]})");
        WriteContent("Assets/Game/Scene/Lake.scene", R"({"objects": [{"name": "Water"}]})");
        // The setting is handed over by address, so LoadLevel can choose the next scene by editing
        // sceneName.
        SystemBase::Create<LevelContentSettingSystem>()->SetLevelContentSetting(&setting);
        scenes = SystemBase::Create<LevelSceneLoadSystem>();
    }

    // Loads the scene of a level set in `sceneName`; false when it did not finish.
    bool LoadLevel(const std::string& sceneName) {
        setting.sceneName = sceneName;
        engine::Task<void> load = scenes->LoadSceneAsync();
        return StepUntil([&] { return load.IsCompleted(); });
    }
    // Returns 0 when no scene of that name is loaded. It is static so that lambdas without a
    // capture can call it.
    static int HandleOf(const std::string& name) {
        engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
        return scene ? scene->handle() : 0;
    }

    LevelContentSetting setting;
    LevelSceneLoadSystem* scenes = nullptr;
};

TEST_F(LevelSceneLoadTest, ConsecutiveLevelsWithTheSameSceneKeepItLoaded) {
    ASSERT_TRUE(LoadLevel("Farm"));
    EXPECT_EQ(scenes->LoadedSceneName(), "Farm");
    const int farm = HandleOf("Farm");
    ASSERT_NE(farm, 0);

    setting.sceneName = "Farm";
    // Calls the system directly instead of using LoadLevel, which would step the world and hide
    // whether the task was complete at once.
    engine::Task<void> same = scenes->LoadSceneAsync();
    EXPECT_TRUE(same.IsCompleted());  // nothing to do
    Step(5);
    EXPECT_EQ(HandleOf("Farm"), farm);  // neither unloaded nor loaded again

    ASSERT_TRUE(LoadLevel("Lake"));
    EXPECT_EQ(scenes->LoadedSceneName(), "Lake");
    EXPECT_NE(HandleOf("Lake"), 0);
    // The load of the new scene may complete before the old one is gone, so the unload gets extra
    // steps; the check after it decides the outcome.
    StepUntil([] { return HandleOf("Farm") == 0; });
    EXPECT_EQ(HandleOf("Farm"), 0);
}

TEST_F(LevelSceneLoadTest, ASceneThatFailsToLoadLeavesNoNameAndTheLoadWaiting) {
    ASSERT_TRUE(LoadLevel("Farm"));
    // False means that StepUntil gave up: the task neither completes nor faults, so code awaiting
    // it does not continue.
    EXPECT_FALSE(LoadLevel("Nowhere"));
    // The name of the earlier scene is cleared too, so Farm is no longer reported as loaded.
    EXPECT_EQ(scenes->LoadedSceneName(), "");
    EXPECT_GE(ErrorsMentioning("Nowhere"), 1);
}

TEST_F(LevelSceneLoadTest, RemovingTheSystemUnloadsItsScene) {
    ASSERT_TRUE(LoadLevel("Farm"));
    scenes->RemoveSelf();
    // The unload may take some steps after RemoveSelf, so the test waits for the scene to
    // disappear.
    EXPECT_TRUE(StepUntil([] { return HandleOf("Farm") == 0; }));
}

}  // namespace
}  // namespace game::testing
