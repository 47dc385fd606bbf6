/*
 * Holds the car type names to a fixed table, because names and numbers both serve as keys outside
 * the enum. Each type is taken from enum to number, to name and back, and parsing is then tried
 * with text that is close to a name but must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/CarType.h"

namespace game {
namespace {

TEST(CarTypeTest, NamesAndValuesMatchTheCarTableKeys) {
    struct Row {
        CarType type;
        int value;
        const char* name;
    };
    const Row rows[] = {
        {CarType::SportsCar, 0, "SportsCar"},
        {CarType::Train, 1, "Train"},
        {CarType::SnowBike, 2, "SnowBike"},
        {CarType::BigFeetCar, 3, "BigFeetCar"},
        {CarType::Hovercraft, 4, "Hovercraft"},
        {CarType::Tank, 5, "Tank"},
        {CarType::Harvester, 6, "Harvester"},
        {CarType::MudCar, 7, "MudCar"},
        {CarType::None, 8, "None"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.type), row.value);
        EXPECT_EQ(CarTypeName(row.type), row.name);
        EXPECT_EQ(ParseCarType(row.name), row.type);
        // The list is indexed by the numeric value, so its order must follow the enum, with None
        // at index 8.
        EXPECT_EQ(AllCarTypes()[static_cast<std::size_t>(row.value)], row.type);
    }
    // The first value past the enum gives an empty name, not an error.
    EXPECT_EQ(CarTypeName(static_cast<CarType>(9)), "");
}

// Ignoring case relaxes letter case and nothing else: "3" does not become BigFeetCar, and a name
// with an extra letter is still refused. Failure is an empty optional, which differs from
// CarType::None.
TEST(CarTypeTest, ParsingIsExactUnlessAskedToIgnoreCase) {
    struct Row {
        const char* text;
        bool ignoreCase;
        std::optional<CarType> expected;
    };
    const Row rows[] = {
        {"sportscar", false, std::nullopt},  // case matters by default
        {"sportscar", true, CarType::SportsCar},
        {"MUDCAR", true, CarType::MudCar},
        {"3", false, std::nullopt},  // numbers are not names
        {"3", true, std::nullopt},
        {" Tank", false, std::nullopt},  // no trimming
        {"", false, std::nullopt},
        {"SportsCars", true, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseCarType(row.text, row.ignoreCase), row.expected) << row.text << " " << row.ignoreCase;
    }
}

}  // namespace
}  // namespace game
