/*
 * Walks every sound event and each vehicle type's engine note, reads the WAV behind each and
 * passes what is wrong with it to the caller's callback. A clip that cannot be read gives one
 * report and no further tests. A readable one gives at most two, one for its rate and one for its
 * samples.
 */
#include "SoundCheck.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/assets/AssetPath.h"
#include "engine/audio/WavFile.h"
#include "game/services/sound/GameSound.h"

namespace racer_content {

namespace {

// Lower rates lose the chime's and the clinks' top; higher ones only cost memory.
constexpr int kMinRate = 16000;
constexpr int kMaxRate = 48000;
// A run this long at full scale is a clipped sound (samples).
constexpr int kClippedRun = 8;

void CheckClip(const std::filesystem::path& contentRoot, std::string_view clip,
               const std::function<void(std::string, std::string, std::string)>& report) {
    const std::string path = game::SoundAssetPath(clip);
    const engine::WavReadResult read = engine::ReadWav(engine::AssetPath::ToFile(contentRoot, path));
    if (!read.clip) {
        report(path, "", read.error);
        return;
    }
    const engine::AudioClip& sound = *read.clip;
    if (sound.sampleRate < kMinRate || sound.sampleRate > kMaxRate) {
        report(path, "sampleRate",
               std::to_string(sound.sampleRate) + " Hz is outside " + std::to_string(kMinRate) + "-" +
                   std::to_string(kMaxRate) + " Hz");
    }
    // One pass finds the peak and the longest streak at full scale. A quieter sample resets the
    // streak, so 7 loud, 1 quiet and 7 loud samples give 7, just under the limit.
    int peak = 0;
    int run = 0;
    int longestRun = 0;
    for (const std::int16_t s : sound.samples) {
        // Widened to int because -32768 has no positive 16-bit counterpart; it becomes 32768 and
        // still counts as full scale.
        const int level = std::abs(static_cast<int>(s));
        peak = std::max(peak, level);
        run = level >= 32767 ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    // A clip without samples also leaves the peak at 0, so it is reported here too.
    if (peak == 0) {
        report(path, "", "silent");
    } else if (longestRun >= kClippedRun) {
        report(path, "", "clipped");
    }
}

}  // namespace

void CheckSounds(const std::filesystem::path& contentRoot,
                 const std::function<void(std::string, std::string, std::string)>& report) {
    for (int i = 0; i < static_cast<int>(game::GameSound::Count); ++i) {
        CheckClip(contentRoot, game::SoundInfo(static_cast<game::GameSound>(i)).clip, report);
    }
    // None ends the range, so the vehicle types must be numbered from 0 without gaps below it.
    for (int type = 0; type < static_cast<int>(game::CarType::None); ++type) {
        CheckClip(contentRoot, game::EngineClip(static_cast<game::CarType>(type)), report);
    }
}

}  // namespace racer_content
