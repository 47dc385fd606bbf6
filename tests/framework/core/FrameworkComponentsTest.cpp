/*
 * Checks that manager components register themselves by kind in a static lookup when added to an
 * object, and leave it when destroyed. Find returns null for a kind that isn't present. The lookup
 * and the application settings outlast a single test, hence the reset on both sides.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GlobalState.h"
#include "engine/scene/GameObject.h"
#include "framework/core/BaseComponent.h"
#include "framework/core/FrameworkComponents.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/core/SoundComponent.h"
#include "support/ExpectError.h"

namespace framework {
namespace {

class FrameworkComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }
};

TEST_F(FrameworkComponentsTest, ManagersAreFoundByKindWhileTheyLive) {
    auto* object = engine::GameObject::Create("managers");
    auto* base = object->AddComponent<BaseComponent>();
    auto* sound = object->AddComponent<SoundComponent>();
    EXPECT_EQ(FrameworkComponents::Find<BaseComponent>(FrameworkComponentKind::Base), base);
    EXPECT_EQ(FrameworkComponents::Find<SoundComponent>(FrameworkComponentKind::Sound), sound);
    // No resource manager was added, and asking for one is no error.
    EXPECT_EQ(FrameworkComponents::Find(FrameworkComponentKind::Resource), nullptr);
    // The kind must be unique even on the same object. The message names it, so the text is
    // compared as well as the type.
    test::ExpectThrowWithMessage<GameFrameworkException>([&] { object->AddComponent<BaseComponent>(); },
                                                         "Game framework component 'Base' already exists.");
    engine::DestroyImmediate(object);
    // The refused duplicate must not linger in the lookup either.
    EXPECT_EQ(FrameworkComponents::Find(FrameworkComponentKind::Base), nullptr);
}

TEST_F(FrameworkComponentsTest, EditorResourceModeStartsAsTheDevelopmentMode) {
    engine::ApplicationInfo info;
    info.isEditor = true;
    // Configured before the component exists, because the mode is taken as its starting value.
    engine::Application::Configure(info);
    EXPECT_TRUE(engine::GameObject::Create("a")->AddComponent<BaseComponent>()->EditorResourceMode());
}

}  // namespace
}  // namespace framework
