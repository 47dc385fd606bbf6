// Whole races through the game's flow, heard on the recording null device of a headless run: every
// terrain's event sound plays where the race meets it, each vehicle has its own engine note, and
// the result screens and their buttons sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/audio/NullAudioDevice.h"
#include "framework/core/SoundComponent.h"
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
        {"the harvester cuts the crops, the win pays in clinking coins",
         14,
         Autoplay::Perfect,
         {"Crops", "EngineHarvester", "PerfectChime", "WinFanfare", "CoinClink", "Click"}},
        {"a wrong car grinds at the obstacles and loses", 5, Autoplay::Wrong, {"StopGrind", "WrongBuzz", "LoseSting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceOptions options;
        options.level = c.level;
        options.autoplay = c.autoplay;
        HeadlessRace race(options);
        ASSERT_TRUE(race.Load()) << race.Result().error;
        const framework::SoundComponent* sound = game::Framework::SoundComponent();
        ASSERT_NE(sound, nullptr) << "the start scene has the sound manager";
        const auto& device = dynamic_cast<const engine::NullAudioDevice&>(sound->Audio().Device());
        while (race.StepFrame()) {
        }
        race.Evaluate();
        EXPECT_EQ(race.Result().loggedErrors, 0) << race.Result().firstLoggedError;
        for (const std::string& clip : c.heard) {
            EXPECT_GT(device.PlayCount(clip), 0) << clip;
        }
    }
}

}  // namespace
}  // namespace app::race
