#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

// OpenAL's handles, kept out of the header (alc.h's own names).
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// The real mixer: OpenAL Soft. It mixes on its own thread, which blocks on the sound system between
// periods, so nothing here spins. The engine's frame is left-handed and OpenAL's right-handed:
// positions, velocities and directions cross with Z negated.
class OpenAlAudioDevice final : public AudioDevice {
public:
    // How many voices sound at once; a Play beyond that is dropped.
    static constexpr int kVoices = 32;

    // The system's default output; nullptr with `error` set when there is none (no sound card, no
    // server, a refused open).
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    // A device that mixes only when asked (Render), at `sampleRate`, in stereo: benchmarks and
    // captures without a sound card.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate, std::string& error);

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    std::string_view Name() const override { return name; }
    int CreateBuffer(const AudioClip& clip) override;
    int Play(int buffer, const VoiceSettings& settings) override;
    void Update(int voice, const VoiceSettings& settings) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetListener(const ListenerPose& pose) override;
    void SetMasterGain(float gain) override;

    // A loopback device's next `frames` stereo frames into `out` (2 x frames samples).
    void Render(std::int16_t* out, int frames);

private:
    OpenAlAudioDevice() = default;
    bool CreateContext(const int* attributes, std::string& error);
    // The source index of a voice id still current, or -1.
    int SourceOf(int voice) const;
    void Apply(unsigned source, const VoiceSettings& settings) const;

    ALCdevice_struct* device = nullptr;
    ALCcontext_struct* context = nullptr;
    bool loopback = false;
    std::string name;
    std::vector<unsigned> buffers;
    std::vector<unsigned> sources;
    // The voice id each source plays now; ids grow, so an old id never names a reused source.
    std::vector<int> sourceVoice;
    int nextVoice = 0;
};

}  // namespace engine
