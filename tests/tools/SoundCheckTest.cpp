// The content checker's sound checks on broken copies of the shipped sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "game/data/TempFolder.h"
#include "tools/ToolProcess.h"

namespace {

namespace fs = std::filesystem;

// Works on a temporary copy of the content, so the shipped sounds stay whole. Five files are each
// broken in one way, and one run of the checker must name them all, which also shows that it does
// not stop at the first.
TEST(SoundCheckTest, AMissingSilentClippedOrUnreadableSoundIsReported) {
    game::testing::TempFolder folder;
    const fs::path root = folder.path() / "content";
    fs::copy(fs::path(RACER_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    const fs::path sounds = root / "Assets/Game/Sound";

    fs::remove(sounds / "EngineTank.wav");
    engine::AudioClip silent;
    // 32000 Hz lies inside the accepted 16000-48000 Hz, so silence is the only thing wrong with
    // this clip.
    silent.sampleRate = 32000;
    silent.samples.assign(3200, 0);
    engine::WriteWav(sounds / "Splash.wav", silent);
    engine::AudioClip clipped = silent;
    clipped.samples.assign(3200, 32767);
    engine::WriteWav(sounds / "WinFanfare.wav", clipped);
    engine::AudioClip slow = silent;
    slow.sampleRate = 8000;
    // One sample other than zero keeps the clip from being silent, leaving the rate of 8000 Hz as
    // its fault.
    slow.samples[10] = 1000;
    engine::WriteWav(sounds / "Click.wav", slow);
    std::ofstream(sounds / "Crops.wav") << "not a sound";

    const tools_test::ToolResult result =
        tools_test::RunTool("racer-content", "check --content '" + root.string() + "'");
    EXPECT_NE(result.exitCode, 0);
    for (const char* line : {"Assets/Game/Sound/EngineTank.wav: cannot be read", "Assets/Game/Sound/Splash.wav: silent",
                             "Assets/Game/Sound/WinFanfare.wav: clipped",
                             "Assets/Game/Sound/Click.wav: sampleRate: 8000 Hz is outside 16000-48000 Hz",
                             "Assets/Game/Sound/Crops.wav: not a RIFF/WAVE file"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
}

}  // namespace
