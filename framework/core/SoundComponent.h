#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Behaviour.h"
#include "framework/core/FrameworkComponents.h"

namespace framework {

// Where the sound manager's mix goes.
enum class SoundOutput {
    Null,    // nowhere, recorded (headless runs, tests)
    System,  // the machine's default output through OpenAL; silence (the null device) without one
};

// The sound manager: clips loaded from content, voices and the listener over the engine's audio, at
// the global volume (engine::AudioListener, followed every frame). It starts on the null device; OpenOutput(System)
// moves it to the real one. No output device is never a failure: the run goes on silent, with one log line saying why.
class SoundComponent : public engine::Behaviour {
public:
    SoundComponent();
    ~SoundComponent() override;

    int ExecutionOrder() const override;

    // Replaces the device (voices of the old one end, clips are loaded anew on the new one); true
    // when the output asked for is the one in use.
    bool OpenOutput(SoundOutput output);
    // The device to mix on from now on (a loopback device in a benchmark); clips are kept.
    void UseDevice(std::unique_ptr<engine::AudioDevice> device);
    // The device's name: "null" or "OpenAL: ...".
    std::string_view OutputName() const { return audio->Device().Name(); }

    // Loads the 16-bit PCM WAV file at `assetPath` as the clip `name`; a missing or malformed file is
    // logged with its path and gives false. A name already loaded is kept and gives true.
    bool LoadSound(const std::string& name, const std::string& assetPath);

    engine::AudioEngine& Audio() const { return *audio; }

protected:
    // Steps fades with real time, so a paused race (time scale 0) still fades its voices out.
    void Update() override;

private:
    FrameworkComponentRegistration registration;
    std::unique_ptr<engine::AudioEngine> audio;
    // Every clip loaded, so a new device gets them all.
    std::map<std::string, engine::AudioClip, std::less<>> clips;
};

}  // namespace framework
