#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace game {

struct PaletteColor {
    std::string name;
    engine::Color color;
};

// The game's colours by name, in one content file ("Assets/Game/Look/Palette.asset"): the world's
// terrains and props, and each vehicle's scheme for the player ("Player.SportsCar.Body") and the
// opponent ("Opponent.SportsCar.Body"). A name the file lacks keeps its built-in colour.
struct Palette {
    static constexpr const char* AssetPath = "Assets/Game/Look/Palette.asset";

    std::vector<PaletteColor> colors;

    // The palette in use: the content file's over the built-in one, loaded on first use.
    static const Palette& Current();
    // Magenta for a name nobody defined, so a typo shows at once.
    engine::Color Get(std::string_view name) const;

    static void RegisterType();
};

}  // namespace game
