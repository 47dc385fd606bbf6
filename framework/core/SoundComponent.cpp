/*
 * Keeps one audio engine on a replaceable output device, plus a store of loaded clips by name that
 * outlives each device. Opening an output picks a device and hands it to UseDevice, which rebuilds
 * the engine and refills it from the store. Loading feeds both engine and store, so sounds may be
 * loaded before or after the output is opened.
 */
#include "framework/core/SoundComponent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AudioListener.h"
#include "engine/core/Time.h"
#include "framework/core/ExecutionOrder.h"
#include "framework/logging/Logger.h"

namespace framework {

// The engine exists from construction on, so the other methods use it without a null check.
SoundComponent::SoundComponent()
    : registration(FrameworkComponentKind::Sound, static_cast<void*>(this)),
      audio(std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioDevice>())) {}

SoundComponent::~SoundComponent() = default;

int SoundComponent::ExecutionOrder() const {
    return framework::ExecutionOrder::Default;
}

bool SoundComponent::OpenOutput(SoundOutput output) {
    if (output == SoundOutput::Null) {
        UseDevice(std::make_unique<engine::NullAudioDevice>());
        return true;
    }
    std::string error;
    std::unique_ptr<engine::OpenAlAudioDevice> device = engine::OpenAlAudioDevice::Open(error);
    if (!device) {
        Logger::Info("Sound: " + error + ", the game plays silent");
        UseDevice(std::make_unique<engine::NullAudioDevice>());
        return false;
    }
    UseDevice(std::move(device));
    return true;
}

void SoundComponent::UseDevice(std::unique_ptr<engine::AudioDevice> device) {
    // Read before the reset below, which leaves no engine to ask.
    const bool muted = audio->Muted();
    // The old engine (and with it its device and context) goes before the new one is made current.
    audio.reset();
    audio = std::make_unique<engine::AudioEngine>(std::move(device));
    audio->SetMasterVolume(engine::AudioListener::volume());
    audio->SetMuted(muted);
    for (const auto& [name, clip] : clips) {
        audio->AddClip(clip);
    }
}

bool SoundComponent::LoadSound(const std::string& name, const std::string& assetPath) {
    // The name alone decides: a second load under it with another path keeps the first clip.
    if (clips.count(name) != 0) {
        return true;
    }
    engine::WavReadResult read = engine::ReadWav(engine::AssetDatabase::FileOf(assetPath));
    if (!read.clip) {
        Logger::Error("Sound " + assetPath + ": " + read.error);
        return false;
    }
    read.clip->name = name;
    if (!audio->AddClip(*read.clip)) {
        Logger::Error("Sound " + assetPath + ": the audio device refused its samples");
        return false;
    }
    // Stored after the device has accepted the clip, so a refused name stays free and can be
    // loaded again.
    clips.emplace(name, std::move(*read.clip));
    return true;
}

void SoundComponent::Update() {
    audio->SetMasterVolume(engine::AudioListener::volume());
    audio->Update(engine::Time::unscaledDeltaTime());
}

}  // namespace framework
