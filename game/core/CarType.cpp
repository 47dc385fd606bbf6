/*
 * Converts vehicle types to their names and back through one table indexed by the enum's value.
 * Both directions rely on the values running from 0 without gaps.
 */
#include "game/core/CarType.h"

#include <cstddef>

namespace game {
namespace {

// The order must follow the enum's values; a swapped pair would misname both types in CarTypeName
// and ParseCarType.
constexpr std::array<std::string_view, kCarTypeCount> kNames = {
    "SportsCar", "Train", "SnowBike", "BigFeetCar", "Hovercraft", "Tank", "Harvester", "MudCar", "None",
};

// Folds only A to Z, independent of the locale; other bytes pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::array<CarType, kCarTypeCount>& AllCarTypes() {
    static const std::array<CarType, kCarTypeCount> all = {
        CarType::SportsCar, CarType::Train,     CarType::SnowBike, CarType::BigFeetCar, CarType::Hovercraft,
        CarType::Tank,      CarType::Harvester, CarType::MudCar,   CarType::None,
    };
    return all;
}

std::string_view CarTypeName(CarType type) {
    const auto index = static_cast<std::int32_t>(type);
    // The range check comes before the indexing because a cast integer can hold a value outside
    // the enum.
    return index >= 0 && index < kCarTypeCount ? kNames[static_cast<std::size_t>(index)] : std::string_view();
}

std::optional<CarType> ParseCarType(std::string_view name, bool ignoreCase) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (ignoreCase ? EqualsIgnoreCase(name, kNames[i]) : name == kNames[i]) {
            // The text "None" yields CarType::None, which is distinct from the empty result for
            // unknown text.
            return static_cast<CarType>(i);
        }
    }
    return std::nullopt;
}

}  // namespace game
