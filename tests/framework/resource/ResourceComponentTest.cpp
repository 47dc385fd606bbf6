/*
 * Tests ResourceComponent against small asset files written into the fixture's temporary content
 * root. Requests return at once and their callbacks run in a later MainLoop::Step, so each test
 * asks, steps frames and then looks at what its lambdas recorded. Those lambdas capture locals by
 * reference, which therefore have to outlive the stepping. Failures are checked twice, through the
 * failure callback and through the errors the fixture collected.
 */
#include <gtest/gtest.h>

#include "../../engine/assets/ContentFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/resource/ResourceComponent.h"

namespace framework {
namespace {

struct ResourceTestSetting {
    int coins = 0;
};

// Serves as user data; only its address is compared.
struct Record {
    int tag = 0;
};

class ResourceComponentTest : public engine::testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The name given here is what the "type" entry of the JSON files refers to, and the field
        // name is the JSON key.
        engine::TypeRegistry::Register<ResourceTestSetting>("ResourceTestSetting")
            .Field("coins", &ResourceTestSetting::coins);
        Write("Assets/Game/Setting/GameSetting.asset", R"({"type": "ResourceTestSetting", "coins": 30})");
        // The missing value after "coins" makes this invalid JSON, so the file exists but cannot
        // be read.
        Write("Assets/Game/Setting/Broken.asset", R"({"type": "ResourceTestSetting", "coins": })");
        resources = engine::GameObject::Create("Framework")->AddComponent<ResourceComponent>();
    }

    ResourceComponent* resources = nullptr;
};

TEST_F(ResourceComponentTest, RegistersAsTheResourceManager) {
    EXPECT_EQ(FrameworkComponents::Find<ResourceComponent>(FrameworkComponentKind::Resource), resources);
}

TEST_F(ResourceComponentTest, LoadDeliversTheAssetOnALaterFrameWithTheUserData) {
    Record record{7};
    engine::Asset* delivered = nullptr;
    const Record* seen = nullptr;
    resources->LoadAsset("Assets/Game/Setting/GameSetting.asset", &typeid(ResourceTestSetting),
                         {[&](const std::string& name, engine::Asset* asset, float duration, const std::any& userData) {
                              EXPECT_EQ(name, "Assets/Game/Setting/GameSetting.asset");
                              EXPECT_GE(duration, 0.0f);
                              delivered = asset;
                              // any_cast needs the exact stored type, Record*. Its pointer form
                              // returns null on a mismatch, so the dereference relies on the user
                              // data arriving unchanged.
                              seen = *std::any_cast<Record*>(&userData);
                          },
                          {}},
                         &record);
    // Still pending: the callback must not run inside LoadAsset, even for a small local file.
    EXPECT_EQ(resources->LoadingAssetCount(), 1);
    EXPECT_EQ(delivered, nullptr);
    engine::MainLoop::Step(1);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(seen, &record);
    EXPECT_EQ(resources->LoadingAssetCount(), 0);
    EXPECT_EQ(engine::AssetAs<ResourceTestSetting>(delivered)->coins, 30);

    resources->UnloadAsset(delivered);
    // The component held the only reference, so unloading removes the asset from the database's
    // cache.
    EXPECT_EQ(engine::AssetDatabase::FindLoaded("Assets/Game/Setting/GameSetting.asset"), nullptr);
}

TEST_F(ResourceComponentTest, FailedLoadsNeverCallSuccess) {
    // The reason is a fragment expected in the message. It tells apart the two NotExist cases, a
    // file that is absent and a path that climbs out of the content root.
    const struct {
        const char* path;
        LoadResourceStatus status;
        const char* reason;
    } cases[] = {
        {"Assets/Game/Setting/Missing.asset", LoadResourceStatus::NotExist, "file not found"},
        {"Assets/Game/Setting/Broken.asset", LoadResourceStatus::AssetError, "malformed JSON"},
        {"../outside.asset", LoadResourceStatus::NotExist, "leaves the content root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bool succeeded = false;
        std::vector<LoadResourceStatus> failures;
        // The generic lambda takes whatever arguments the success callback gets, as only the fact
        // of a call matters.
        resources->LoadAsset(c.path, {[&](auto&&...) { succeeded = true; },
                                      [&](const std::string& name, LoadResourceStatus status,
                                          const std::string& message, const std::any&) {
                                          EXPECT_EQ(name, c.path);
                                          EXPECT_NE(message.find(c.reason), std::string::npos) << message;
                                          failures.push_back(status);
                                      }});
        engine::MainLoop::Step(2);
        EXPECT_FALSE(succeeded);
        // Comparing the whole vector also proves that the failure was delivered exactly once over
        // the two frames.
        EXPECT_EQ(failures, std::vector<LoadResourceStatus>{c.status});
        EXPECT_EQ(ErrorsMentioning(c.path), 1);
    }
}

TEST_F(ResourceComponentTest, HasAssetAnswersForFilesInsideTheContentOnly) {
    EXPECT_TRUE(resources->HasAsset("Assets/Game/Setting/GameSetting.asset"));
    EXPECT_FALSE(resources->HasAsset("Assets/Game/Setting/Missing.asset"));
    // Apart from the leading "..", this is the path of a file that exists, so the refusal comes
    // from leaving the root.
    EXPECT_FALSE(resources->HasAsset("../Assets/Game/Setting/GameSetting.asset"));
}

TEST_F(ResourceComponentTest, InitialisationCompletesOnALaterFrame) {
    int completed = 0;
    resources->InitResources([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(resources->IsInitialized());
    engine::MainLoop::Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(resources->IsInitialized());
    // Further frames must not run the completion callback again.
    engine::MainLoop::Step(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(ResourceComponentTest, InitialisationWithoutContentNeverCompletes) {
    // This folder is never created, so there is no content to initialise from.
    engine::AssetDatabase::SetContentRoot(root_ / "nowhere");
    bool completed = false;
    resources->InitResources([&] { completed = true; });
    engine::MainLoop::Step(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(ErrorsMentioning("nowhere"), 1);
}

TEST_F(ResourceComponentTest, ALoaderDestroyedBeforeTheLoadEndsCallsNothing) {
    bool called = false;
    resources->LoadAsset("Assets/Game/Setting/GameSetting.asset", {[&](auto&&...) { called = true; }, {}});
    // Two requests of different kinds are now pending, and both would set the flag if they
    // outlived their component.
    resources->InitResources([&] { called = true; });
    engine::DestroyImmediate(resources->gameObject());
    engine::MainLoop::Step(2);
    EXPECT_FALSE(called);
    // The abandoned load must not leave its asset behind in the cache either.
    EXPECT_EQ(engine::AssetDatabase::loadedCount(), 0);
}

}  // namespace
}  // namespace framework
