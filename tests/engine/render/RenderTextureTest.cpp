/*
 * Exercises render textures on the CPU side: their colour and depth buffers, the active target,
 * and the registry that finds live textures by id. GL::Clear writes to whichever texture is
 * active, while Clear called on a texture writes to that texture and creates its buffers if
 * needed. The registry and the active target are global, so the fixture resets them around each
 * test, which also frees textures a test leaves behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GlobalState.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(RenderTextureTest, GlClearWritesOnlyTheActiveTargetAndTheChosenBuffers) {
    RenderTexture* a = RenderTexture::New(4, 2);
    RenderTexture* b = RenderTexture::New(4, 2);
    a->Create();
    b->Create();
    RenderTexture::SetActive(a);
    // The first flag selects depth and the second colour, so depth keeps the 1.0 it had after
    // Create.
    GL::Clear(false, true, Color::red());
    EXPECT_EQ(a->GetPixel(3, 1), Color::red());
    EXPECT_FLOAT_EQ(a->GetDepth(3, 1), 1.0f);
    EXPECT_EQ(b->GetPixel(3, 1), Color::clear());

    // Now only depth is selected: it becomes 0.25 and the blue is ignored.
    a->Clear(true, false, Color::blue(), 0.25f);
    EXPECT_EQ(a->GetPixel(0, 0), Color::red());
    EXPECT_FLOAT_EQ(a->GetDepth(0, 0), 0.25f);

    RenderTexture::SetActive(nullptr);
    GL::Clear(true, true, Color::green());  // the screen: nothing to write yet
    EXPECT_EQ(a->GetPixel(0, 0), Color::red());
}

TEST_F(RenderTextureTest, ReleaseFreesTheBuffersAndDrawingCreatesThemAgain) {
    RenderTexture* texture = RenderTexture::New(8, 8, 0);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_THROW(texture->GetPixel(0, 0), std::out_of_range);
    texture->Clear(true, true, Color::white());
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_THROW(texture->GetDepth(0, 0), std::out_of_range) << "no depth buffer at 0 bits";
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->colorBuffer().empty());
    EXPECT_EQ(RenderTexture::Find(texture->GetInstanceID()), texture);
}

TEST_F(RenderTextureTest, DestroyForgetsTheTextureAndDeactivatesIt) {
    RenderTexture* texture = RenderTexture::New(2, 2);
    // Copied out beforehand, because the texture must not be read after Destroy.
    const int id = texture->GetInstanceID();
    RenderTexture::SetActive(texture);
    RenderTexture::Destroy(texture);
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(RenderTexture::Find(id), nullptr);
    EXPECT_EQ(RenderTexture::liveCount(), 0);
    RenderTexture::Destroy(nullptr);
}

TEST_F(RenderTextureTest, GlobalResetFreesEveryTextureAndNeverReusesIds) {
    const int first = RenderTexture::New(2, 2)->GetInstanceID();
    ResetGlobalState();
    EXPECT_EQ(RenderTexture::liveCount(), 0);
    // A reused id would let one kept from before the reset find an unrelated texture.
    EXPECT_NE(RenderTexture::New(2, 2)->GetInstanceID(), first);
}

}  // namespace
}  // namespace engine
