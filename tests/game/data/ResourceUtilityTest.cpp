/*
 * Covers the path from an asset name to a usable object: plain loads by callback or task, the
 * settings, the binary tables and the content variants built on them. The fixture puts a resource
 * loader over the shipped content, and tests that need broken or special files switch to a content
 * folder of their own. Loads finish only as frames are stepped, so a test can stop or cancel one
 * before it arrives. Several tests also look in the asset database afterwards, to see that an
 * asset nobody received was unloaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/MainLoop.h"
#include "framework/resource/ResourceComponent.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/Exceptions.h"
#include "game/core/ResourceUtility.h"
#include "game/data/DataTypes.h"
#include "game/data/GameRunFixture.h"
#include "game/data/TempFolder.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/QualitySetting.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/CarTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/TableLoader.h"
#include "game/data/tables/UpgradePriceTable.h"
#include "game/data/variant/GameVariantSystem.h"

namespace game {
namespace {

using testing::WriteFileText;

// RACER_SOURCE_DIR is a macro that has to be supplied by the build; it lets the tests find the
// content whatever their working directory is.
const std::filesystem::path kShippedContent = std::filesystem::path(RACER_SOURCE_DIR) / "content";

// A run with the resource loader over a content folder (the shipped one unless told otherwise).
class ResourceUtilityTest : public ::testing::Test {
protected:
    // The reset comes first so that nothing from an earlier test is left under the new setup. The
    // resource loader is added after the run, which creates the kernel and the bus, and is then
    // registered with Framework. The sink keeps lines of every log type.
    void SetUp() override {
        engine::ResetGlobalState();
        engine::Debug::SetSink([this](engine::LogType, std::string_view line) { logs.emplace_back(line); });
        RegisterDataTypes();
        testing::ConfigureApplication(folder / "data", true);
        run = std::make_unique<testing::GameRun>();
        auto* loader = engine::GameObject::Create("ResourceComponent")->AddComponent<framework::ResourceComponent>();
        Framework::SetResourceComponent(loader);
        engine::AssetDatabase::SetContentRoot(kShippedContent);
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed. It
    // goes last, after the run has ended.
    void TearDown() override {
        run.reset();
        engine::ResetGlobalState();
        engine::Debug::SetSink({});
    }

    // Content of this test only, under its folder.
    void UseOwnContent() { engine::AssetDatabase::SetContentRoot(folder / "content"); }
    // Takes the full asset path, starting with "Assets/", and creates the folders on the way. The
    // file is seen only after UseOwnContent has moved the content root.
    void Write(const std::string& assetPath, const std::string& text) {
        const std::filesystem::path file = folder / "content" / assetPath;
        std::filesystem::create_directories(file.parent_path());
        WriteFileText(file, text);
    }
    // Steps frames until the task is done, at most maxFrames of them; a task that is already
    // complete costs no frame. A faulted task throws from GetResult, so tests that expect a
    // failure step the frames themselves.
    template <class T>
    T Await(const engine::Task<T>& task, int maxFrames = 10) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            engine::MainLoop::Step(1);
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    testing::TempFolder folder;
    std::unique_ptr<testing::GameRun> run;
    std::vector<std::string> logs;
};

constexpr const char* kGameSettingPath = "Assets/Game/Setting/GameSetting.asset";

TEST_F(ResourceUtilityTest, CallbackLoadsTakeGrowingIdsAndDeliverOnALaterFrame) {
    // An empty callback is refused with -1, since nobody would receive the asset.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<GameSetting>(kGameSettingPath, {}), -1);
    const GameSetting* delivered = nullptr;
    const int first = ResourceUtility::LoadAssetWithAbsolutePath<GameSetting>(
        kGameSettingPath, [&](GameSetting* setting) { delivered = setting; });
    // A callback that does nothing is still a callback, so this load is accepted and takes the
    // next id.
    const int second = ResourceUtility::LoadAssetWithRelativePath<engine::TextAsset>("Table/Car.bytes", [](auto*) {});
    EXPECT_EQ(first, 0);  // the refused load took no id
    EXPECT_EQ(second, 1);
    EXPECT_EQ(delivered, nullptr);
    engine::MainLoop::Step(2);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->MaxLevel(), 30);
    // Once delivered, the id is no longer wanted.
    EXPECT_FALSE(ResourceUtility::IsResourceWanted(first));
}

TEST_F(ResourceUtilityTest, StoppedLoadIsUnloadedOnArrivalWithoutCallingBack) {
    bool called = false;
    const int id =
        ResourceUtility::LoadAssetWithAbsolutePath<GameSetting>(kGameSettingPath, [&](GameSetting*) { called = true; });
    // Stopped before any frame has run, so the asset arrives with nobody waiting for it.
    ResourceUtility::TryStopLoadingResource(id);
    engine::MainLoop::Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kGameSettingPath), nullptr);
}

TEST_F(ResourceUtilityTest, AssetOfAnotherTypeArrivesAsNullAndIsUnloaded) {
    int calls = 0;
    const RoadSetting* delivered = nullptr;
    // The file holds a GameSetting but a RoadSetting is asked for. The caller is still told, once
    // and with null, so unlike a failed load this one does not stay pending.
    ResourceUtility::LoadAssetWithAbsolutePath<RoadSetting>(kGameSettingPath, [&](RoadSetting* setting) {
        ++calls;
        delivered = setting;
    });
    engine::MainLoop::Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, nullptr);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kGameSettingPath), nullptr);
}

TEST_F(ResourceUtilityTest, FailedLoadNeverCallsBackAndItsTaskWaits) {
    bool called = false;
    const int id = ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/Missing.asset",
                                                                           [&](GameSetting*) { called = true; });
    const engine::Task<GameSetting*> waiting =
        ResourceUtility::LoadAssetAsync<GameSetting>("Setting/Missing.asset", true);
    engine::MainLoop::Step(10);
    EXPECT_FALSE(called);
    // The failure does not clear the id, so a caller cannot take "still wanted" to mean that the
    // asset is on its way.
    EXPECT_TRUE(ResourceUtility::IsResourceWanted(id));
    EXPECT_FALSE(waiting.IsCompleted());
    ASSERT_FALSE(logs.empty());
    // The log gives the full path, although the load was asked for with a relative one.
    EXPECT_NE(logs.back().find("Assets/Game/Setting/Missing.asset"), std::string::npos);
}

TEST_F(ResourceUtilityTest, CancelledAsyncLoadUnloadsTheArrivalAndResolvesToNull) {
    engine::CancellationTokenSource source;
    const auto task = ResourceUtility::LoadAssetAsync<GameSetting>("Setting/GameSetting.asset", source.Token());
    // Cancelled before the first frame. The task still completes, with null, so whoever awaits it
    // is not left hanging.
    source.Cancel();
    EXPECT_EQ(Await(task), nullptr);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kGameSettingPath), nullptr);

    // A default token is never cancelled, so here the same load goes through. The asset then
    // belongs to the caller until it is unloaded by hand.
    const auto kept =
        ResourceUtility::LoadAssetAsync<GameSetting>("Setting/GameSetting.asset", engine::CancellationToken());
    GameSetting* setting = Await(kept);
    ASSERT_NE(setting, nullptr);
    ResourceUtility::UnLoadAsset(setting);
    EXPECT_EQ(engine::AssetDatabase::FindLoaded(kGameSettingPath), nullptr);
}

TEST_F(ResourceUtilityTest, ShippedSettingsLoadWithTheirDesignedValues) {
    Await(SettingUtility::LoadSettingsAsync());
    const GameSetting* game = SettingUtility::GameSetting();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->MaxLevel(), 30);
    EXPECT_GT(game->CycleStartLevel(), 1);
    EXPECT_LT(game->CycleStartLevel(), game->MaxLevel());
    EXPECT_EQ(game->SuccessGainCoin(), 100);
    EXPECT_FLOAT_EQ(game->PerfectChangeCarTime(), 1.0f);
    EXPECT_FLOAT_EQ(game->PerfectChangeCarMaxSpeedUpRate(), 0.03f);
    EXPECT_GT(game->CarFinishStopTime(), 0.0f);
    const auto& guide = game->GuideProperty();
    EXPECT_TRUE(guide.ShouldOpenGuideSystem());
    // Each guide showing on the first level needs its own text, so the two counts in the shipped
    // file must agree.
    EXPECT_EQ(guide.FirstLevelGuideTexts().size(), std::size_t(guide.FirstLevelGuideTimes()));
    // Collected in a set, so the order of the entries in the file does not matter.
    std::set<CarType> guided;
    for (const auto& detail : guide.UnlockTypeDetails()) {
        EXPECT_FALSE(detail.GuideText().empty());
        EXPECT_GT(detail.GuideTimes(), 0);
        guided.insert(detail.GuideCarType());
    }
    EXPECT_EQ(guided, (std::set<CarType>{CarType::SnowBike, CarType::BigFeetCar, CarType::Hovercraft, CarType::Tank,
                                         CarType::Harvester, CarType::MudCar}));
    EXPECT_EQ(game->IndicatorProperty().CarIndicator(), "CarIndicator");

    ASSERT_NE(SettingUtility::QualitySetting(), nullptr);
    // The shipped file must match the defaults built into the class, so a change to one has to be
    // made in the other.
    EXPECT_EQ(SettingUtility::QualitySetting()->Configs(), QualitySetting().Configs());
    ASSERT_NE(SettingUtility::ReportSetting(), nullptr);
    EXPECT_FALSE(SettingUtility::ReportSetting()->AndroidDevKey().empty());
    ASSERT_NE(SettingUtility::AdvertisementSetting(), nullptr);
    EXPECT_EQ(SettingUtility::AdvertisementSetting()->InterstitialKey(), "android-interstitial");
    ASSERT_NE(SettingUtility::RoadSetting(), nullptr);
    EXPECT_FLOAT_EQ(SettingUtility::RoadSetting()->RoadWidth(), 20.0f);
}

TEST_F(ResourceUtilityTest, SettingOfTheWrongTypeLeavesItsSlotNull) {
    UseOwnContent();
    // The file sits at the GameSetting path but declares another type. It must neither fill the
    // GameSetting slot nor keep the other four settings from loading.
    Write("Assets/Game/Setting/GameSetting.asset", R"({"type": "RoadSetting", "roadWidth": 7})");
    Write("Assets/Game/Setting/QualitySetting.asset", R"({"type": "QualitySetting"})");
    Write("Assets/Game/Setting/ReportSetting.asset", R"({"type": "ReportSetting"})");
    Write("Assets/Game/Setting/AdvertisementSetting.asset", R"({"type": "AdvertisementSetting"})");
    Write("Assets/Game/Setting/RoadSetting.asset", R"({"type": "RoadSetting"})");
    Await(SettingUtility::LoadSettingsAsync());
    EXPECT_EQ(SettingUtility::GameSetting(), nullptr);
    ASSERT_NE(SettingUtility::QualitySetting(), nullptr);
    // The file gives only its type, so this value and the lane count below come from the defaults
    // in code.
    EXPECT_FLOAT_EQ(SettingUtility::QualitySetting()->QualityDegradeCheckTimeThreshold(), 8.0f);
    ASSERT_NE(SettingUtility::RoadSetting(), nullptr);
    EXPECT_EQ(SettingUtility::RoadSetting()->RoadLaneCount(), 5);
}

TEST_F(ResourceUtilityTest, ShippedTablesLoadAtStartUp) {
    Await(table::LoadTablesAsync());
    // At least as many levels as the shipped MaxLevel of 30, so that each level a player can reach
    // has a row.
    EXPECT_GE(table::LevelTable::GetMaxId(), 30);
    EXPECT_EQ(table::CarTable::CarTypeToValueMap().size(), 8u);
    EXPECT_EQ(table::UpgradePriceTable::GetMaxId(), 20);
    EXPECT_EQ(engine::AssetDatabase::loadedCount(), 0);  // each table's asset is given back
}

TEST_F(ResourceUtilityTest, TruncatedTableFailsStartUpNamingTableAndOffset) {
    UseOwnContent();
    std::filesystem::create_directories(folder / "content/Assets/Game/Table");
    // These two tables are copied whole, so the shortened Car table is the one that can fail.
    for (const char* name : {"Level", "UpgradePrice"}) {
        std::filesystem::copy_file(kShippedContent / "Assets/Game/Table" / (std::string(name) + ".bytes"),
                                   folder / "content/Assets/Game/Table" / (std::string(name) + ".bytes"));
    }
    std::vector<std::uint8_t> car = testing::ReadFileBytes(kShippedContent / "Assets/Game/Table/Car.bytes");
    // Dropping the last five bytes makes the data end before the reader expects it to.
    car.resize(car.size() - 5);
    testing::WriteFileBytes(folder / "content/Assets/Game/Table/Car.bytes", car);

    const engine::Task<void> load = table::LoadTablesAsync();
    // Stepped by hand and not with Await, because the exception has to be caught and inspected
    // here.
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
        engine::MainLoop::Step(1);
    }
    // Stops the test unless the load faulted; otherwise GetResult would not throw and the checks
    // in the handler would be skipped unnoticed.
    ASSERT_TRUE(load.IsFaulted());
    try {
        load.GetResult();
    } catch (const table::TableFormatException& error) {
        EXPECT_EQ(error.TableName(), "Car");
        EXPECT_NE(std::string(error.what()).find("Car table: truncated"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("at offset " + std::to_string(error.Offset())), std::string::npos);
    }
    // The raw assets are given back on the failing path as well.
    EXPECT_EQ(engine::AssetDatabase::loadedCount(), 0);
}

TEST_F(ResourceUtilityTest, PathsResolveUnderTheGameFolderWithoutAVariant) {
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("Level1"), "Assets/Game/Scene/Level1.scene");
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Car/PlayerTank"), "Assets/Game/Entity/Car/PlayerTank.prefab");
    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("HomeForm"), "Assets/Game/UI/Form/HomeForm.prefab");
    EXPECT_EQ(AssetPathUtility::GetSpritePath("car/Tank"), "Assets/Game/UI/Sprites/car/Tank.png");
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Table/Level.bytes"), "Assets/Game/Table/Level.bytes");
    // No variant system was created in this run, and asking for the logic then answers with the
    // default.
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
}

TEST_F(ResourceUtilityTest, ShippedVariantSettingKeepsEveryPlayerOnTheDefaultContent) {
    // Created first because the check without arguments works on the assignment held by the game
    // data.
    SystemBase::Create<GameDataSystem>();
    GameVariantSetting* setting =
        Await(ResourceUtility::LoadAssetAsync<GameVariantSetting>(GameVariantSetting::AssetPath, false));
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->VariantConfigs().empty());
    EXPECT_EQ(setting->CheckIsUseVariant(), nullptr);
    EXPECT_EQ(GameDataSystem::Get()->VariantName(), "Default");
    EXPECT_EQ(GameDataSystem::Get()->VariantVersion(), 0);  // untouched without variants
}

TEST_F(ResourceUtilityTest, VariantReplacesOnlyTheAssetsItLists) {
    UseOwnContent();
    // The list names paths relative to the game folder. Only the two listed here are redirected to
    // the Blue folder.
    Write("Assets/Game/Variants/Blue/VariantAssetData.asset",
          R"({"type": "VariantAssetData", "rootFolderName": "Blue",
              "variantAssetPaths": ["UI/Form/HomeForm.prefab", "Setting/RoadSetting.asset"]})");
    Write("Assets/Game/Variants/Blue/Setting/RoadSetting.asset", R"({"type": "RoadSetting", "roadWidth": 30})");
    VariantConfig blue;
    blue.name = "Blue";
    blue.folder = "Blue";
    auto* system = SystemBase::Create<GameVariantSystem>(blue);
    // The list must be in memory before paths are resolved, since it decides which of them are
    // redirected.
    Await(system->LoadVariantAssetDataAsync());

    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("HomeForm"), "Assets/Game/Variants/Blue/UI/Form/HomeForm.prefab");
    // BattleForm is not in the list, so it keeps its common path.
    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("BattleForm"), "Assets/Game/UI/Form/BattleForm.prefab");
    RoadSetting* road = Await(ResourceUtility::LoadAssetAsync<RoadSetting>("Setting/RoadSetting.asset", true));
    ASSERT_NE(road, nullptr);
    // This content folder has no common RoadSetting, so a width of 30 can only come from the
    // variant's file.
    EXPECT_FLOAT_EQ(road->RoadWidth(), 30.0f);
}

TEST_F(ResourceUtilityTest, VariantWithoutItsAssetListFailsStartUp) {
    UseOwnContent();
    VariantConfig gone;
    // Nothing is written to this folder, so the variant's asset list cannot be found.
    gone.folder = "Gone";
    auto* system = SystemBase::Create<GameVariantSystem>(gone);
    const engine::Task<void> load = system->LoadVariantAssetDataAsync();
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
        engine::MainLoop::Step(1);
    }
    ASSERT_TRUE(load.IsFaulted());
    try {
        load.GetResult();
    } catch (const GameLogicException& error) {
        // The whole message is compared, including the full path built from the variant's folder,
        // so a change to the wording or to the path layout shows up here.
        EXPECT_STREQ(error.what(), "无法载入Assets/Game/Variants/Gone/VariantAssetData.asset");
    }
}

}  // namespace
}  // namespace game
