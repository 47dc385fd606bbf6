/*
 * Checks small shared types of the game core: layer numbers against their masks, the closed float
 * range, exception texts and type names with or without namespaces. Expected values are mostly
 * written out literally, so renumbering a layer or rewording a message shows up here.
 */
#include <gtest/gtest.h>

#include "engine/core/GlobalState.h"
#include "engine/math/Random.h"
#include "game/core/Exceptions.h"
#include "game/core/GameLayer.h"
#include "game/core/GameRendererIndex.h"
#include "game/core/Ranges.h"

namespace game {
namespace commontest {
// Sits in a named namespace because its full name is compared as text; inside the unnamed one that
// name would depend on the compiler.
struct LevelTable {};
}  // namespace commontest

namespace {

TEST(CommonTypesTest, LayerMasksAreOneBitPerLayer) {
    const std::pair<int, int> layers[] = {
        {GameLayer::Default, GameLayerMask::Default},
        {GameLayer::IgnoreRaycast, GameLayerMask::IgnoreRaycast},
        {GameLayer::Water, GameLayerMask::Water},
        {GameLayer::UI, GameLayerMask::UI},
        {GameLayer::Road, GameLayerMask::Road},
        {GameLayer::Car, GameLayerMask::Car},
        {GameLayer::RoadVolume, GameLayerMask::RoadVolume},
        {GameLayer::FinishLine, GameLayerMask::FinishLine},
        {GameLayer::Wall, GameLayerMask::Wall},
        {GameLayer::Crop, GameLayerMask::Crop},
        {GameLayer::StopVolume, GameLayerMask::StopVolume},
        {GameLayer::FinishRoadBanner, GameLayerMask::FinishRoadBanner},
    };
    for (const auto& [layer, mask] : layers) {
        // For example, Road is layer 7, so its mask must be 1 << 7 = 128.
        EXPECT_EQ(mask, 1 << layer) << layer;
    }
    // The loop would still pass if a layer and its mask moved together, so some values are also
    // fixed as plain numbers; 16384 is 1 << 14.
    EXPECT_EQ(GameLayer::Road, 7);
    EXPECT_EQ(GameLayerMask::FinishRoadBanner, 16384);
    EXPECT_EQ(GameLayerMask::None, 0);
    EXPECT_EQ(GameRendererIndex::DeformableCarsRenderer, 3);
}

TEST(CommonTypesTest, RangeFloatContainsItsEndsAndDrawsInside) {
    const RangeFloat range{1.5f, 2.5f};
    EXPECT_TRUE(range.Contain(1.5f));
    EXPECT_TRUE(range.Contain(2.5f));
    EXPECT_FALSE(range.Contain(1.4999f));
    EXPECT_FALSE(range.Contain(2.5001f));
    // A fixed seed makes the hundred draws the same on each run.
    engine::Random::InitState(5);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(range.Contain(range.RandomValue()));
    // A range of zero width is valid and yields its single value exactly.
    EXPECT_EQ((RangeFloat{3, 3}).RandomValue(), 3.0f);
}

TEST(CommonTypesTest, ExceptionMessages) {
    EXPECT_STREQ(GameLogicException("逻辑错误").what(), "逻辑错误");
    // For<> takes the table name from the type, whereas the constructor used further down takes it
    // as given text.
    const auto missing = TableKeyNotFoundException::For<commontest::LevelTable>(-12);
    EXPECT_STREQ(missing.what(), "table game::commontest::LevelTable no key: -12");
    EXPECT_EQ(missing.Key(), -12);
    EXPECT_STREQ(TableKeyNotFoundException("game::CarTable", 3).what(), "table game::CarTable no key: 3");
}

TEST(CommonTypesTest, TypeNamesKeepOrDropTheNamespaces) {
    EXPECT_EQ(FullTypeName(typeid(commontest::LevelTable)), "game::commontest::LevelTable");
    EXPECT_EQ(ShortTypeName(typeid(commontest::LevelTable)), "LevelTable");
    EXPECT_EQ(ShortTypeName(typeid(int)), "int");
}

}  // namespace
}  // namespace game
