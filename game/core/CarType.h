#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Vehicle types. The names double as the keys of the car table, matched character for character.
enum class CarType : std::int32_t {
    SportsCar = 0,
    Train = 1,
    SnowBike = 2,
    BigFeetCar = 3,
    Hovercraft = 4,
    Tank = 5,
    Harvester = 6,
    MudCar = 7,
    None = 8,  // no vehicle: stands for the absence of a type
};

inline constexpr int kCarTypeCount = 9;  // None included

// Every value, None last.
const std::array<CarType, kCarTypeCount>& AllCarTypes();

// "SportsCar" ... "None"; an out-of-range value gives an empty view.
std::string_view CarTypeName(CarType type);

// The type whose name equals `name`: exactly (case-sensitive) by default, or ignoring ASCII case.
// Only names are accepted, never numbers; nothing for any other text.
std::optional<CarType> ParseCarType(std::string_view name, bool ignoreCase = false);

}  // namespace game
