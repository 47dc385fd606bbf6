/*
 * Exercises the asset database with small JSON, text, byte and PNG files that the tests write
 * under a content root and then load. A successful load adds a reference that must be given back
 * with Release, so several tests end by checking that loadedCount() is 0. Asynchronous loads
 * finish only when MainLoop::Step runs a frame, which is why their callbacks are checked after a
 * step. Failures are matched by a piece of their message and by what stays loaded. The Texture2D
 * tests near the end skip the database and decode directly, to check the reuse of freed pixels and
 * the version numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/assets/AssetDatabase.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "support/NestedText.h"

namespace engine::testing {
namespace {

class AssetDatabaseTest : public ContentFixture {
protected:
    // The JSON in these tests names types such as TestInner, and a "type" that is not registered
    // fails its load, so the types are registered before any test body runs.
    void SetUp() override {
        ContentFixture::SetUp();
        RegisterTestTypes();
    }
};

TEST_F(AssetDatabaseTest, SettingsAssetIsCachedAndReferenceCounted) {
    Write("Assets/Game/Setting/Inner.asset", R"({"type": "TestInner", "n": 4, "s": "four"})");
    TestInner* inner = AssetDatabase::Load<TestInner>("Assets/Game/Setting/Inner.asset");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->n, 4);
    EXPECT_EQ(inner->s, "four");

    // FindLoaded only looks the asset up. It adds no reference, so the count below comes from the
    // two loads alone.
    Asset* asset = AssetDatabase::FindLoaded("Assets/Game/Setting/Inner.asset");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(AssetAs<TestInner>(asset), inner);
    EXPECT_EQ(AssetDatabase::Load("Assets/Game/Setting/Inner.asset"), asset);  // same object from the cache
    EXPECT_EQ(asset->referenceCount(), 2);
    EXPECT_EQ(AssetDatabase::PathOfObject(inner), "Assets/Game/Setting/Inner.asset");

    // Two loads need two releases: the first takes the count from 2 to 1 and the asset stays in
    // the cache, the second takes it to 0 and the asset is gone.
    AssetDatabase::Release(asset);
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/Game/Setting/Inner.asset"), asset);
    AssetDatabase::Release(asset);
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/Game/Setting/Inner.asset"), nullptr);
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

// A freed asset loads again from its file as it is now: the text parsed the last time serves only
// when the file is the same, a broken version fails as before, and the good one comes back after.
TEST_F(AssetDatabaseTest, AFreedAssetLoadsAgainFromItsFileAsItIsNow) {
    const std::string path = "Assets/Again.asset";
    // Each call takes one reference and gives it back, so the asset is freed and the next call has
    // to load it again. The number is copied out first because `inner` must not be read once its
    // asset is freed.
    const auto valueAfterLoad = [&path] {
        TestInner* inner = AssetDatabase::Load<TestInner>(path);
        const int n = inner->n;
        AssetDatabase::Release(AssetDatabase::FindLoaded(path));
        return n;
    };
    Write(path, R"({"type": "TestInner", "n": 1})");
    EXPECT_EQ(valueAfterLoad(), 1);
    // The file has not changed since the last call, so this is the case where the text parsed
    // before may serve again.
    EXPECT_EQ(valueAfterLoad(), 1);
    Write(path, R"({"type": "TestInner", "n": 2})");
    EXPECT_EQ(valueAfterLoad(), 2);
    // The text stops before the value of "n". The load is called directly here because it throws
    // before there is any object to read or release.
    Write(path, R"({"type": "TestInner", "n": )");
    EXPECT_THROW(AssetDatabase::Load(path), AssetLoadError);
    Write(path, R"({"type": "TestInner", "n": 2})");
    EXPECT_EQ(valueAfterLoad(), 2);
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

TEST_F(AssetDatabaseTest, ReferencedAssetsLoadFirstAndLiveAsLongAsTheirHolder) {
    Write("Assets/B.asset", R"({"type": "TestInner", "n": 2})");
    Write("Assets/A.asset", R"({"type": "TestAllKinds", "asset": "Assets/B.asset"})");
    auto* a = AssetDatabase::Load<TestAllKinds>("Assets/A.asset");
    ASSERT_NE(a->asset, nullptr);
    // The path in A's "asset" field has become a pointer to a built object, and B's own value is
    // already there when A's load returns.
    EXPECT_EQ(a->asset->n, 2);
    Asset* b = AssetDatabase::FindLoaded("Assets/B.asset");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->referenceCount(), 1);  // held by A
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/A.asset")->dependencies(), std::vector<Asset*>{b});

    // Only A is released. Freeing it gives back its one reference to B, which takes B from 1 to 0
    // as well.
    AssetDatabase::Release(AssetDatabase::FindLoaded("Assets/A.asset"));
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);  // B went with A
}

TEST_F(AssetDatabaseTest, AssetHeldElsewhereOutlivesItsHolder) {
    Write("Assets/B.asset", R"({"type": "TestInner"})");
    Write("Assets/A.asset", R"({"type": "TestAllKinds", "asset": "Assets/B.asset"})");
    // The test's own reference makes B's count 1, loading A raises it to 2, and freeing A brings
    // it back to 1, so B stays at the same address.
    Asset* b = AssetDatabase::Load("Assets/B.asset");
    AssetDatabase::Release(AssetDatabase::Load("Assets/A.asset"));
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/B.asset"), b);
    EXPECT_EQ(b->referenceCount(), 1);
}

TEST_F(AssetDatabaseTest, AsyncLoadCompletesOnALaterFrame) {
    Write("Assets/Inner.asset", R"({"type": "TestInner", "n": 1})");
    // The frame number of each completion, in order, so the gap between the outer and the nested
    // load can be measured.
    std::vector<std::int64_t> loadedAtFrame;
    AssetDatabase::LoadAsync("Assets/Inner.asset", [&](Asset& asset) {
        loadedAtFrame.push_back(Time::frameCount());
        EXPECT_EQ(AssetAs<TestInner>(&asset)->n, 1);
        // Asked for during a frame's update: done on the next frame, not this one.
        AssetDatabase::LoadAsync("Assets/Inner.asset", [&](Asset& again) {
            loadedAtFrame.push_back(Time::frameCount());
            // The outer load's reference was never released, so the nested load of the same asset
            // makes it 2.
            EXPECT_EQ(again.referenceCount(), 2);
        });
    });
    // Nothing is called back from inside LoadAsync, even though the file is there. The request
    // waits as pending until a frame runs.
    EXPECT_TRUE(loadedAtFrame.empty());
    EXPECT_EQ(AssetDatabase::pendingLoadCount(), 1);
    MainLoop::Step(1);
    // Still one entry after the first step: the nested request was made during that frame and must
    // not complete in it. ASSERT guards the indexing further down.
    ASSERT_EQ(loadedAtFrame.size(), 1u);
    MainLoop::Step(1);
    ASSERT_EQ(loadedAtFrame.size(), 2u);
    EXPECT_EQ(loadedAtFrame[1], loadedAtFrame[0] + 1);
}

TEST_F(AssetDatabaseTest, MissingAssetNeverCallsBackAndIsLoggedOnceWithItsPath) {
    int loaded = 0;
    std::vector<std::string> reasons;
    // The same missing path is asked for twice with a failure callback and once without. Both
    // failure callbacks must run, yet the three failed requests leave a single logged error.
    for (int i = 0; i < 2; ++i) {
        AssetDatabase::LoadAsync(
            "Assets/Game/Missing.prefab", [&](Asset&) { ++loaded; },
            [&](const std::string& path, const std::string& reason) {
                EXPECT_EQ(path, "Assets/Game/Missing.prefab");
                reasons.push_back(reason);
            });
    }
    AssetDatabase::LoadAsync("Assets/Game/Missing.prefab", [&](Asset&) { ++loaded; });  // no failure callback
    // Three steps are more than a load needs, so a late callback or a repeated log entry would
    // show up in the checks below.
    MainLoop::Step(3);
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_NE(reasons[0].find("file not found"), std::string::npos);
    EXPECT_EQ(ErrorsMentioning("Assets/Game/Missing.prefab"), 1);
    EXPECT_EQ(AssetDatabase::pendingLoadCount(), 0);
}

TEST_F(AssetDatabaseTest, MalformedContentIsLoggedWithTheReason) {
    // Each reason is a piece of the expected message, not the whole of it, so the wording around
    // it can change without breaking the test.
    const struct {
        const char* path;
        const char* content;
        const char* reason;
    } cases[] = {
        {"Assets/Broken.asset", "{ \"type\": ", "malformed JSON"},
        {"Assets/NoType.asset", "{\"n\": 1}", "with a \"type\" name"},
        {"Assets/Unknown.asset", "{\"type\": \"NoSuchSetting\"}",
         "\"NoSuchSetting\" is not a registered settings type"},
        {"Assets/Typo.asset", "{\"type\": \"TestInner\", \"nn\": 1}", "unknown field \"nn\" in type TestInner"},
        {"Assets/Component.asset", "{\"type\": \"TestProbe\"}", "is not a registered settings type"},
        {"Assets/Self.asset", "{\"type\": \"TestAllKinds\", \"asset\": \"Assets/Self.asset\"}", "refers to itself"},
        {"Assets/Dangling.asset", "{\"type\": \"TestAllKinds\", \"asset\": \"Assets/None.asset\"}",
         "referenced asset \"Assets/None.asset\" failed to load"},
        {"Assets/Odd.kind", "x", "unknown asset kind"},
        {"Assets/Bad.png", "not a picture", "image cannot be decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Write(c.path, c.content);
        bool loaded = false;
        // No failure callback is given, so the log is where the reason has to appear.
        AssetDatabase::LoadAsync(c.path, [&](Asset&) { loaded = true; });
        MainLoop::Step(1);
        EXPECT_FALSE(loaded);
        // ASSERT, because the message of the next check reads errors_.back(), which needs at least
        // one entry.
        ASSERT_EQ(ErrorsMentioning(c.path), 1);
        EXPECT_EQ(ErrorsMentioning(c.reason), 1) << errors_.back();
        // The synchronous load of the same file must throw as well. A failure that was already
        // reported does not turn into a cached result.
        EXPECT_THROW(AssetDatabase::Load(c.path), AssetLoadError);
        // Cleared so that the next case counts its own errors from zero.
        errors_.clear();
    }
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);  // nothing half-loaded stays behind
}

// Regression: content nested deeply overflowed the stack with no message, and a wrong-kind value
// was quoted whole in the error (60 KB at depth 30,000).
TEST_F(AssetDatabaseTest, DeeplyNestedContentIsRefusedWithAShortMessageNamingTheAsset) {
    using testing_support::Nested;
    struct Case {
        const char* path;
        std::string content;
        const char* reason;
    };
    // The first two go far past the limit of 100 levels and are refused as too deep. The third has
    // 90 arrays inside one object, which is within the limit, so it parses and then fails on the
    // kind of the field's value. That is the case where the offending value is quoted, and the
    // quote has to be cut.
    const Case cases[] = {
        {"Assets/DeepValue.asset", "{\"type\": \"TestInner\", \"n\": " + Nested("[", "1", "]", 100000) + "}",
         "JSON nested deeper than 100 levels"},
        {"Assets/DeepChildren.prefab", Nested("{\"name\": \"a\", \"children\": [", "{\"name\": \"leaf\"}", "]}", 10000),
         "JSON nested deeper than 100 levels"},
        {"Assets/WideValue.asset", "{\"type\": \"TestInner\", \"n\": " + Nested("[", "1", "]", 90) + "}",
         "TestInner.n: expected an integer, got [[[["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Write(c.path, c.content);
        try {
            AssetDatabase::Load(c.path);
            // Reached only if the load did not throw. ADD_FAILURE records it without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const AssetLoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The first content alone is over 200,000 characters, so a message under 300 cannot be
            // carrying it whole.
            EXPECT_LT(message.size(), 300u);
        }
    }
}

// Regression: a chain of 2,500 templates overflowed the stack, and 26 templates holding the next one
// twice asked for 2^26 objects.
TEST_F(AssetDatabaseTest, TemplatesReferringTooDeepOrExpandingTooFarAreRefusedNamingTheAsset) {
    struct Case {
        const char* what;
        std::function<std::string(int)> link;  // the template that refers to template i + 1
        int count;
        const char* reason;
    };
    // Template i lives at this path, so a link finds its successor by number alone.
    const auto path = [](int i) { return "Assets/T/" + std::to_string(i) + ".prefab"; };
    // The two cases hit different limits. The chain passes 32 references long before its 2,500
    // links end. The doubling one is only 26 deep, but a template's size is 1 plus twice the next
    // one's: the leaf makes 1 object, then 3, 7 and so on. Twelve templates above the leaf make
    // 8191, still under 10000, and the thirteenth makes 16383, the number in the message.
    const Case cases[] = {
        {"a long chain", [&](int i) { return R"({"name": "n", "children": [{"prefab": ")" + path(i + 1) + R"("}]})"; },
         2500, "its references nest more than 32 assets deep (at Assets/T/"},
        {"each holding the next twice",
         [&](int i) {
             return R"({"children": [{"prefab": ")" + path(i + 1) + R"("}, {"prefab": ")" + path(i + 1) + R"("}]})";
         },
         26, "makes 16383 objects or more, more than a template may (10000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.count; ++i) {
            Write(path(i), c.link(i));
        }
        // The last link points at number `count`, so a plain leaf has to be there. Without it the
        // load could fail for a missing file instead of the limit under test.
        Write(path(c.count), R"({"name": "leaf"})");
        try {
            AssetDatabase::Load(path(0));
            ADD_FAILURE() << "loaded";
        } catch (const AssetLoadError& e) {
            // The error carries the path that was asked for, even though the limit is passed in a
            // template further down.
            EXPECT_EQ(e.path(), path(0));
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 2000u);
        }
        EXPECT_EQ(AssetDatabase::loadedCount(), 0);
        // The next case writes other content to the same paths, so it starts from an emptied
        // database, with the content root set again.
        AssetDatabase::Reset();
        AssetDatabase::SetContentRoot(root_);
    }
    // Within the bounds a shared template is loaded once however often it is named.
    Write("Assets/Pair.prefab",
          R"({"children": [{"prefab": "Assets/T/26.prefab"}, {"prefab": "Assets/T/26.prefab"}]})");
    // Number 26 is the leaf written by the second case, which replaced the chain's link of that
    // number. The two assets loaded are the pair and this one shared leaf.
    AssetDatabase::Load("Assets/Pair.prefab");
    EXPECT_EQ(AssetDatabase::loadedCount(), 2);
}

TEST(ContentJsonTest, QuotedValuesAreCutOnACharacterBoundary) {
    // A value shorter than the limit comes back as it is, with no dots.
    EXPECT_EQ(QuoteJson(Json(5)), "5");
    const std::string quoted = QuoteJson(Json(std::string(200, 'x')));
    // With its quotes the value is 202 bytes long, so it is cut to the limit and the three dots
    // are added on top.
    EXPECT_EQ(quoted.size(), MaxQuotedJsonBytes + 3);
    EXPECT_TRUE(quoted.ends_with("..."));
    const std::string wide = QuoteJson(Json("\"" + std::string(100, '\0') + "\""));
    EXPECT_LE(wide.size(), MaxQuotedJsonBytes + 3);
    // This character takes three bytes in UTF-8, so the 40 of them make 120 bytes. A cut inside
    // one would leave a remainder of 1 or 2 in the check below.
    std::string cars;
    for (int i = 0; i < 40; ++i) {
        cars += "车";
    }
    const std::string cut = QuoteJson(Json(cars));
    EXPECT_EQ((cut.size() - 1 - 3) % 3, 0u);  // the opening quote, whole characters, "..."
}

TEST_F(AssetDatabaseTest, PathsThatCouldLeaveTheContentRootAreRefused) {
    Write("Assets/Inner.asset", R"({"type": "TestInner"})");
    std::filesystem::create_directories(root_ / "Assets");
    // A valid asset placed beside the content root. Since its content would load, a refusal can
    // only come from the path.
    std::ofstream(root_.parent_path() / "racer-outside.asset") << R"({"type": "TestInner"})";
    // The link's own path looks harmless and lies inside the root. Only following it shows that
    // the file is outside.
    std::filesystem::create_symlink(root_.parent_path() / "racer-outside.asset", root_ / "Assets/Link.asset");
    // Steps upwards at the start and in the middle, absolute paths in Unix and Windows form, a
    // backslash as separator, an empty path, and the link made above.
    const char* refused[] = {"../racer-outside.asset",
                             "Assets/../../racer-outside.asset",
                             "/etc/passwd",
                             "C:/Windows/x.asset",
                             "Assets\\Inner.asset",
                             "",
                             "Assets/Link.asset"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_THROW(AssetDatabase::Load(path), AssetPathError);
        bool loaded = false;
        bool failed = false;
        // The asynchronous form does not throw for a bad path. It reports through the failure
        // callback once a frame has run.
        AssetDatabase::LoadAsync(
            path, [&](Asset&) { loaded = true; }, [&](const std::string&, const std::string&) { failed = true; });
        MainLoop::Step(1);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(failed);
    }
    // The file lies outside the content root, so the test removes it itself.
    std::filesystem::remove(root_.parent_path() / "racer-outside.asset");
    // "./" and doubled slashes are harmless and name the same asset.
    Asset* asset = AssetDatabase::Load("./Assets//Inner.asset");
    // The path is normalised before the cache is searched, so both spellings share one object
    // instead of loading the file twice.
    EXPECT_EQ(asset->path(), "Assets/Inner.asset");
    EXPECT_EQ(AssetDatabase::Load("Assets/Inner.asset"), asset);
}

TEST_F(AssetDatabaseTest, CancelledLoadCallsNothing) {
    Write("Assets/Inner.asset", R"({"type": "TestInner"})");
    int calls = 0;
    const auto id = AssetDatabase::LoadAsync(
        "Assets/Inner.asset", [&](Asset&) { ++calls; }, [&](const std::string&, const std::string&) { ++calls; });
    // The first call finds the request and drops it. The second finds nothing to cancel and says
    // so.
    EXPECT_TRUE(AssetDatabase::CancelLoad(id));
    EXPECT_FALSE(AssetDatabase::CancelLoad(id));
    MainLoop::Step(2);
    EXPECT_EQ(calls, 0);
    // The file was not loaded behind the scenes either. A cancelled request leaves no asset that
    // nobody would release.
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

TEST_F(AssetDatabaseTest, TypedLoadOfAnotherKindReleasesIt) {
    Write("Assets/Inner.asset", R"({"type": "TestInner"})");
    // The file itself is good, but its type is not the one asked for. The caller gets an exception
    // and no pointer, so the database has to give back the reference taken on the way.
    EXPECT_THROW(AssetDatabase::Load<TestAllKinds>("Assets/Inner.asset"), AssetLoadError);
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

TEST_F(AssetDatabaseTest, BytesTexturesShadersAndMaterials) {
    // A zero byte and 0xFF would be lost or changed if the data were handled as a C string or as
    // UTF-8 text.
    WriteBytes("Assets/Table/Level.bytes", {0x01, 0x00, 0xFF});
    Write("Assets/Shader/Lit.shader", "void main() {}");
    // A 2 x 1 PNG: red, then half-transparent blue.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::vector<unsigned char> png;
    // The writer hands its output to the callback, which appends to the vector passed as context,
    // so it works whether the data comes in one piece or several. The 8 is the row stride: 2
    // pixels of 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, 2, 1, 4, pixels, 8);
    WriteBytes("Assets/Texture/Road.png", png);
    Write("Assets/Material/Road.mat", R"({"shader": "Racer/Lit", "colors": {"_Color": "#FF8000FF"},
        "floats": {"_Glossiness": 0.5}, "textures": {"_MainTex": "Assets/Texture/Road.png"}, "keywords": ["_FOG"]})");

    auto* bytes = AssetDatabase::Load<TextAsset>("Assets/Table/Level.bytes");
    EXPECT_EQ(bytes->bytes(), (std::vector<std::uint8_t>{0x01, 0x00, 0xFF}));
    EXPECT_EQ(AssetDatabase::Load<ShaderAsset>("Assets/Shader/Lit.shader")->source(), "void main() {}");

    auto* material = AssetDatabase::Load<MaterialAsset>("Assets/Material/Road.mat");
    EXPECT_EQ(material->shader, "Racer/Lit");
    // The green part of #FF8000FF is 0x80, or 128, which becomes 128 / 255, about 0.502. It is
    // compared with a tolerance because it is a float.
    EXPECT_NEAR(material->colors.at("_Color").g, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(material->floats.at("_Glossiness"), 0.5f);
    EXPECT_EQ(material->keywords, std::vector<std::string>{"_FOG"});
    Texture2D* texture = material->textures.at("_MainTex");
    ASSERT_NE(texture, nullptr);
    // The material points at the texture the database has cached under that path, not at a private
    // copy.
    EXPECT_EQ(texture, AssetDatabase::FindLoaded("Assets/Texture/Road.png"));
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    // The alpha of 128 must come through unchanged, and so must the blue of 255 beside it, which
    // premultiplying by alpha would halve.
    EXPECT_EQ(texture->GetPixel32(1, 0), Color32(0, 0, 255, 128));

    // "color" for "colors" must fail the load. If it were ignored, the material would silently
    // lose its colours.
    Write("Assets/Material/Typo.mat", R"({"shader": "x", "color": {}})");
    EXPECT_THROW(AssetDatabase::Load("Assets/Material/Typo.mat"), AssetLoadError);
}

TEST_F(AssetDatabaseTest, ResetFreesEverythingAndForgetsRequests) {
    Write("Assets/Inner.asset", R"({"type": "TestInner"})");
    // This reference is deliberately not released: the reset has to free the asset although its
    // count is still 1.
    AssetDatabase::Load("Assets/Inner.asset");
    bool loaded = false;
    AssetDatabase::LoadAsync("Assets/Inner.asset", [&](Asset&) { loaded = true; });
    ResetGlobalState();
    // With the root back in place the file can be found again, so a request that survived the
    // reset would complete in the steps below and be caught.
    AssetDatabase::SetContentRoot(root_);
    MainLoop::Step(2);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

// Encodes a single row of RGBA pixels, so `rgba` must hold at least width * 4 bytes.
std::vector<std::uint8_t> PngOf(const std::vector<unsigned char>& rgba, int width) {
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, 1, 4, rgba.data(), width * 4);
    return png;
}

// A template's images are decoded side by side before it is built: each arrives as its own load
// would make it, a bad one fails the template with its own reason, and what was decoded for a
// failed load is not kept.
TEST_F(AssetDatabaseTest, ImagesDecodedAheadOfATemplateAreTheFilesAndFailAsTheirOwnLoads) {
    WriteBytes("Assets/Red.png", PngOf({255, 0, 0, 255}, 1));
    WriteBytes("Assets/Blue.png", PngOf({0, 0, 255, 128, 0, 0, 255, 128}, 2));
    WriteBytes("Assets/Green.png", PngOf({0, 255, 0, 255}, 1));
    Write("Assets/Bad.png", "not a picture");
    Write("Assets/Good.mat", R"({"shader": "Racer/Lit", "textures": {"_A": "Assets/Red.png",
        "_B": "Assets/Blue.png", "_C": "./Assets/Blue.png"}})");
    auto* good = AssetDatabase::Load<MaterialAsset>("Assets/Good.mat");
    EXPECT_EQ(good->textures.at("_A")->GetPixel32(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(good->textures.at("_B")->width(), 2);
    EXPECT_EQ(good->textures.at("_B")->GetPixel32(1, 0), Color32(0, 0, 255, 128));
    // "./Assets/Blue.png" is the same file under another spelling, so both names share one
    // texture, and the material holds one reference to it, not two.
    EXPECT_EQ(good->textures.at("_C"), good->textures.at("_B"));
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/Blue.png")->referenceCount(), 1);

    // Two of the three images are faulty. The error has to be the one for the undecodable image,
    // and the good image between them must not stay loaded.
    Write("Assets/Broken.mat", R"({"shader": "Racer/Lit", "textures": {"_A": "Assets/Bad.png",
        "_B": "Assets/Green.png", "_C": "Assets/Missing.png"}})");
    try {
        AssetDatabase::Load("Assets/Broken.mat");
        FAIL() << "a bad image loaded";
    } catch (const AssetLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Assets/Bad.png"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("image cannot be decoded"), std::string::npos) << e.what();
    }
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/Green.png"), nullptr) << "decoded for nothing, then dropped";
    // Here the first image is good and the second has no file, so the good one must be given up
    // when the material fails.
    Write("Assets/Missing.mat", R"({"shader": "Racer/Lit", "textures": {"_A": "Assets/Green.png",
        "_B": "Assets/Missing.png"}})");
    EXPECT_THROW(AssetDatabase::Load("Assets/Missing.mat"), AssetLoadError);
    EXPECT_EQ(AssetDatabase::FindLoaded("Assets/Green.png"), nullptr);
    // After taking part in two failed loads, the good image still loads by itself with the right
    // pixels.
    EXPECT_EQ(AssetDatabase::Load<Texture2D>("Assets/Green.png")->GetPixel32(0, 0), Color32(0, 255, 0, 255));
}

// A freed texture's pixels are kept for the next decode of the same bytes, unless they were painted
// on; another file is never taken for it.
TEST(Texture2DTest, ADecodeAgainTakesBackTheFreedPixelsButNeverPaintedOnes) {
    const std::vector<std::uint8_t> red = PngOf({255, 0, 0, 255, 255, 0, 0, 255}, 2);
    std::vector<std::uint8_t> other = PngOf({254, 0, 0, 255, 254, 0, 0, 255}, 2);
    auto painted = Texture2D::Decode(red);
    // Painting changes the pixels without changing the file's bytes. If they were kept, the next
    // decode of `red` would return (1, 2, 3, 4) at this place.
    painted->SetPixel32(0, 0, Color32(1, 2, 3, 4));
    painted.reset();
    auto kept = Texture2D::Decode(red);
    EXPECT_EQ(kept->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "painted pixels are not kept";
    // The address is noted only to be compared after the texture is freed, never to be read
    // through. std::as_const keeps the access read-only, so it cannot count as painting.
    const std::uint8_t* keptPixels = std::as_const(*kept).pixels().data();
    const std::uint64_t keptVersion = kept->version();
    kept.reset();
    const auto again = Texture2D::Decode(red);
    EXPECT_EQ(std::as_const(*again).pixels().data(), keptPixels) << "taken back, not decoded";
    EXPECT_EQ(again->width(), 2);
    EXPECT_EQ(again->GetPixel32(1, 0), Color32(255, 0, 0, 255));
    // The memory is the same but the version is new, so a copy keyed by the old version is not
    // taken for this texture.
    EXPECT_NE(again->version(), keptVersion);
    // `other` has the same size and differs from `red` by one step of red, so a match on the
    // dimensions alone would return the wrong pixels.
    EXPECT_EQ(Texture2D::Decode(other)->GetPixel32(1, 0), Color32(254, 0, 0, 255));
    other.resize(other.size() / 2);  // a broken file is refused, not mistaken for one decoded before
    EXPECT_THROW(Texture2D::Decode(other), std::runtime_error);
}

// The renderer keys its GPU copies by texture address and version: a texture made where a freed one
// lived must not share its version (a reloaded button once drew with an unloaded vehicle icon).
TEST(Texture2DTest, VersionsAreUniqueAcrossTextures) {
    auto first = std::make_unique<Texture2D>(2, 2);
    first->Apply();
    const std::uint64_t freed = first->version();
    first.reset();
    Texture2D second(2, 2);
    // Only the versions are compared, since `second` need not sit at the freed address. Counters
    // kept per texture would fail here: if each started at 0, both would read 1 after one Apply().
    EXPECT_NE(second.version(), freed);
    second.Apply();
    EXPECT_NE(second.version(), freed);
}

}  // namespace
}  // namespace engine::testing
