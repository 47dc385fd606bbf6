#pragma once

#include "engine/audio/AudioEngine.h"
#include "game/core/CarType.h"
#include "game/core/SystemBase.h"

namespace game {

class CarEntity;

// The race's running sounds, from the level's cars each frame: each side's engine note (the
// vehicle's own loop, following its speed and load; the player's heard up front, the opponent's
// from where it is, so it passes by with its Doppler shift), and the grind while the player's car
// is held at a stop volume. A change crossfades the note to the new vehicle's. Without a level the
// voices fade out. Lives as long as the game's sound.
class RaceSoundSystem final : public SystemOf<RaceSoundSystem> {
public:
    // Seconds a note takes to give way to the next vehicle's, or to fade when the level goes.
    static constexpr float CrossfadeSeconds = 0.15f;

    engine::AudioVoice PlayerEngineVoice() const { return player.voice; }
    engine::AudioVoice OpponentEngineVoice() const { return opponent.voice; }
    engine::AudioVoice GrindVoice() const { return grind; }

protected:
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnDisable() override;

private:
    struct EngineVoice {
        CarType type = CarType::None;
        engine::AudioVoice voice;
    };
    // Keeps `side` on `car`'s note; no car fades it out.
    static void Follow(EngineVoice& side, const CarEntity* car, bool positional, engine::AudioEngine& audio);
    static void FadeOut(engine::AudioVoice& voice, engine::AudioEngine& audio);
    void UpdateGrind(const CarEntity* playerCar, engine::AudioEngine& audio);

    EngineVoice player;
    EngineVoice opponent;
    engine::AudioVoice grind;
};

}  // namespace game
