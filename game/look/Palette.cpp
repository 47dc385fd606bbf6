/*
 * Turns colour names into colours in three steps: the entries of the content file, then the
 * built-in table, then magenta. The palette is loaded once, on the first call to Current, and held
 * through a single pointer that a global reset clears. A failed load leaves an empty palette in
 * that place, so lookups go on working from the built-in table alone.
 */
#include "game/look/Palette.h"

#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GlobalState.h"

namespace game {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha. 0xff8a00 gives red 255/255 = 1.0,
// green 138/255 = about 0.54 and blue 0. Bits above the lowest 24 are ignored.
engine::Color Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Built-in colours; the content file changes them.
const std::map<std::string, engine::Color, std::less<>>& BuiltIn() {
    // The transparent comparator std::less<> lets Get search with a string_view without building a
    // string. Keep the keys unique: a repeated one leaves a single entry, and the standard does
    // not say which.
    static const std::map<std::string, engine::Color, std::less<>> colors = {
        {"Asphalt", Hex(0x5d6470)},
        {"LaneMark", Hex(0xf4f4ef)},
        {"Kerb", Hex(0xe4523b)},
        {"Gravel", Hex(0x9b8468)},
        {"Sleeper", Hex(0x5a3b26)},
        {"Rail", Hex(0xc9ced6)},
        {"Snow", Hex(0xf3f7fc)},
        {"SnowShade", Hex(0xc8daf0)},
        {"Mud", Hex(0x6e4a2c)},
        {"MudWet", Hex(0x4f321d)},
        {"WaterBed", Hex(0x3f6f86)},
        {"Water", Hex(0x2f9fe0)},
        {"Brick", Hex(0xb5452f)},
        {"Mortar", Hex(0xd9c7b0)},
        {"CropField", Hex(0xb98d2f)},
        {"Wheat", Hex(0xf0c543)},
        {"WheatDark", Hex(0xcf9b24)},
        {"Obstacle", Hex(0x8a8478)},
        {"Log", Hex(0x7a4b2a)},
        {"Drum", Hex(0x2f7dc8)},
        {"Parked", Hex(0x8a9bb3)},
        {"ParkedCabin", Hex(0xc6d3e2)},
        {"ParkedTyre", Hex(0x2c2c30)},
        {"DrumBand", Hex(0xe3e8ee)},
        {"Grass", Hex(0x7cc356)},
        {"GrassDark", Hex(0x5fa844)},
        {"Ground", Hex(0x8acb5f)},
        {"TreeLeaf", Hex(0x3f9b48)},
        {"TreeLeafLight", Hex(0x58b95a)},
        {"TreeTrunk", Hex(0x7b5234)},
        {"Rock", Hex(0xa09c94)},
        {"Fence", Hex(0xf1ede4)},
        {"Pole", Hex(0xe8e8e8)},
        {"FinishWhite", Hex(0xffffff)},
        {"FinishBlack", Hex(0x222222)},
        {"Banner", Hex(0xff4d6d)},
        {"Marker", Hex(0xffd400)},
        {"MarkerEdge", Hex(0xff8a00)},
        {"Glass", Hex(0x2c3e57)},
        {"Tyre", Hex(0x26272b)},
        {"Hub", Hex(0xd8dce2)},
        {"Metal", Hex(0x3a3d44)},
        {"Light", Hex(0xfff3b0)},
        {"SkyHorizon", Hex(0xcfe9fb)},
        {"SkyZenith", Hex(0x3f8fe0)},
        // Player schemes: the vehicles' signature colours.
        {"Player.SportsCar.Body", Hex(0xe8322f)},
        {"Player.SportsCar.Trim", Hex(0xffffff)},
        {"Player.Train.Body", Hex(0x2f6fe0)},
        {"Player.Train.Trim", Hex(0xf2c230)},
        {"Player.SnowBike.Body", Hex(0xf7f7f7)},
        {"Player.SnowBike.Trim", Hex(0xe8322f)},
        {"Player.BigFeetCar.Body", Hex(0xffc814)},
        {"Player.BigFeetCar.Trim", Hex(0x2b2b2b)},
        {"Player.Hovercraft.Body", Hex(0xff7f1e)},
        {"Player.Hovercraft.Trim", Hex(0xffffff)},
        {"Player.Tank.Body", Hex(0x4d9a3a)},
        {"Player.Tank.Trim", Hex(0x2f5e25)},
        {"Player.Harvester.Body", Hex(0xd7262b)},
        {"Player.Harvester.Trim", Hex(0xffd21e)},
        {"Player.MudCar.Body", Hex(0x9a5b2e)},
        {"Player.MudCar.Trim", Hex(0xff8a1e)},
        // Opponent schemes: cooler, so the two cars never read alike.
        {"Opponent.SportsCar.Body", Hex(0x6a3fd8)},
        {"Opponent.SportsCar.Trim", Hex(0x3fe0d0)},
        {"Opponent.Train.Body", Hex(0x4a4f5c)},
        {"Opponent.Train.Trim", Hex(0x3fe0d0)},
        {"Opponent.SnowBike.Body", Hex(0x2b3a67)},
        {"Opponent.SnowBike.Trim", Hex(0x3fe0d0)},
        {"Opponent.BigFeetCar.Body", Hex(0x2aa7a1)},
        {"Opponent.BigFeetCar.Trim", Hex(0x1d2a3a)},
        {"Opponent.Hovercraft.Body", Hex(0x6a3fd8)},
        {"Opponent.Hovercraft.Trim", Hex(0xbde7ff)},
        {"Opponent.Tank.Body", Hex(0x5b6e8a)},
        {"Opponent.Tank.Trim", Hex(0x34425a)},
        {"Opponent.Harvester.Body", Hex(0x2f62b5)},
        {"Opponent.Harvester.Trim", Hex(0x9fe3ff)},
        {"Opponent.MudCar.Body", Hex(0x3d5a80)},
        {"Opponent.MudCar.Trim", Hex(0x3fe0d0)},
    };
    return colors;
}

// Returns the pointer by reference, so that callers can assign through it. As a local static it is
// ready whenever it is first needed, whatever the order in which namespace-level objects are set
// up. It does not own the palette.
const Palette*& Loaded() {
    static const Palette* palette = nullptr;
    return palette;
}

// After a reset the next call to Current loads the file again instead of using the pointer from
// before. For the same reason callers should not keep a palette reference across a reset.
const engine::GlobalResetRegistrar kResetPalette(engine::ResetOrder::Game, [] { Loaded() = nullptr; });

}  // namespace

const Palette& Palette::Current() {
    static const Palette none;
    if (!Loaded()) {
        // A missing or broken file is logged by the asset database; the built-in colours stand.
        try {
            // A null result and a thrown std::exception end the same way, with the empty palette
            // below. Exceptions of other types pass through to the caller.
            Loaded() = engine::AssetDatabase::Load<Palette>(AssetPath);
        } catch (const std::exception&) {
            Loaded() = nullptr;
        }
        if (!Loaded()) {
            // Storing the empty palette, and not leaving null, means a failed load is not repeated
            // on every call; the next attempt comes after a reset.
            Loaded() = &none;
        }
    }
    return *Loaded();
}

// Names must match exactly, including case. The file's list is searched from the front, so the
// first of two entries with the same name wins. With only "Kerb" defined in the file, "Kerb" gives
// the file's colour, "Rail" the built-in one and "Kreb" magenta.
engine::Color Palette::Get(std::string_view name) const {
    for (const PaletteColor& entry : colors) {
        if (entry.name == name) {
            return entry.color;
        }
    }
    auto it = BuiltIn().find(name);
    return it == BuiltIn().end() ? engine::Color::magenta() : it->second;
}

// The quoted names are what the registry knows the types and fields by, separately from the C++
// members they point to.
void Palette::RegisterType() {
    engine::TypeRegistry::Register<PaletteColor>("PaletteColor")
        .Field("name", &PaletteColor::name)
        .Field("color", &PaletteColor::color);
    engine::TypeRegistry::Register<Palette>("Palette").Field("colors", &Palette::colors);
}

}  // namespace game
