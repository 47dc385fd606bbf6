/*
 * Keeps the race's looping sounds in step with the cars: an engine note for the player, one for
 * the opponent, and a grinding loop while the player's car is held. Each update reads the current
 * cars from the race context, turns their state into voice settings and applies them to the
 * running voices. A note is replaced, with a crossfade, when its side changes vehicle type.
 */
#include "game/race/RaceSoundSystem.h"

#include <string>

#include "engine/physics/Rigidbody.h"
#include "framework/core/SoundComponent.h"
#include "game/car/CarEntity.h"
#include "game/car/engine/CarEngine.h"
#include "game/car/engine/CarStopAtStopVolume.h"
#include "game/race/LevelCarSystem.h"
#include "game/services/sound/EngineNote.h"
#include "game/services/sound/GameSoundSystem.h"

namespace game {

namespace {

// The opponent's note at full level up to this distance (metres), then falling off.
constexpr float kOpponentReferenceDistance = 6.0f;
constexpr float kOpponentGain = 0.9f;

// Both components are optional: a missing one leaves its field at the default of EngineState. An
// engine without a target speed counts as 0.
EngineState StateOf(const CarEntity& car) {
    EngineState state;
    state.speed = car.Speed();
    if (const auto* engine = car.GetComponent<CarEngine>(CarEngine::UniqueId())) {
        state.targetSpeed = engine->TargetSpeed().value_or(0.0f);
    }
    if (const auto* stop = car.GetComponent<CarStopAtStopVolume>(CarStopAtStopVolume::UniqueId())) {
        state.held = stop->IsStopped();
    }
    return state;
}

engine::VoiceSettings NoteSettings(const CarEntity& car, bool positional) {
    const EngineNote note = EngineNoteFor(StateOf(car));
    engine::VoiceSettings settings;
    settings.loop = true;
    settings.pitch = note.pitch;
    settings.gain = note.gain;
    if (positional) {
        // Only the opponent's note is lowered and placed in the world: a note gain of 0.5 becomes
        // 0.45. The player's note carries no position, so distance does not affect it.
        settings.gain *= kOpponentGain;
        settings.positional = true;
        settings.referenceDistance = kOpponentReferenceDistance;
        if (const engine::Rigidbody* body = car.Rigidbody()) {
            settings.position = body->position();
            settings.velocity = body->velocity();
        }
    }
    return settings;
}

}  // namespace

void RaceSoundSystem::FadeOut(engine::AudioVoice& voice, engine::AudioEngine& audio) {
    if (voice) {
        audio.Fade(voice, 0.0f, CrossfadeSeconds, true);
        // The handle is dropped at once while the fade runs on in the audio engine. That frees the
        // slot for a new voice, and a second call finds nothing to fade.
        voice = {};
    }
}

void RaceSoundSystem::Follow(EngineVoice& side, const CarEntity* car, bool positional, engine::AudioEngine& audio) {
    const CarType type = car ? car->CarType() : CarType::None;
    // Restarts on a change of type, or when the audio engine no longer knows the voice. Two cars
    // of one type share the running note, which simply takes on the new car's state. A missing car
    // counts as type None, so its note fades out once and the side then stays silent.
    if (type != side.type || (side.voice && !audio.SettingsOf(side.voice))) {
        FadeOut(side.voice, audio);
        // Recorded whatever Play returns: if it gives no voice, the next attempt comes only with
        // another change of type.
        side.type = type;
        if (car) {
            side.voice = audio.Play(EngineClip(type), NoteSettings(*car, positional));
            // In from silence, as the old note goes.
            audio.Fade(side.voice, 0.0f, 0.0f, false);
            audio.Fade(side.voice, 1.0f, CrossfadeSeconds, false);
        }
        return;
    }
    if (car && side.voice) {
        audio.Set(side.voice, NoteSettings(*car, positional));
    }
}

void RaceSoundSystem::UpdateGrind(const CarEntity* playerCar, engine::AudioEngine& audio) {
    const auto* stop =
        playerCar ? playerCar->GetComponent<CarStopAtStopVolume>(CarStopAtStopVolume::UniqueId()) : nullptr;
    const bool held = stop && stop->IsStopped();
    // Acts only when the held state and the running voice disagree, so the loop starts once per
    // stop and not in every frame. No player car counts as not held.
    if (held && !grind) {
        engine::VoiceSettings settings;
        settings.loop = true;
        settings.gain = SoundInfo(GameSound::StopGrind).gain;
        grind = audio.Play(SoundInfo(GameSound::StopGrind).clip, settings);
    } else if (!held && grind) {
        FadeOut(grind, audio);
    }
}

void RaceSoundSystem::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    GameSoundSystem* sounds = GameSoundSystem::Get();
    framework::SoundComponent* manager = sounds ? sounds->Sound() : nullptr;
    if (!manager) {
        return;
    }
    engine::AudioEngine& audio = manager->Audio();
    const LevelCarSystem* cars = LevelCarSystem::Get();
    // The raw pointer is used within this update only; the level car system keeps the context
    // alive through its shared pointer.
    const RaceContext* race = cars && cars->Race() ? cars->Race().get() : nullptr;
    const CarEntity* playerCar = race ? race->playerCar : nullptr;
    Follow(player, playerCar, false, audio);
    Follow(opponent, race ? race->opponentCar : nullptr, true, audio);
    UpdateGrind(playerCar, audio);
}

void RaceSoundSystem::OnDisable() {
    SystemOf::OnDisable();
    GameSoundSystem* sounds = GameSoundSystem::Get();
    if (framework::SoundComponent* manager = sounds ? sounds->Sound() : nullptr) {
        FadeOut(player.voice, manager->Audio());
        FadeOut(opponent.voice, manager->Audio());
        FadeOut(grind, manager->Audio());
    }
    // Forgetting the types makes the next update that has a car start a fresh note. It is done
    // even without a sound manager, when the voices above could not be faded.
    player.type = opponent.type = CarType::None;
}

}  // namespace game
