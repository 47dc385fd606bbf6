// Whole races on the shipped content heard on the recording null device: every terrain's event
// sound plays where the race meets it, and every vehicle of the level has its own engine note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "framework/core/SoundComponent.h"
#include "game/GameSoundSetup.h"
#include "game/core/Framework.h"

namespace app::race {
namespace {

TEST(RaceSoundTest, EveryTerrainIsHeardWhereTheRaceMeetsIt) {
    struct Case {
        const char* what;
        int level;
        Autoplay autoplay;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"the hovercraft splashes into the water", 8, Autoplay::Perfect, {"Splash", "EngineHovercraft"}},
        {"the tank bursts the walls", 11, Autoplay::Perfect, {"WallBurst", "Bricks", "EngineTank"}},
        {"the harvester cuts the crops", 14, Autoplay::Perfect, {"Crops", "EngineHarvester"}},
        {"a wrong car grinds at the obstacles", 5, Autoplay::Wrong, {"StopGrind", "WrongBuzz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceOptions options;
        options.level = c.level;
        options.autoplay = c.autoplay;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load()) << race.Result().error;
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<framework::SoundComponent>();
        game::Framework::SetSoundComponent(sound);
        game::CreateSoundSystems();
        race.Start();
        const auto& device = dynamic_cast<const engine::NullAudioDevice&>(sound->Audio().Device());
        while (race.StepFrame()) {
        }
        EXPECT_EQ(race.Result().loggedErrors, 0) << race.Result().firstLoggedError;
        for (const std::string& clip : c.heard) {
            EXPECT_GT(device.PlayCount(clip), 0) << clip;
        }
    }
}

}  // namespace
}  // namespace app::race
