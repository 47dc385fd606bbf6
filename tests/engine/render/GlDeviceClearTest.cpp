/*
 * Clears, copies and draws a sky on a real OpenGL device behind a hidden window, then reads pixels
 * back to see where the colours ended up. The fixture opens the platform, or skips the test when
 * that fails, and keeps the textures it hands out until teardown. Most tests issue clears between
 * BeginFrame and EndFrame and read single texels of a texture inside the frame. The last two read
 * the window itself once the frame is over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// The OpenGL device clears a target only when a draw, a copy, a read or another target needs it; a
// clear must still land where and when it was asked for.
class GlDeviceClearTest : public ::testing::Test {
protected:
    static constexpr int kSize = 16;

    void SetUp() override {
        // Without a display, SDL is told to render offscreen; a driver already chosen in the
        // environment is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        WindowOptions window;
        window.width = kSize;
        window.height = kSize;
        window.hidden = true;
        window.vsync = false;
        try {
            platform = std::make_unique<SdlPlatform>(window);
        } catch (const std::runtime_error& e) {
            // A skip in SetUp keeps the test body from running, so the bodies may count on a
            // device. TearDown still runs, with a null platform and no textures.
            GTEST_SKIP() << e.what();
        }
    }

    void TearDown() override {
        // The textures go while the platform they were made under still exists; the global state
        // is reset last.
        for (RenderTexture* texture : textures) {
            RenderTexture::Destroy(texture);
        }
        platform.reset();
        ResetGlobalState();
    }

    // The fixture keeps the texture and destroys it in TearDown, so a test must not destroy it as
    // well.
    RenderTexture* Target() {
        RenderTexture* texture = RenderTexture::New(kSize, kSize, 24);
        texture->Create();
        textures.push_back(texture);
        return texture;
    }

    static Rect Full() { return Rect(0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)); }

    // The target stays bound afterwards, so a second call with another texture switches targets
    // while the first clear may still be waiting.
    static void ClearTarget(RenderTexture* target, const Rect& viewport, const Color& color) {
        RenderDevice& device = RenderDevice::Current();
        device.SetTarget(target, viewport, 1.0f);
        device.Clear(true, true, color);
    }

    // The red, green and blue bytes at (x, y), rows from the bottom.
    static std::vector<int> TexelAt(const RenderTexture& texture, int x, int y) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(RenderDevice::Current().ReadTexturePixels(texture, rgba));
        const std::size_t row = static_cast<std::size_t>(kSize - 1 - y);  // read rows run from the top
        // Works for textures kSize wide, four bytes a pixel. For (3, 3) the row is 16 - 1 - 3 = 12
        // and the offset (12 * 16 + 3) * 4 = 780.
        const std::uint8_t* p = &rgba[(row * kSize + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<SdlPlatform> platform;
    std::vector<RenderTexture*> textures;
};

TEST_F(GlDeviceClearTest, AClearLandsOnItsTargetWhenAnotherTargetIsBound) {
    RenderTexture* a = Target();
    RenderTexture* b = Target();
    RenderDevice::Current().BeginFrame(kSize, kSize);
    ClearTarget(a, Full(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Binding b must neither drop the red clear of a nor send it to b.
    ClearTarget(b, Full(), Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(TexelAt(*a, 3, 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(TexelAt(*b, 3, 3), (std::vector<int>{0, 0, 255}));
    RenderDevice::Current().EndFrame();
}

TEST_F(GlDeviceClearTest, AClearKeepsToItsViewport) {
    RenderTexture* a = Target();
    RenderDevice::Current().BeginFrame(kSize, kSize);
    ClearTarget(a, Full(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The second clear covers x from 0 to 7 only, so x = 2 turns red and x = 14 keeps the green.
    ClearTarget(a, Rect(0.0f, 0.0f, kSize / 2.0f, static_cast<float>(kSize)), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(TexelAt(*a, 2, 8), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(TexelAt(*a, kSize - 2, 8), (std::vector<int>{0, 255, 0}));
    RenderDevice::Current().EndFrame();
}

TEST_F(GlDeviceClearTest, ACopyOverAClearedTargetShowsTheCopyAndAPartialClearAfterItStays) {
    RenderTexture* source = Target();
    RenderTexture* destination = Target();
    RenderDevice& device = RenderDevice::Current();
    device.BeginFrame(kSize, kSize);
    ClearTarget(source, Full(), Color(0.0f, 0.0f, 1.0f, 1.0f));
    ClearTarget(destination, Full(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Both clears may still be waiting here. The blue one has to reach the source before it is
    // copied, and the red one must not land on top of the copy.
    device.Blit(source, destination, nullptr);
    EXPECT_EQ(TexelAt(*destination, 8, 8), (std::vector<int>{0, 0, 255}));
    // This clear covers the left half alone, so the copied blue must survive at x = 14.
    ClearTarget(destination, Rect(0.0f, 0.0f, kSize / 2.0f, static_cast<float>(kSize)), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(TexelAt(*destination, 2, 8), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(TexelAt(*destination, kSize - 2, 8), (std::vector<int>{0, 0, 255}));
    device.EndFrame();
}

TEST_F(GlDeviceClearTest, TheWindowShowsAClearNothingDrewOver) {
    RenderDevice& device = RenderDevice::Current();
    device.BeginFrame(kSize, kSize);
    // A null target is the window. No draw follows, so the clear has to be carried out by the end
    // of the frame.
    ClearTarget(nullptr, Full(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    device.EndFrame();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadScreenPixels(rgba, width, height));
    // Stops the test before the reads below if the pixels are not there.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[2], 0);
}

// A camera that clears to the sky leaves the colour to the sky, which must then reach every pixel
// nothing else covers: none of the frame before may show through.
TEST_F(GlDeviceClearTest, TheSkyCoversTheWholeViewOfACameraThatClearsToIt) {
    auto magentaPixels = [] {
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(RenderDevice::Current().ReadScreenPixels(rgba, width, height));
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            n += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255 ? 1 : 0;
        }
        return n;
    };
    GameObject* object = GameObject::Create("camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
    Graphics::RenderFrame();
    // All 256 pixels must be magenta first, or finding none later would prove nothing.
    ASSERT_EQ(magentaPixels(), kSize * kSize);
    // The background colour stays magenta, so a pixel the sky misses is counted whether it shows
    // the old frame or a clear to that colour.
    camera->SetClearFlags(CameraClearFlags::Skybox);
    RenderSettings::SetSkybox(Material::Create(shaders::kSky));
    Graphics::RenderFrame();
    EXPECT_EQ(magentaPixels(), 0);
}

}  // namespace
}  // namespace engine
