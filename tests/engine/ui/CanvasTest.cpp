/*
 * Builds small canvases in canvas units and checks the pixel-space batches they turn into, at the
 * 0.5 scale that the default 540 x 960 screen gives. Most of the data runs from component settings
 * through BuildDrawList2D into a DrawList2D, while the sliced and filled case calls PopulateMesh
 * directly and so stays in unscaled local units. The UTF-8 case needs no scene. Scene objects live
 * in global state, so the fixture resets it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Texture2D.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestCanvas.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::MakeStretched;

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }

    // Starts from an inverted box, so the first vertex sets all four edges. A batch without
    // vertices would come back inverted, so callers check that there is a batch to measure first.
    static Rect PixelBounds(const DrawBatch2D& batch) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vertex2D& v : batch.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(CanvasTest, ReferenceLayoutScalesToTheScreenAndStretchedChildrenFollow) {
    Canvas* canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    RectTransform* bar = MakeStretched("Bar", canvas->transform());
    // With the top anchor already at 1, both y anchors now meet on the upper edge. The anchor span
    // adds no height, so the size delta alone gives 100, while x still spans the full parent.
    bar->SetAnchorMin(Vector2(0, 1));  // a 100-high strip along the top
    bar->SetSizeDelta(Vector2(0, 100));
    bar->SetPivot(Vector2(0.5f, 1));
    bar->SetAnchoredPosition(Vector2::zero());
    bar->gameObject()->AddComponent<Image>()->SetColor(Color::red());

    DrawList2D list;
    canvas->BuildDrawList2D(540, 960, list);
    ASSERT_EQ(list.batches.size(), 1u);
    // 100 units at scale 0.5 are 50 pixels, and 960 - 50 puts the lower edge at 910; y grows
    // upward.
    EXPECT_EQ(PixelBounds(list.batches[0]), Rect(0, 910, 540, 50));
    EXPECT_EQ(list.batches[0].vertices[0].color, Color32(255, 0, 0, 255));

    // A wider screen: the strip still spans it and hugs the top.
    list.Clear();
    canvas->BuildDrawList2D(1080, 1440, list);
    // The scale factor is read after the second build, so the expected strip uses the scale of the
    // 1080 x 1440 layout and not the old 0.5.
    EXPECT_EQ(PixelBounds(list.batches[0]),
              Rect(0, 1440 - 100 * canvas->scaleFactor(), 1080, 100 * canvas->scaleFactor()));
}

TEST_F(CanvasTest, GroupsFadeMasksClipAndTextUsesTheGlyphAtlas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), Vector2(0, 0), Vector2(400, 200));
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->gameObject()->AddComponent<RectMask2D>();
    // Twice as wide as the panel, so the clip rectangle checked below can't be mistaken for the
    // label's own bounds.
    RectTransform* label = MakeRect("Label", panel->transform(), Vector2(0, 0), Vector2(800, 100));
    Text* text = label->gameObject()->AddComponent<Text>();
    text->SetText("Coins 120");
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleCenter);
    ASSERT_NE(text->font(), nullptr);

    DrawList2D list;
    canvas->BuildDrawList2D(540, 960, list);
    ASSERT_EQ(list.batches.size(), 1u);
    const DrawBatch2D& batch = list.batches[0];
    EXPECT_EQ(batch.texture, text->font()->atlas());
    EXPECT_EQ(batch.vertices.size(), 8u * 4u) << "eight glyphs, the space draws nothing";
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(batch.vertices[0].color.a, 128);
    EXPECT_TRUE(batch.clipped);
    // The 400 x 200 panel is 200 x 100 pixels, centred on (270, 480): 270 - 100 = 170 and 480 - 50
    // = 430.
    EXPECT_EQ(batch.clipRect, Rect(170, 430, 200, 100));
    EXPECT_GT(text->font()->atlas()->version(), 0u) << "new glyphs reach the renderer";
}

TEST_F(CanvasTest, SlicedImageKeepsItsCornersAndFilledShowsItsShare) {
    Canvas* canvas = MakeCanvas();
    Texture2D sprite(64, 64);
    RectTransform* rect = MakeRect("Panel", canvas->transform(), Vector2(0, 0), Vector2(600, 200));
    Image* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(&sprite);
    image->SetType(Image::Type::Sliced);
    image->SetBorder(Vector4(24, 24, 24, 24));
    UIMesh mesh;
    image->PopulateMesh(mesh, 1.0f);
    // Three columns by three rows of quads, each with its own four vertices, so neighbours share
    // none.
    EXPECT_EQ(mesh.vertices.size(), 9u * 4u);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -300.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, -276.0f) << "the corner keeps its 24 units";

    // Emptied first, so that the count of 4 below describes the filled mesh alone.
    mesh.Clear();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    image->PopulateMesh(mesh, 1.0f);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // A quarter of 600 is 150, so the right edge moves from 300 to -300 + 150 = -150. The uv is
    // cut by the same share, which crops the sprite instead of squeezing it.
    EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, -150.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.25f);
}

TEST_F(CanvasTest, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(Font::DecodeUtf8("A\xC3\xA9"), (std::vector<std::uint32_t>{'A', 0xE9}));
    EXPECT_EQ(Font::DecodeUtf8("\xE6\x89\x93"), (std::vector<std::uint32_t>{0x6253}));
    // A lead byte with nothing after it gives one replacement character. In the next case a stray
    // continuation byte is replaced as well, and decoding resumes at the following 'x'.
    EXPECT_EQ(Font::DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));
    EXPECT_EQ(Font::DecodeUtf8("\x80x"), (std::vector<std::uint32_t>{0xFFFD, 'x'}));
}

}  // namespace
}  // namespace engine
