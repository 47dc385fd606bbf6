#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/race/HeadlessRace.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "game/effects/EffectsTypes.h"
#include "game/services/quality/GameMainCamera.h"
#include "tests/integration/LoadedModules.h"

namespace app::race {
namespace {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

// One effect's shot: a level raced by the autopilot for a number of frames.
struct Shot {
    const char* name;
    int level;
    int frames;
    // Runs before the last frame, to frame the shot (nullptr: the race camera as it is).
    std::function<void()> frame;
};

// The frame of `shot` in a 216 x 384 window through Mesa's software renderer, with the surface
// effects on or off; the race itself is the same either way.
Picture Take(const Shot& shot, bool effects) {
    engine::WindowOptions window;
    window.width = 216;
    window.height = 384;
    window.hidden = true;
    window.vsync = false;
    auto platform = std::make_unique<engine::SdlPlatform>(window);
    test::KeepLoadedModulesMapped();
    RaceOptions options;
    options.level = shot.level;
    HeadlessRace race(options);
    platform->BeginFrame();
    EXPECT_TRUE(race.Load());
    game::SetSurfaceEffectsActive(effects);
    race.Start();
    for (int frame = 0; frame + 1 < shot.frames; ++frame) {
        EXPECT_TRUE(race.StepFrame());
    }
    if (shot.frame) {
        shot.frame();
    }
    EXPECT_TRUE(race.StepFrame());
    Picture p;
    EXPECT_TRUE(engine::RenderDevice::Current().ReadScreenPixels(p.rgba, p.width, p.height));
    engine::SavePng("build/surface-" + std::string(shot.name) + (effects ? "-on.png" : "-off.png"), p.rgba, p.width,
                    p.height);
    return p;
}

// Pixels that differ clearly between two pictures of one size.
int Changed(const Picture& a, const Picture& b) {
    int changed = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                      std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        changed += d > 24 ? 1 : 0;
    }
    return changed;
}

// The game camera taken off its rig and set to look back along the road at the parked cars.
void LookBackAtTheParkedCars() {
    engine::GameObject* parked = engine::GameObject::Find("ParkedCars");
    game::GameMainCamera* main = game::GameMainCamera::Current();
    ASSERT_NE(parked, nullptr);
    ASSERT_NE(main, nullptr);
    if (auto* brain = main->gameObject()->GetComponent<engine::CameraBrain>()) {
        brain->SetEnabled(false);
    }
    const engine::Vector3 centre = parked->transform()->position();
    engine::Transform* eye = main->Camera()->transform();
    eye->SetPosition(centre + engine::Vector3(0.0f, 6.0f, 52.0f));
    eye->SetRotation(engine::Quaternion::LookRotation(engine::Vector3(0.0f, -6.0f, -40.0f)));
}

// Each effect changes its picture against the same frame without it. The pictures are written
// under build/: a hovercraft on the water with the rings of its wake (level 9), the snow bikes'
// tracks in the snow (level 21), the mud cars' ruts in the mud (level 18), and the parked cars of the
// medium highway seen from behind once both racers drove through them, flattened in the two lanes
// (level 11). Each level begins with its effect's terrain, so few frames are drawn before the shot.
TEST(SurfaceEffectsPictureTest, EachEffectChangesTheFrameAgainstTheSameFrameWithoutIt) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    const std::vector<Shot> shots = {
        {"ripples", 9, 290, nullptr},
        {"snow", 21, 310, nullptr},
        {"mud", 18, 310, nullptr},
        {"crushed", 11, 450, &LookBackAtTheParkedCars},
    };
    for (const Shot& shot : shots) {
        const Picture on = Take(shot, true);
        const Picture off = Take(shot, false);
        ASSERT_EQ(on.width, off.width);
        ASSERT_EQ(on.height, off.height);
        EXPECT_GT(Changed(on, off), on.width * on.height / 200) << shot.name << ": the effect changed too little";
    }
}

}  // namespace
}  // namespace app::race
