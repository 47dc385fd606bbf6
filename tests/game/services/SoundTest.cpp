// The game's sounds on the recording null device: change judgements, engines following speed,
// the mute flag and the advertising break, buttons and results.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/core/SoundComponent.h"
#include "game/core/Framework.h"
#include "game/data/save/GameDataSystem.h"
#include "game/race/GameSoundSetup.h"
#include "game/race/RaceSoundSystem.h"
#include "game/services/advertising/AdvertisementSystem.h"
#include "game/services/sound/EngineNote.h"
#include "game/services/sound/GameSoundSystem.h"
#include "game/services/sound/SoundUtility.h"
#include "game/ui/widgets/InputWidgets.h"
#include "tests/game/car/change/ChangeTestSupport.h"
#include "tests/game/data/GameRunFixture.h"
#include "tests/game/data/TempFolder.h"

namespace game {
namespace {

using testing::Roads;

// The reference cast throws std::bad_cast if the sound component runs on another kind of device,
// so a wrong setup fails at once.
engine::NullAudioDevice& NullDevice(const framework::SoundComponent& sound) {
    return dynamic_cast<engine::NullAudioDevice&>(sound.Audio().Device());
}

// The sound manager on an object of its own, handed to the game as the start scene does.
framework::SoundComponent* AddSoundManager() {
    auto* sound = engine::GameObject::Create("Sound")->AddComponent<framework::SoundComponent>();
    Framework::SetSoundComponent(sound);
    return sound;
}

// ---- In a race

class RaceSoundTest : public testing::ChangeFixture {
protected:
    void SetUp() override {
        ChangeFixture::SetUp();
        sound = AddSoundManager();
        CreateSoundSystems();
    }
    engine::NullAudioDevice& Device() const { return NullDevice(*sound); }
    // Asks for the player's current voice on each call, so it follows the player onto the new note
    // after a change of vehicle. The test asserts the result against null before reading the
    // pitch.
    const engine::VoiceSettings* PlayerNote() const {
        return sound->Audio().SettingsOf(RaceSoundSystem::Get()->PlayerEngineVoice());
    }

    framework::SoundComponent* sound = nullptr;
};

TEST_F(RaceSoundTest, APerfectChangePlaysTheChimeOnceAndAWrongOneTheBuzz) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Highway, Roads::Finish});
    StartRace();
    ASSERT_TRUE(DrivePlayerTo(2));
    Tap(CarType::Train);
    EXPECT_EQ(player->PerfectChangeCount(), 1);
    EXPECT_EQ(Device().PlayCount("PerfectChime"), 1);
    EXPECT_EQ(Device().PlayCount("WrongBuzz"), 0);
    EXPECT_EQ(Device().PlayCount("ChangeWhoosh"), 1);

    Step(30, kRaceFrame);
    Tap(CarType::SportsCar);  // the rails want the train
    EXPECT_EQ(Device().PlayCount("PerfectChime"), 1);
    EXPECT_EQ(Device().PlayCount("WrongBuzz"), 1);
    // The whoosh goes with the change, not its judgement: one perfect and one wrong change make 2,
    // while the chime stays at 1 and the buzz goes from 0 to 1.
    EXPECT_EQ(Device().PlayCount("ChangeWhoosh"), 2);
}

TEST_F(RaceSoundTest, ThePlayersEngineClimbsWithSpeedAndTakesTheNewVehiclesNoteAtAChange) {
    BuildLevel({Roads::Start, Roads::Highway, Roads::Rails, Roads::Highway, Roads::Finish});
    StartRace();
    Step(2, kRaceFrame);
    ASSERT_NE(PlayerNote(), nullptr);
    // This count includes the opponent. Once the player has changed, it must drop to 1.
    EXPECT_EQ(Device().PlayingVoices("EngineSportsCar").size(), 2u);  // each side's sports car
    float lastSpeed = player->CurrentActiveCar()->Speed();
    float lastPitch = PlayerNote()->pitch;
    // Each round is compared with the one before, so pitch has to rise in all three and not just
    // overall. Speed is asserted first, since a car that gained none would say nothing about the
    // pitch.
    for (int second = 0; second < 3; ++second) {
        Step(30, kRaceFrame);
        const float speed = player->CurrentActiveCar()->Speed();
        ASSERT_GT(speed, lastSpeed + 1.0f) << "the car pulls away from the start";
        EXPECT_GT(PlayerNote()->pitch, lastPitch);
        lastSpeed = speed;
        lastPitch = PlayerNote()->pitch;
    }
    // The opponent is heard from where it is.
    const engine::VoiceSettings* opponent = sound->Audio().SettingsOf(RaceSoundSystem::Get()->OpponentEngineVoice());
    ASSERT_NE(opponent, nullptr);
    EXPECT_TRUE(opponent->positional);
    EXPECT_FLOAT_EQ(opponent->position.z, npc->CurrentActiveCar()->Rigidbody()->position().z);

    Tap(CarType::Train);
    Step(20, kRaceFrame);  // past the crossfade
    EXPECT_EQ(Device().PlayingVoices("EngineTrain").size(), 1u);
    EXPECT_EQ(Device().PlayingVoices("EngineSportsCar").size(), 1u);  // the opponent's
}

// The rows fit one rule: pitch is 0.62 + 0.0195 x speed + 0.18 x load and gain is 0.45 + 0.25 x
// load, with load from 0 to 1. At 35 of 40 the shortfall is 5 / 40 = 0.125 and the load 0.5, so
// pitch is 0.62 + 0.6825 + 0.09 = 1.3925 and gain 0.45 + 0.125 = 0.575. The speed term stops
// growing at 60, which gives 0.62 + 1.17 = 1.79 for a speed of 90.
TEST(EngineNoteTest, PitchFollowsSpeedAndLoadLevel) {
    struct Case {
        const char* what;
        // In the rows below the state reads speed, target speed, then whether the car is held at a
        // stop.
        EngineState state;
        float pitch;
        float gain;
    };
    const Case cases[] = {
        {"standing, no target", {0.0f, 0.0f, false}, 0.62f, 0.45f},
        {"pulling away from the start", {0.0f, 40.0f, false}, 0.80f, 0.70f},
        {"cruising at the target", {40.0f, 40.0f, false}, 1.40f, 0.45f},
        {"an eighth below the target: half load", {35.0f, 40.0f, false}, 1.3925f, 0.575f},
        {"held at a stop volume: revving", {0.0f, 15.0f, true}, 0.80f, 0.70f},
        {"faster than any car: capped", {90.0f, 90.0f, false}, 1.79f, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EngineNote note = EngineNoteFor(c.state);
        EXPECT_NEAR(note.pitch, c.pitch, 1e-4f);
        EXPECT_NEAR(note.gain, c.gain, 1e-4f);
    }
}

// ---- Around the race: one run of the game with save data and the sound manager.

class GameSoundTest : public ::testing::Test {
protected:
    // The application is pointed at the temporary folder once, so a second StartRun in the same
    // test finds the save data of the first.
    void SetUp() override {
        engine::ResetGlobalState();
        testing::ConfigureApplication(folder.path(), true);
        StartRun();
    }
    void TearDown() override {
        run.reset();
        engine::ResetGlobalState();
    }
    void StartRun() {
        // The old run must be gone before the new one is built: make_unique alone would construct
        // the second while the first still lived. The sound pointer is replaced below, so nothing
        // may keep the old one across a restart.
        run.reset();
        run = std::make_unique<testing::GameRun>();
        SystemBase::Create<GameDataSystem>();
        sound = AddSoundManager();
        CreateSoundSystems();
        engine::MainLoop::Step(1);
    }
    engine::NullAudioDevice& Device() const { return NullDevice(*sound); }
    // Presses the key in one frame and releases it in the next. Ending with the key up lets a
    // second call count as a new press.
    static void PressM() {
        engine::Input::BeginFrame();
        engine::Input::InjectKey(engine::KeyCode::M, true);
        engine::MainLoop::Step(1);
        engine::Input::BeginFrame();
        engine::Input::InjectKey(engine::KeyCode::M, false);
        engine::MainLoop::Step(1);
    }

    testing::TempFolder folder;
    std::unique_ptr<testing::GameRun> run;
    framework::SoundComponent* sound = nullptr;
};

TEST_F(GameSoundTest, TheMKeyMutesEverythingAndTheFlagPersistsAcrossRuns) {
    // Something must be sounding before the mute, or a loudest gain of 0 would prove nothing.
    SoundUtility::Play(GameSound::PerfectChime);
    EXPECT_GT(Device().LoudestGain(), 0.0f);
    PressM();
    EXPECT_TRUE(GameDataSystem::Get()->IsMute());
    EXPECT_FLOAT_EQ(Device().LoudestGain(), 0.0f);
    EXPECT_FLOAT_EQ(Device().MasterGain(), 0.0f);

    run->Quit();  // the final write
    StartRun();
    EXPECT_TRUE(GameDataSystem::Get()->IsMute());
    SoundUtility::Play(GameSound::WinFanfare);
    // A muted game still starts its sounds and only their gain is 0, so the play is counted.
    EXPECT_EQ(Device().PlayCount("WinFanfare"), 1);
    EXPECT_FLOAT_EQ(Device().LoudestGain(), 0.0f) << "the new run starts muted";

    PressM();
    EXPECT_FALSE(GameDataSystem::Get()->IsMute());
    // No sound is started after the unmute, so the gain must come from the fanfare begun while
    // muted.
    EXPECT_GT(Device().LoudestGain(), 0.0f);
}

TEST_F(GameSoundTest, AnAdvertisementLowersTheMasterVolumeAndItsEndRestoresItUnlessMuted) {
    engine::ApplicationInfo info;
    info.persistentDataPath = folder.path().string();
    info.platform = engine::RuntimePlatform::IPhonePlayer;  // where the advertising system silences the game
    engine::Application::Configure(info);
    auto* ads = SystemBase::Create<AdvertisementSystem>();
    ads->OnStartPlayAdvertisement();
    engine::MainLoop::Step(1);
    EXPECT_FLOAT_EQ(Device().MasterGain(), 0.0f);
    ads->OnStopPlayAdvertisement();
    engine::MainLoop::Step(1);
    EXPECT_FLOAT_EQ(Device().MasterGain(), 1.0f);

    ads->OnStartPlayAdvertisement();
    // The mute arrives during the advertisement, so the end of the break must respect the flag
    // instead of putting back the volume of 1.
    SoundUtility::SetMute(true);
    ads->OnStopPlayAdvertisement();
    engine::MainLoop::Step(1);
    EXPECT_FLOAT_EQ(sound->Audio().MasterVolume(), 0.0f) << "muted: the volume stays down";
    SoundUtility::SetMute(false);  // and unmuting brings the sound back
    engine::MainLoop::Step(1);
    EXPECT_FLOAT_EQ(Device().MasterGain(), 1.0f);
}

TEST_F(GameSoundTest, AButtonClickPlaysItsSoundAndResultsTheirFanfareOrSting) {
    engine::GameObject* object = engine::GameObject::Create("Button");
    auto* button = object->AddComponent<engine::Button>();
    // The id is assigned after AddComponent returns, so the player has to use the value it finds
    // later, not the one it was created with.
    object->AddComponent<ClickAudioPlayer>()->soundId = static_cast<int>(GameSound::CoinClink);
    button->onClick().Invoke();
    EXPECT_EQ(Device().PlayCount("CoinClink"), 1);
    object->SetActive(false);
    // Invoking the event directly goes past the button's own input handling, so the silence must
    // come from the click player itself.
    button->onClick().Invoke();
    EXPECT_EQ(Device().PlayCount("CoinClink"), 1) << "a disabled player is silent";

    SoundUtility::PlayResultSound(true);
    SoundUtility::PlayResultSound(false);
    EXPECT_EQ(Device().PlayCount("WinFanfare"), 1);
    EXPECT_EQ(Device().PlayCount("LoseSting"), 1);
}

TEST_F(GameSoundTest, ASoundPlaysAgainOnlyAfterItsMinimumInterval) {
    // No frame passes between these five calls, so only the first falls outside the interval. The
    // ten frames stepped afterwards are enough to let the sound play again.
    for (int i = 0; i < 5; ++i) {
        SoundUtility::Play(GameSound::Crops);  // one step crushing a row of plants
    }
    EXPECT_EQ(Device().PlayCount("Crops"), 1);
    engine::MainLoop::Step(10);
    SoundUtility::Play(GameSound::Crops);
    EXPECT_EQ(Device().PlayCount("Crops"), 2);
}

}  // namespace
}  // namespace game
