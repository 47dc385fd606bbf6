/*
 * Exercises the static helpers of CommonUtility, from hash codes and screen layout to textures,
 * random picks, camera projection, coroutines and pooled components. Many of them read global
 * state such as the screen size, the random seed, the camera lookups or the coroutine hooks, so
 * tests set that state first and then check the result. The fixture resets the engine before and
 * after each test and puts the lookups and hooks back, which keeps one test from affecting the
 * next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/Screen.h"
#include "engine/math/MathTestUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/pool/ReferencePool.h"
#include "game/core/CommonUtility.h"
#include "game/core/Exceptions.h"
#include "support/ExpectError.h"

namespace game {
namespace {

using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

class CommonUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override {
        CameraLocator::mainCamera = savedMain;
        CameraLocator::uiCamera = savedUi;
        // Coroutines() returns a reference, so this assignment restores the live hooks.
        CommonUtility::Coroutines() = savedHooks;
        engine::ResetGlobalState();
    }

    // Initialised when the fixture is constructed, before a test body can replace the lookups or
    // hooks.
    CameraLocator::Lookup savedMain = CameraLocator::mainCamera;
    CameraLocator::Lookup savedUi = CameraLocator::uiCamera;
    CoroutineHooks savedHooks = CommonUtility::Coroutines();
};

TEST_F(CommonUtilityTest, PlaceSuffixes) {
    const std::pair<int, const char*> cases[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},  {0, "th"},  {4, "th"},
        {11, "th"}, {12, "th"}, {13, "th"}, {21, "th"}, {-1, "th"},  // only 1, 2 and 3 have their own suffix
    };
    for (const auto& [place, suffix] : cases) {
        EXPECT_EQ(CommonUtility::GetPlaceSuffix(place), suffix) << place;
    }
}

TEST_F(CommonUtilityTest, UtcNowIsWholeSecondsOfTheSystemClock) {
    // Rounded down like the value under test; otherwise a start at 100.7 would seem later than a
    // result of 100. The upper bound of two seconds leaves room for the clock to tick over between
    // the calls.
    const double before =
        std::floor(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    const double now = CommonUtility::UtcNow();
    EXPECT_EQ(now, std::floor(now));
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2.0);
}

TEST_F(CommonUtilityTest, CombineHashCodesWrapsLikeHashArithmetic) {
    // The rule is (first * 33) ^ second, here 33 ^ 2 = 35.
    EXPECT_EQ(CommonUtility::CombineHashCodes(1, 2), (1 * 33) ^ 2);
    EXPECT_EQ(CommonUtility::CombineHashCodes(-7, 5), (-7 * 33) ^ 5);
    // The product no longer fits an int. Unsigned arithmetic wraps by definition, while signed
    // overflow would be undefined, so the expected value is computed unsigned and gives
    // 0x7FFFFFDF.
    EXPECT_EQ(CommonUtility::CombineHashCodes(0x7FFFFFFF, 0), static_cast<int>(0x7FFFFFFFu * 33u));
}

TEST_F(CommonUtilityTest, WideScreensGetACentredPortraitColumn) {
    struct Case {
        int width, height;
        bool wide;
        float scale;
    };
    // The scale is the share of the width that a 9:16 column takes, 0.5625 * height / width,
    // capped at 1. For 1920 x 1080 that is 0.5625 * 0.5625 = 0.31640625.
    const Case cases[] = {
        {540, 960, false, 1.0f},    // exactly 9:16
        {1080, 2340, false, 1.0f},  // taller phones
        {1000, 1000, true, 0.5625f},
        {1920, 1080, true, 0.31640625f},
    };
    engine::Camera* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        // An unusual rectangle, so that leaving it alone on narrow screens can be told from
        // resetting it to the full view.
        camera->SetRect(Rect(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(CommonUtility::IsWidthScreen(), c.wide) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(), c.scale);
        CommonUtility::CameraRectAdapte(camera);
        // The spare width is split evenly: at 1000 x 1000 the column starts at (1 - 0.5625) / 2 =
        // 0.21875. Screens that are not wide keep their rectangle.
        const Rect expected = c.wide ? Rect((1 - c.scale) * 0.5f, 0, c.scale, 1) : Rect(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_EQ(camera->rect(), expected);
        // Restoring means the full view, not the rectangle the camera had before it was adapted.
        CommonUtility::RestoreCameraRect(camera);
        EXPECT_EQ(camera->rect(), Rect(0, 0, 1, 1));
    }
    CommonUtility::CameraRectAdapte(nullptr);
    CommonUtility::RestoreCameraRect(nullptr);
}

TEST_F(CommonUtilityTest, NotchIsAnyDifferenceBetweenSafeAreaAndScreen) {
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
    // No resolution is set in this test; the numbers rely on a screen of 540 x 960 after the
    // reset. A height of 900 differs from 960, which counts as a notch.
    Screen::SetSafeArea(Rect(0, 0, 540, 900));
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    Screen::SetSafeArea(Rect(0, 30, 540, 960));  // moved but same size
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());
}

TEST_F(CommonUtilityTest, ClearTexturesAndDestroyThem) {
    engine::RenderTexture* previous = engine::RenderTexture::New(2, 2);
    engine::RenderTexture* texture = engine::RenderTexture::New(2, 2);
    // Fills colour and depth with values other than the cleared ones, so that a Clear which missed
    // either would show.
    texture->Clear(true, true, engine::Color::red(), 0.5f);
    // Another texture is active during the call, to prove that Clear puts the active target back.
    engine::RenderTexture::SetActive(previous);
    CommonUtility::Clear(texture);
    EXPECT_EQ(texture->GetPixel(0, 1), engine::Color::clear());
    EXPECT_FLOAT_EQ(texture->GetDepth(0, 1), 1.0f);
    EXPECT_EQ(engine::RenderTexture::active(), previous);
    CommonUtility::Clear(nullptr);

    // The id is read first because DestroyRenderTexture sets the caller's pointer to null; the
    // lookup by id then shows that the object itself is gone.
    const int id = texture->GetInstanceID();
    CommonUtility::DestroyRenderTexture(texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(engine::RenderTexture::Find(id), nullptr);
    // The pointer is null by now, so this second call checks that null is accepted.
    CommonUtility::DestroyRenderTexture(texture);
}

TEST_F(CommonUtilityTest, ShuffleArrayPermutesFromTheStartIndexOnly) {
    std::vector<int> original(10);
    std::iota(original.begin(), original.end(), 0);
    engine::Random::InitState(3);
    std::vector<int> list = original;
    // Entries 0 to 3 must stay in place; only the six from index 4 on may move.
    CommonUtility::ShuffleArray(list, 4);
    EXPECT_TRUE(std::equal(list.begin(), list.begin() + 4, original.begin()));
    EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
    // A shuffle can by chance return the original order, so this check depends on the seed chosen
    // above.
    EXPECT_NE(list, original);
    // A start at the end of the list or beyond it leaves nothing to shuffle and is not an error.
    for (int start : {10, 11}) {
        std::vector<int> same = original;
        CommonUtility::ShuffleArray(same, start);
        EXPECT_EQ(same, original);
    }
    std::vector<int> one{7};
    CommonUtility::ShuffleArray(one, -1);  // at most one element: nothing, not even the check
    // With ten elements the start index is checked, and a negative one is refused.
    EXPECT_THROW(CommonUtility::ShuffleArray(list, -1), ArgumentOutOfRangeException);
}

TEST_F(CommonUtilityTest, RandomPicksAreDeterministicForASeed) {
    const std::vector<int> list{10, 20, 30, 40};
    std::vector<int> first, second;
    std::vector<bool> coins;
    for (auto* out : {&first, &second}) {
        // Seeding again before each round restarts the sequence, which is why both rounds must
        // pick the same fifty values.
        engine::Random::InitState(11);
        for (int i = 0; i < 50; ++i) out->push_back(CommonUtility::RandomSelectInList(list));
    }
    EXPECT_EQ(first, second);
    for (int v : first) EXPECT_TRUE(v % 10 == 0 && v >= 10 && v <= 40);
    int heads = 0;
    for (int i = 0; i < 100; ++i) heads += CommonUtility::RandomBoolean() ? 1 : 0;
    // Loose bounds: the test asks only that both outcomes occur, not that they are balanced.
    EXPECT_GT(heads, 0);
    EXPECT_LT(heads, 100);
    std::vector<int> empty;
    // An empty list has nothing to return, so the pick throws instead of inventing a default.
    EXPECT_THROW(CommonUtility::RandomSelectInList(empty), ArgumentOutOfRangeException);
}

TEST_F(CommonUtilityTest, WorldPointToRectangleGoesThroughBothCameras) {
    // Main camera at the origin looking +Z; UI camera orthographic over a 540 x 960 canvas plane.
    engine::Camera* main = engine::GameObject::Create("main")->AddComponent<engine::Camera>();
    engine::Camera* ui = engine::GameObject::Create("ui")->AddComponent<engine::Camera>();
    ui->SetOrthographic(true);
    // The orthographic size is half the visible height, so 480 shows 960 units and one canvas unit
    // equals one screen pixel.
    ui->SetOrthographicSize(480);
    // Moved back so that the canvas plane at z = 0 lies in front of the UI camera.
    ui->transform()->SetPosition(Vector3(0, 0, -100));
    engine::RectTransform* canvas = engine::GameObject::Create("canvas")->AddComponent<engine::RectTransform>();

    Vector2 local;
    // Straight ahead of the main camera: the centre of the screen, the canvas origin.
    ASSERT_TRUE(CommonUtility::WorldPointToLocalPointInRectangle(canvas, Vector3(0, 0, 10), main, ui, local));
    EXPECT_TRUE(mathtest::Near(local, Vector2(0, 0), 1e-2f));
    // On the right edge of the main view: the right edge of the canvas.
    const float edge = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad) * (540.0f / 960.0f);
    // At depth 10, half the view height is 10 * tan(30°), about 5.77; times the aspect 0.5625 this
    // gives edge at about 3.25. It projects to pixel 540, which is 270 right of the centre.
    ASSERT_TRUE(CommonUtility::WorldPointToLocalPointInRectangle(canvas, Vector3(edge, 0, 10), main, ui, local));
    EXPECT_TRUE(mathtest::Near(local, Vector2(270, 0), 1e-1f));

    // The located cameras, and the error without a main camera.
    CameraLocator::mainCamera = nullptr;
    // This overload takes no cameras and asks CameraLocator for them, so an unset main camera
    // lookup ends in an exception.
    test::ExpectThrowWithMessage<GameLogicException>(
        [&] { CommonUtility::WorldPointToLocalPointInRectangle(canvas, Vector3::zero(), local); },
        "场景中没有GameMainCamera");
    // Static so that the lambda can read it without a capture. It is assigned separately because a
    // static initialiser runs only once, and a repeated run of the test needs its own camera.
    static engine::Camera* located = nullptr;
    located = main;
    CameraLocator::mainCamera = [] { return located; };
    CameraLocator::uiCamera = nullptr;  // no UI camera: an overlay canvas in screen pixels
    // Without a UI camera, screen pixels serve directly as canvas plane coordinates. The canvas
    // therefore moves to the screen centre, and pixel 540 becomes 540 - 270 = 270 locally.
    canvas->transform()->SetPosition(Vector3(270, 480, 0));
    ASSERT_TRUE(CommonUtility::WorldPointToLocalPointInRectangle(canvas, Vector3(edge, 0, 10), local));
    EXPECT_TRUE(mathtest::Near(local, Vector2(270, 0), 1e-1f));
}

// Supplies a routine to pass around; the test never advances it, since its hooks only record
// calls.
Routine OneStep() {
    co_yield nullptr;
}

TEST_F(CommonUtilityTest, CoroutineCallsForwardOnlyWhenTheRunnerIsWired) {
    const Routine routine = OneStep();
    // Until hooks are installed, starting yields an invalid routine and the other three calls do
    // nothing.
    EXPECT_FALSE(CommonUtility::StartCoroutine(routine).IsValid());
    CommonUtility::StopCoroutine(routine);
    CommonUtility::BindTarget(routine, this);
    CommonUtility::KillCoroutine(this);

    // Static for the sake of the captureless hooks, and cleared because it keeps its contents if
    // the test runs again in the same process.
    static std::vector<std::string> calls;
    calls.clear();
    CommonUtility::Coroutines() = CoroutineHooks{
        [](Routine r) {
            calls.push_back("start");
            return r;
        },
        [](const Routine&) { calls.push_back("stop"); },
        [](const Routine&, const void*) { calls.push_back("bind"); },
        [](const void*) { calls.push_back("kill"); },
    };
    // The caller gets back whatever the start hook returns, here the same routine.
    EXPECT_EQ(CommonUtility::StartCoroutine(routine), routine);
    CommonUtility::StopCoroutine(routine);
    CommonUtility::BindTarget(routine, this);
    CommonUtility::KillCoroutine(this);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop", "bind", "kill"}));
}

// Implements the extra interface through which the helper reports that the object came from the
// pool; PooledRecord lacks it and covers the other case.
struct PooledComponent : framework::IReference, IReferencePoolCreated {
    bool fromPool = false;
    void Clear() override {}
    void SetIsCreatedFromReferencePool(bool value) override { fromPool = value; }
};
struct PooledRecord : framework::IReference {
    void Clear() override {}
};

TEST_F(CommonUtilityTest, ComponentsFromTheReferencePoolAreMarked) {
    PooledComponent* component = CommonUtility::CreateComponentFromReferencePool<PooledComponent>();
    EXPECT_TRUE(component->fromPool);
    EXPECT_EQ(framework::ReferencePool::UsingCount<PooledComponent>(), 1u);
    framework::ReferencePool::Release(component);
    // The released component is handed out again instead of a new one. Each object taken is
    // released once more at the end, so none stays in use.
    EXPECT_EQ(CommonUtility::CreateComponentFromReferencePool<PooledComponent>(), component);
    PooledRecord* record = CommonUtility::CreateComponentFromReferencePool<PooledRecord>();
    EXPECT_NE(record, nullptr) << "other pooled types are taken as they are";
    framework::ReferencePool::Release(record);
    framework::ReferencePool::Release(component);
}

TEST_F(CommonUtilityTest, SharedConstants) {
    EXPECT_EQ(CommonUtility::WhiteClearColor, engine::Color(1, 1, 1, 0));
    // The shared array has exactly one slot, which is null as long as nothing has been stored in
    // it.
    EXPECT_EQ(CommonUtility::CacheOneColliderArray().size(), 1u);
    EXPECT_EQ(CommonUtility::CacheOneColliderArray()[0], nullptr);
}

}  // namespace
}  // namespace game
