/*
 * Tests the static helpers of ExtensionUtility: random picks and list changes, building and
 * searching transform hierarchies, switching objects, colliders and effects, and small colour,
 * time and vector conversions. The tests build small scenes or plain lists, call a helper and
 * compare the result, and many also pass null or empty input to fix what the helper does then. The
 * fixture resets the engine's global state around each test, so the tests do not depend on the
 * order they run in. Tests that check a random sequence seed the generator themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/math/MathTestUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/ArgumentExceptions.h"
#include "game/entity/ExtensionUtility.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using mathtest::Near;

class CommonExtensionUtilityTest : public ::testing::Test {
protected:
    // Reset on both sides: the first keeps out what earlier tests left behind, the second keeps
    // this test's objects from reaching later ones.
    void SetUp() override { engine::ResetGlobalState(); }
    void TearDown() override { engine::ResetGlobalState(); }

    // root/a/b, each a new object.
    static Transform* Chain(Transform*& root) {
        // The root goes back through the parameter and the leaf b through the return value; a is
        // reached from either of them.
        root = GameObject::Create("root")->transform();
        return ExtensionUtility::CreateHierarchy(root, "a/b");
    }
};

TEST_F(CommonExtensionUtilityTest, RandomRangeIntIncludesMaxAndCollapsesWhenMinIsMax) {
    struct Case {
        RangeInt range;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {{5, 5}, 5, 5}, {{-3, -3}, -3, -3},
        {{0, 2}, 0, 2}, {{INT_MAX - 1, INT_MAX}, INT_MAX - 1, INT_MAX},  // max + 1 would overflow
        {{4, 1}, 4, 4},                                                  // inverted: min
    };
    // With a fixed seed the draws repeat from run to run. The ranges hold at most three values, so
    // 200 draws are ample to meet both ends.
    engine::Random::InitState(7);
    for (const Case& c : cases) {
        // Both trackers start at the opposite extreme, so the first draw already replaces them or
        // equals them.
        int seenLow = INT_MAX;
        int seenHigh = INT_MIN;
        for (int i = 0; i < 200; ++i) {
            const int v = ExtensionUtility::Random(c.range);
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        EXPECT_EQ(seenLow, c.lowest) << c.range.min << ".." << c.range.max;
        EXPECT_EQ(seenHigh, c.highest) << c.range.min << ".." << c.range.max;
    }
}

TEST_F(CommonExtensionUtilityTest, ShuffleCountZeroOrOneKeepsTheListAndMinusOneMovesEveryElement) {
    std::vector<int> original(9);
    std::iota(original.begin(), original.end(), 0);
    for (int count : {0, 1}) {
        std::vector<int> list = original;
        // A count below 2 leaves nothing to swap, so the order must be untouched, not merely hold
        // the same elements.
        ExtensionUtility::Shuffle(list, count);
        EXPECT_EQ(list, original) << count;
    }
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> list = original;
        ExtensionUtility::Shuffle(list, -1);
        // No element may be lost or doubled by the swaps.
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), original.begin()));
        for (int i = 0; i < 9; ++i) {
            // An even shuffle of 9 elements leaves at least one in place about 63 % of the time.
            // Twenty seeds without a single one show that an element is never swapped with itself,
            // so do not replace this helper with std::shuffle.
            EXPECT_NE(list[i], i) << "seed " << seed << " left " << i << " in place";
        }
    }
    std::vector<int> list = original;
    ExtensionUtility::Shuffle(list, 2);  // only element 0 is swapped away
    EXPECT_NE(list[0], 0);
}

TEST_F(CommonExtensionUtilityTest, ShuffleIsDeterministicForASeed) {
    std::vector<int> a(16), b(16);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    engine::Random::InitState(99);
    ExtensionUtility::Shuffle(a, -1);
    // The first shuffle has advanced the generator, so it is seeded again to give the second one
    // the same draws.
    engine::Random::InitState(99);
    ExtensionUtility::Shuffle(b, -1);
    EXPECT_EQ(a, b);
}

TEST_F(CommonExtensionUtilityTest, RandomElementAndSafeRemoveElement) {
    // An empty list yields a value-initialised element, which is 0 for int, rather than an error.
    EXPECT_EQ(ExtensionUtility::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(ExtensionUtility::RandomElement(std::vector<std::string>{"only"}), "only");

    std::vector<int> list{1, 2, 1};
    // Only the first match goes: {1, 2, 1} without 1 is {2, 1}, not {2}.
    EXPECT_EQ(ExtensionUtility::SafeRemoveElement(&list, 1), &list);
    EXPECT_EQ(list, (std::vector<int>{2, 1}));
    // The list is returned although it holds no 5, so the return value does not tell whether
    // anything was removed. Null comes back only for a null or empty list, as below.
    EXPECT_EQ(ExtensionUtility::SafeRemoveElement(&list, 5), &list);
    std::vector<int> empty;
    EXPECT_EQ(ExtensionUtility::SafeRemoveElement(&empty, 1), nullptr);
    // The element type has to be named here, because it cannot be deduced from nullptr.
    EXPECT_EQ(ExtensionUtility::SafeRemoveElement<int>(nullptr, 1), nullptr);
}

TEST_F(CommonExtensionUtilityTest, HierarchyPathsNamesAndLookups) {
    Transform* root = nullptr;
    Transform* b = Chain(root);
    // The scene path ends in a slash and includes the topmost object.
    EXPECT_EQ(ExtensionUtility::PathInScene(b->gameObject()), "root/a/b/");
    EXPECT_EQ(ExtensionUtility::PathInScene(nullptr), "null game object");
    // Names run from the top down and leave out the given root; with a null root they go all the
    // way up and include it.
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(b, root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ExtensionUtility::GetHierarchyNames(b, nullptr), (std::vector<std::string>{"root", "a", "b"}));

    const std::vector<std::string> names{"a", "b"};
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, names), b);
    const std::vector<std::string> missing{"a", "x"};
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, missing), nullptr);
    // An empty list of names finds nothing, not the root itself. CreateHierarchy differs here: its
    // empty path returns the root.
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(root, {}), nullptr);
    EXPECT_EQ(ExtensionUtility::FindChildByHierarchyNames(nullptr, names), nullptr);
}

TEST_F(CommonExtensionUtilityTest, CreateHierarchyMakesNewLocallyResetObjects) {
    Transform* root = GameObject::Create("root")->transform();
    // The root is moved and scaled so that a local reset can be told from a world one: the leaf
    // must have local position zero and local scale one, although its world position is (1, 2, 3).
    root->SetPosition(Vector3(1, 2, 3));
    root->SetLocalScale(Vector3(2, 2, 2));
    // The empty part between the two slashes is skipped, so only x and y are made.
    Transform* leaf = ExtensionUtility::CreateHierarchy(root, "x//y");
    EXPECT_EQ(leaf->name(), "y");
    EXPECT_EQ(leaf->parent()->name(), "x");
    EXPECT_EQ(leaf->parent()->parent(), root);
    EXPECT_TRUE(Near(leaf->localPosition(), Vector3::zero()));
    EXPECT_TRUE(Near(leaf->localScale(), Vector3::one()));
    EXPECT_NE(ExtensionUtility::CreateHierarchy(root, "x"), leaf->parent()) << "always new objects";
    EXPECT_EQ(ExtensionUtility::CreateHierarchy(root, ""), root);
}

// An empty component that exists only to be searched for.
struct Marker : engine::Component {};

TEST_F(CommonExtensionUtilityTest, FindComponentThroughParentSkipsTheStart) {
    Transform* root = nullptr;
    Transform* b = Chain(root);
    b->gameObject()->AddComponent<Marker>();
    // The Marker on b itself does not count, and neither a nor the root has one yet.
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(b), nullptr);
    Marker* top = root->gameObject()->AddComponent<Marker>();
    // The search goes past a, which has no Marker, up to the root.
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(b), top);
    EXPECT_EQ(ExtensionUtility::FindComponentThroughParent<Marker>(nullptr), nullptr);
}

TEST_F(CommonExtensionUtilityTest, ResetTransformLocalHonoursEachIgnoreFlag) {
    struct Case {
        bool ignorePosition, ignoreRotation, ignoreScale;
    };
    const Vector3 position(1, 2, 3);
    const engine::Quaternion rotation = engine::Quaternion::Euler(10, 20, 30);
    const Vector3 scale(2, 3, 4);
    // No flag, each flag alone and all three together, so a flag that affected the wrong part of
    // the transform would show.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, true}, Case{true, true, true}}) {
        Transform* t = GameObject::Create("t")->transform();
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
        ExtensionUtility::ResetTransformLocal(t, c.ignorePosition, c.ignoreRotation, c.ignoreScale);
        EXPECT_TRUE(Near(t->localPosition(), c.ignorePosition ? position : Vector3::zero()));
        EXPECT_TRUE(
            mathtest::SameRotation(t->localRotation(), c.ignoreRotation ? rotation : engine::Quaternion::identity()));
        EXPECT_TRUE(Near(t->localScale(), c.ignoreScale ? scale : Vector3::one()));
    }
    // Null must be accepted without a crash; the flags can be left out.
    ExtensionUtility::ResetTransformLocal(nullptr);
}

TEST_F(CommonExtensionUtilityTest, AlignTransformsCopiesTheWorldPose) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition(Vector3(5, 0, 0));
    Transform* from = GameObject::Create("from")->transform();
    // The parent's offset tells world from local: copying the target's values as local ones would
    // put the object at (6, 2, 3) instead of (1, 2, 3).
    from->SetParent(parent);
    Transform* target = GameObject::Create("target")->transform();
    target->SetPositionAndRotation(Vector3(1, 2, 3), engine::Quaternion::Euler(0, 90, 0));
    ExtensionUtility::AlignTransforms(from, target);
    EXPECT_TRUE(Near(from->position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(mathtest::SameRotation(from->rotation(), target->rotation()));
    ExtensionUtility::AlignTransforms(nullptr, target);
    ExtensionUtility::AlignTransforms(from, nullptr);
}

TEST_F(CommonExtensionUtilityTest, ActivationAndColliderSwitchesSkipNulls) {
    GameObject* a = GameObject::Create("a");
    engine::BoxCollider* box = a->AddComponent<engine::BoxCollider>();
    // The null entry must be passed over without stopping the call, and the real object must still
    // be switched.
    const std::array<GameObject*, 2> objects{a, nullptr};
    ExtensionUtility::SetActive(objects, false);
    EXPECT_FALSE(a->activeSelf());
    ExtensionUtility::SetActive(objects, true);
    EXPECT_TRUE(a->activeSelf());
    ExtensionUtility::SetActive({}, false);

    const std::array<engine::Collider*, 2> colliders{box, nullptr};
    ExtensionUtility::SetEnable(colliders, false);
    EXPECT_FALSE(box->enabled());
    ExtensionUtility::SetEnable(colliders, true);
    EXPECT_TRUE(box->enabled());
}

TEST_F(CommonExtensionUtilityTest, AverageCenterOfColliderBounds) {
    std::vector<engine::Collider*> colliders;
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(4, 2, 0)}) {
        GameObject* go = GameObject::Create("box");
        go->transform()->SetPosition(p);
        colliders.push_back(go->AddComponent<engine::BoxCollider>());
    }
    // The mean of the centres (0, 0, 0) and (4, 2, 0) is (2, 1, 0).
    EXPECT_TRUE(Near(ExtensionUtility::GetAverageCenterPosition(&colliders), Vector3(2, 1, 0)));
    std::vector<engine::Collider*> none;
    // An empty list gives zero rather than a division by a count of 0, while a null list throws.
    EXPECT_TRUE(Near(ExtensionUtility::GetAverageCenterPosition(&none), Vector3::zero()));
    try {
        ExtensionUtility::GetAverageCenterPosition(nullptr);
        // Reached only if the call above did not throw.
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "colliders");
    }
}

TEST_F(CommonExtensionUtilityTest, EffectSwitches) {
    using engine::ParticleSystem;
    GameObject* root = GameObject::Create("fx");
    // Play on awake is off, so that playing below can come only from the call to Play.
    ParticleSystem* fx = root->AddComponent<ParticleSystem>(ParticleSystem::MainModule{.playOnAwake = false});
    GameObject* childObject = GameObject::Create("child");
    childObject->transform()->SetParent(root->transform());
    ParticleSystem* child = childObject->AddComponent<ParticleSystem>(ParticleSystem::MainModule{.playOnAwake = false});
    const std::array<ParticleSystem*, 2> fxs{fx, nullptr};

    ExtensionUtility::Play(fxs);
    EXPECT_TRUE(child->isPlaying()) << "with children";
    // Some particles must exist before stopping, or the difference between Stop and StopAndClear
    // could not be seen.
    child->Simulate(1.0f);
    ExtensionUtility::Stop(fxs);
    EXPECT_FALSE(child->isEmitting());
    // Stop ends the emission but leaves the living particles; StopAndClear below removes them too.
    EXPECT_GT(child->particleCount(), 0);
    ExtensionUtility::Play(fxs);
    ExtensionUtility::StopAndClear(fxs);
    EXPECT_EQ(child->particleCount(), 0);

    fx->main().playOnAwake = true;
    const std::array<ParticleSystem*, 1> only{fx};
    ExtensionUtility::DisablePlayOnAwake(only);
    EXPECT_FALSE(fx->main().playOnAwake);
    ExtensionUtility::Play({});
}

TEST_F(CommonExtensionUtilityTest, SetAlphaKeepsTheColourAndSetColorRestoresTheActiveTarget) {
    engine::Graphic* g = GameObject::Create("g")->AddComponent<engine::Graphic>();
    g->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    ExtensionUtility::SetAlpha(g, 0.25f);
    EXPECT_EQ(g->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    ExtensionUtility::SetAlpha(nullptr, 0.0f);

    engine::RenderTexture* previous = engine::RenderTexture::New(2, 2);
    engine::RenderTexture* texture = engine::RenderTexture::New(2, 2);
    // A target other than the texture is made active first, so that restoring it can be told from
    // leaving the texture active.
    engine::RenderTexture::SetActive(previous);
    ExtensionUtility::SetColor(texture, engine::Color::red());
    EXPECT_EQ(texture->GetPixel(1, 1), engine::Color::red());
    // The depth is cleared to 1 along with the colour.
    EXPECT_FLOAT_EQ(texture->GetDepth(1, 1), 1.0f);
    EXPECT_EQ(engine::RenderTexture::active(), previous);
    ExtensionUtility::SetColor(nullptr, engine::Color::red());
}

TEST_F(CommonExtensionUtilityTest, SmallConversions) {
    using namespace std::chrono;
    const system_clock::time_point t = system_clock::time_point(seconds(1700000000)) + milliseconds(999);
    // The 999 ms are dropped, as the result is in whole seconds.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(t), 1700000000.0);
    // The time is -0.5 s, which floors to -1; cutting off the fraction would give 0.
    EXPECT_EQ(ExtensionUtility::ConvertToUnixTimestamp(system_clock::time_point(seconds(-1)) + milliseconds(500)), -1.0)
        << "floor, also before 1970";

    EXPECT_TRUE(Near(ExtensionUtility::ChannelMultiply(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12)));
    EXPECT_TRUE(Near(ExtensionUtility::ChannelDivide(Vector3(2, 6, 12), Vector3(2, 3, 4)), Vector3(1, 2, 3)));
    EXPECT_EQ(ExtensionUtility::ChannelMultiply(engine::Vector4(1, 2, 3, 4), engine::Vector4(2, 2, 2, 2)),
              engine::Vector4(2, 4, 6, 8));

    std::array<int, 3> values{1, 2, 3};
    // Clear sets the elements to 0 in place; the array keeps its length.
    ExtensionUtility::Clear(std::span<int>(values));
    EXPECT_EQ(values, (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace game
