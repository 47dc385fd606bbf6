// The forms' sounds on the recording null device.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "framework/core/SoundComponent.h"
#include "game/core/Framework.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/GameSoundSetup.h"
#include "game/ui/UISystem.h"
#include "game/ui/forms/CommonForm.h"
#include "game/ui/forms/LoseForm.h"
#include "game/ui/forms/WinForm.h"

namespace test {
namespace {

class UiSoundTest : public UiFixture {
protected:
    void SetUp() override {
        // Has to run before the copy: writing the templates creates Assets/Game, and the copy
        // makes only the last directory of its target path.
        UiFixture::SetUp();
        // The shipped sounds into the test's own content.
        std::filesystem::copy(engine::AssetDatabase::DefaultContentRoot() / "Assets/Game/Sound",
                              contentRoot / "Assets/Game/Sound");
        sound = engine::GameObject::Create("Sound")->AddComponent<framework::SoundComponent>();
        game::Framework::SetSoundComponent(sound);
        game::CreateSoundSystems();
    }
    // Casting to a reference throws if the device is not the recording one, where a pointer cast
    // would give null.
    engine::NullAudioDevice& Device() const { return dynamic_cast<engine::NullAudioDevice&>(sound->Audio().Device()); }

    framework::SoundComponent* sound = nullptr;
};

TEST_F(UiSoundTest, EachCoinOfABurstClinksAsItLands) {
    OpenAndWait(game::CommonForm::UniqueId());
    auto* form = ui->GetForm<game::CommonForm>(game::CommonForm::UniqueId());
    bool done = false;
    // The first argument is the amount gained, not the number of coins that fly: 100 here sends
    // out ten.
    form->BurstCoinAndDiamondAnimation(100, 0, engine::Vector3::zero(), [&] { done = true; });
    Step(20);
    // A count of zero in mid-flight shows that the clinks counted later come from landings and not
    // from the start of the burst.
    EXPECT_EQ(Device().PlayCount("CoinClink"), 0) << "none has landed yet";
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // Ten coins, a few of which may land too close together to be told apart.
    EXPECT_GE(Device().PlayCount("CoinClink"), 6);
    // The upper limit catches a coin that clinks more than once.
    EXPECT_LE(Device().PlayCount("CoinClink"), 10);
}

TEST_F(UiSoundTest, TheWinScreenOpensWithTheFanfareAndTheLossScreenWithTheSting) {
    // Bare forms: the sound does not wait for any part of them.
    WriteContent("Assets/Game/UI/Form/WinForm.prefab",
                 R"({"name": "WinForm", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                     {"type": "WinForm"}]})");
    WriteContent("Assets/Game/UI/Form/LoseForm.prefab",
                 R"({"name": "LoseForm", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                     {"type": "LoseForm"}]})");
    game::GameSetting setting;
    // Only the address of the local setting is handed over, so it is cleared again at the end of
    // the test, before the object goes away.
    game::SettingUtility::SetGameSetting(&setting);
    OpenAndWait(game::LoseForm::UniqueId());
    // Play counts add up over the test. The loss screen goes first, so the fanfare must still be
    // at zero here.
    EXPECT_EQ(Device().PlayCount("LoseSting"), 1);
    EXPECT_EQ(Device().PlayCount("WinFanfare"), 0);
    // Opened directly because this form takes an open parameter, which OpenAndWait has no way to
    // pass.
    ui->OpenForm(game::WinForm::UniqueId(), nullptr, game::WinForm::OpenParameter{});
    ASSERT_TRUE(StepUntil([&] { return ui->IsFormOpened(game::WinForm::UniqueId()); }));
    EXPECT_EQ(Device().PlayCount("WinFanfare"), 1);
    game::SettingUtility::SetGameSetting(nullptr);
}

}  // namespace
}  // namespace test
