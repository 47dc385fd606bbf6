/*
 * Checks the weighted choice of a content variant and how it is remembered in the save. A draw
 * walks the default's weight first and then the configs in order, and a null config stands for the
 * default content. The assignment check sits on top of that: it keeps the saved choice while
 * version and name still match, and otherwise asks a callback for a draw. Passing the draw in as a
 * number makes every case repeatable.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/variant/GameVariantSetting.h"

namespace game {
namespace {

// The version is fixed at 2, so the cases below use a saved version of 1 to stand for an outdated
// assignment.
GameVariantSetting Setting(std::vector<VariantConfig> configs, int defaultWeight = 100) {
    GameVariantSetting setting;
    setting.variantVersion = 2;
    setting.defaultVariantWeight = defaultWeight;
    setting.variantConfigs = std::move(configs);
    return setting;
}

VariantConfig Variant(std::string name, int weight) {
    VariantConfig config;
    config.name = std::move(name);
    config.folder = config.name;
    config.weight = weight;
    return config;
}

// Turns the null result into the name the save uses for the default content.
std::string Drawn(const GameVariantSetting& setting, std::int64_t r) {
    const VariantConfig* config = setting.DrawVariant(r);
    return config ? config->name : "Default";
}

TEST(GameVariantSettingTest, DrawBoundaries) {
    const GameVariantSetting one = Setting({Variant("A", 100)});
    EXPECT_EQ(one.TotalWeight(), 200);
    EXPECT_EQ(Drawn(one, 0), "Default");
    EXPECT_EQ(Drawn(one, 100), "Default");
    EXPECT_EQ(Drawn(one, 101), "A");
    EXPECT_EQ(Drawn(one, 200), "A");
    int defaults = 0;
    // Both ends count: 0 to 100 gives the default and 101 to 200 gives A, so the default wins one
    // draw more than A.
    for (int r = 0; r <= one.TotalWeight(); ++r) {
        defaults += one.DrawVariant(r) == nullptr;
    }
    EXPECT_EQ(defaults, 101);  // of 201 equally likely draws

    // Each config takes the next `weight` values; a zero weight is never drawn.
    const GameVariantSetting three = Setting({Variant("A", 10), Variant("Z", 0), Variant("B", 5)}, 50);
    // The weights 50, 10, 0 and 5 add up to 65. A takes 51 to 60, Z takes nothing, B takes 61 to
    // 65, and a value beyond the total falls back to the default.
    const std::vector<std::pair<int, const char*>> cases = {{50, "Default"}, {51, "A"}, {60, "A"},
                                                            {61, "B"},       {65, "B"}, {66, "Default"}};
    for (const auto& [r, name] : cases) {
        EXPECT_EQ(Drawn(three, r), name) << "r = " << r;
    }
}

// One row: the assignment before the check, the draw it may ask for, and the choice and assignment
// afterwards.
struct AssignmentCase {
    const char* name;
    std::vector<VariantConfig> configs;
    VariantAssignment saved;
    std::optional<std::int64_t> draw;  // the draw's result; nullopt: no draw may happen
    const char* expected;              // "Default" for the default content
    VariantAssignment savedAfter;
};

TEST(GameVariantSettingTest, AssignmentKeepsOrRedrawsAsTheSaveSays) {
    const std::vector<AssignmentCase> cases = {
        {"no variants: nothing stored", {}, {"Old", 1}, std::nullopt, "Default", {"Old", 1}},
        {"same version, default kept", {Variant("A", 100)}, {"Default", 2}, std::nullopt, "Default", {"Default", 2}},
        {"same version, variant kept", {Variant("A", 100), Variant("B", 1)}, {"B", 2}, std::nullopt, "B", {"B", 2}},
        {"same version, name gone: redraw", {Variant("A", 100)}, {"Gone", 2}, 150, "A", {"A", 2}},
        {"new version: redraw to default", {Variant("A", 100)}, {"A", 1}, 7, "Default", {"Default", 2}},
        {"new version: redraw to variant", {Variant("A", 100)}, {"Default", 1}, 101, "A", {"A", 2}},
    };
    for (const AssignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameVariantSetting setting = Setting(c.configs);
        VariantAssignment saved = c.saved;
        bool drew = false;
        const VariantConfig* result = setting.CheckIsUseVariant(saved, [&](std::int64_t total) {
            drew = true;
            EXPECT_EQ(total, setting.TotalWeight());
            // A draw that was not expected still gets a valid number, so the case goes on and
            // fails at the check of drew below.
            return c.draw.value_or(0);
        });
        EXPECT_EQ(drew, c.draw.has_value());
        EXPECT_EQ(result ? result->name : std::string("Default"), c.expected);
        // The saved pair is updated in place. In the redraw to the default, 7 lies within the
        // default's 0 to 100, so {"A", 1} becomes {"Default", 2}.
        EXPECT_EQ(saved.variantName, c.savedAfter.variantName);
        EXPECT_EQ(saved.variantVersion, c.savedAfter.variantVersion);
    }
}

TEST(VariantAssetDataTest, LookupTakesExactNonEmptyPaths) {
    VariantAssetData data;
    data.variantAssetPaths = {"UI/Form/HomeForm.prefab", "Table/Level.bytes"};
    data.BuildLookup();
    // Building the lookup empties the list, so the Contains checks below are answered without it.
    EXPECT_TRUE(data.variantAssetPaths.empty());
    EXPECT_TRUE(data.Contains("UI/Form/HomeForm.prefab"));
    EXPECT_FALSE(data.Contains("ui/form/homeform.prefab"));
    EXPECT_FALSE(data.Contains(""));
}

}  // namespace
}  // namespace game
