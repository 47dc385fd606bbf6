/*
 * Builds the game's low-poly models in code, from boxes, tapers, cylinders, balls and single faces
 * coloured by palette name. A public builder turns its arguments into a text key and asks Cached
 * for it; on a miss a fresh MeshBuilder goes through the shape code and the finished mesh is kept
 * under that key. Colours are read while a shape is being built, so a palette change shows up
 * after the cache has been cleared and the mesh asked for again. Register hands the meshes that
 * are looked up by name to the mesh library, and has to run with the palette already in place.
 */
#include "game/look/LookMeshes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/GlobalState.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "game/look/Palette.h"

namespace game {
namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A static inside the function is created on first use, so the cache exists no matter which file's
// globals are set up first. Nothing locks it: calls that may build or clear must not overlap on
// different threads.
std::map<std::string, std::shared_ptr<engine::Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
    return cache;
}

// Clearing drops the cache's own references; a mesh still held through a shared_ptr elsewhere
// lives on, while the next request builds a new one with the palette of that moment.
const engine::GlobalResetRegistrar kResetLook(engine::ResetOrder::Game, [] { Cache().clear(); });

// The key must spell out whatever changes the shape, because on a hit `build` is not run and its
// captured arguments are ignored. `build` runs before Cached returns, which is why callers can
// capture their parameters by reference.
template <class F>
std::shared_ptr<engine::Mesh> Cached(const std::string& key, F&& build) {
    // operator[] adds an empty pointer for a new key, so "not built yet" and "absent" are the same
    // case below. If building throws, the slot stays empty and the next call tries again. The
    // reference stays valid even if `build` itself adds other keys, since a std::map does not move
    // its nodes.
    auto& slot = Cache()[key];
    if (!slot) {
        MeshBuilder b;
        build(b);
        slot = b.Build(key);
    }
    return slot;
}

Color P(std::string_view name) {
    return Palette::Current().Get(name);
}

// Looks up a livery colour under a name put together from side, type and part, such as
// "Player.<type name>.Body". The palette entries have to follow the spelling of CarTypeName, which
// also goes into the mesh keys.
Color Scheme(CarType type, bool player, const char* part) {
    return P(fmt::format("{}.{}.{}", player ? "Player" : "Opponent", CarTypeName(type), part));
}

// Factors below 1 darken and factors above 1 lighten; the upper limit keeps a bright channel in
// range, so 0.9 at factor 1.3 gives 1.0 instead of 1.17. Alpha is passed through unchanged.
Color Shade(const Color& c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

const Vector3 kX{1, 0, 0};
const Vector3 kY{0, 1, 0};
const Vector3 kZ{0, 0, 1};

// Front lights and a number plate's worth of detail every wheeled vehicle shares.
void Lights(MeshBuilder& b, float halfWidth, float y, float z) {
    // The lamps are set in 0.22 from the given half width: for 0.95 the centre is at x = 0.73 and
    // the 0.3 wide lamp covers 0.58 to 0.88, inside the body's edge.
    b.Box({-halfWidth + 0.22f, y, z}, {0.3f, 0.14f, 0.06f}, P("Light"));
    b.Box({halfWidth - 0.22f, y, z}, {0.3f, 0.14f, 0.06f}, P("Light"));
}

// Models face +Z, with the head lights at z = 2.12 and the tail lights at -2.12. Boxes are given
// by centre and full size, in metres. The wheels are left out here because they come from
// LookMeshes::Wheel as separate meshes that can turn.
void SportsCar(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::SportsCar, player, "Body"), trim = Scheme(CarType::SportsCar, player, "Trim");
    b.Taper({0, 0.5f, 0.05f}, {1.9f, 4.2f}, {1.8f, 3.7f}, 0.42f, -0.1f, body);          // low body
    b.Taper({0, 0.82f, 0.75f}, {1.8f, 1.5f}, {1.55f, 0.9f}, 0.22f, -0.25f, body);       // bonnet rise
    b.Taper({0, 0.98f, -0.35f}, {1.6f, 1.9f}, {1.2f, 1.0f}, 0.36f, -0.2f, P("Glass"));  // cabin
    b.Box({0, 0.72f, 1.2f}, {0.35f, 0.03f, 1.8f}, trim);                                // racing stripe
    // The cabin's roof is at 0.98 + 0.18 = 1.16, and this strip covers 1.16 to 1.18, so it lies on
    // the glass. Changing the cabin's height means moving the strip with it.
    b.Box({0, 1.17f, -0.4f}, {0.35f, 0.02f, 0.9f}, trim);
    b.Box({0, 1.05f, -2.0f}, {1.8f, 0.07f, 0.38f}, trim);  // spoiler
    b.Box({-0.6f, 0.85f, -1.95f}, {0.08f, 0.3f, 0.15f}, Shade(body, 0.7f));
    b.Box({0.6f, 0.85f, -1.95f}, {0.08f, 0.3f, 0.15f}, Shade(body, 0.7f));
    Lights(b, 0.95f, 0.55f, 2.12f);
    b.Box({0, 0.42f, -2.12f}, {1.5f, 0.12f, 0.06f}, Color(0.9f, 0.15f, 0.12f, 1));  // tail lights
}

void Train(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::Train, player, "Body"), trim = Scheme(CarType::Train, player, "Trim");
    b.Box({0, 0.62f, 0}, {2.1f, 0.36f, 6.0f}, P("Metal"));                      // frame
    // The boiler runs from z = -1.05 to 2.85, and its back end meets the front of the cab (-2.0 +
    // 0.95 = -1.05). The bands have radius 0.82 against 0.78, so they stand 0.04 out of it.
    b.Cylinder({0, 1.5f, 0.9f}, kZ, 0.78f, 3.9f, 10, body, Shade(body, 0.8f));  // boiler
    b.Cylinder({0, 1.5f, 2.1f}, kZ, 0.82f, 0.16f, 10, trim, trim);              // bands
    b.Cylinder({0, 1.5f, 0.3f}, kZ, 0.82f, 0.16f, 10, trim, trim);
    b.Cylinder({0, 1.5f, 2.9f}, kZ, 0.55f, 0.08f, 10, P("Metal"), P("Light"));  // face and lamp
    b.Box({0, 1.65f, -2.0f}, {2.2f, 1.7f, 1.9f}, body);                         // cab
    b.Box({0, 1.95f, -1.04f}, {1.6f, 0.55f, 0.05f}, P("Glass"));
    b.Box({0, 2.58f, -2.0f}, {2.45f, 0.14f, 2.2f}, trim);                       // roof
    // The chimney starts at 2.6 - 0.475 = 2.125, below the boiler's top at 2.28, so no gap shows
    // where it meets the curved surface.
    b.Cylinder({0, 2.6f, 2.25f}, kY, 0.24f, 0.95f, 8, P("Metal"), P("Metal"));  // chimney
    b.Cylinder({0, 3.1f, 2.25f}, kY, 0.36f, 0.16f, 8, P("Metal"), P("Metal"));
    b.Taper({0, 0.45f, 3.15f}, {2.0f, 0.6f}, {2.0f, 0.05f}, 0.5f, -0.25f, trim);  // cow catcher
    b.Box({-1.08f, 0.62f, 0}, {0.06f, 0.2f, 5.6f}, trim);
    b.Box({1.08f, 0.62f, 0}, {0.06f, 0.2f, 5.6f}, trim);
}

void SnowBike(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::SnowBike, player, "Body"), trim = Scheme(CarType::SnowBike, player, "Trim");
    b.Box({0, 0.42f, -0.55f}, {0.36f, 0.3f, 1.5f}, P("Metal"));                         // frame between the two tracks
    b.Taper({0, 0.72f, 0.15f}, {1.0f, 2.4f}, {0.7f, 1.6f}, 0.45f, 0.2f, body);          // hull
    b.Taper({0, 0.72f, 1.2f}, {0.9f, 0.7f}, {0.5f, 0.2f}, 0.4f, 0.2f, trim);            // nose
    b.Box({0, 1.02f, -0.45f}, {0.55f, 0.18f, 1.1f}, P("Metal"));                        // seat
    b.Taper({0, 1.2f, 0.55f}, {0.7f, 0.1f}, {0.6f, 0.05f}, 0.35f, -0.15f, P("Glass"));  // windshield
    // Both skis are built from the same numbers with x mirrored: a flat runner, a tip rising at
    // its front and a strut up to the hull. The rider below is part of the same mesh and moves
    // with the bike.
    for (float x : {-0.45f, 0.45f}) {
        b.Box({x, 0.08f, 1.05f}, {0.2f, 0.07f, 1.5f}, trim);  // skis in front
        b.Taper({x, 0.14f, 1.85f}, {0.2f, 0.25f}, {0.2f, 0.05f}, 0.12f, 0.1f, trim);
        b.Box({x, 0.35f, 1.05f}, {0.07f, 0.45f, 0.1f}, P("Metal"));
    }
    b.Box({0, 1.45f, -0.35f}, {0.5f, 0.6f, 0.35f}, trim);  // rider
    b.Ball({0, 1.95f, -0.3f}, {0.24f, 0.24f, 0.24f}, body);
    b.Box({0, 1.95f, -0.1f}, {0.34f, 0.12f, 0.05f}, P("Glass"));
}

void BigFeetCar(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::BigFeetCar, player, "Body"), trim = Scheme(CarType::BigFeetCar, player, "Trim");
    b.Box({0, 1.35f, 0}, {1.4f, 0.35f, 3.6f}, trim);                           // chassis
    b.Taper({0, 1.95f, 0.1f}, {2.2f, 4.0f}, {2.1f, 3.8f}, 0.7f, 0.0f, body);   // pickup body
    b.Taper({0, 2.6f, -0.2f}, {1.9f, 1.8f}, {1.6f, 1.2f}, 0.6f, -0.1f, body);  // cab
    b.Box({0, 2.62f, 0.38f}, {1.5f, 0.4f, 0.05f}, P("Glass"));
    b.Box({0, 2.95f, -0.3f}, {1.7f, 0.1f, 0.25f}, trim);  // roof lights bar
    for (float x : {-0.55f, -0.2f, 0.2f, 0.55f}) b.Box({x, 3.03f, -0.2f}, {0.2f, 0.12f, 0.1f}, P("Light"));
    b.Box({0, 1.7f, 2.1f}, {2.2f, 0.25f, 0.2f}, trim);  // bumpers
    b.Box({0, 1.7f, -1.95f}, {2.2f, 0.25f, 0.2f}, trim);
    Lights(b, 1.05f, 2.05f, 2.11f);
}

void Hovercraft(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::Hovercraft, player, "Body"), trim = Scheme(CarType::Hovercraft, player, "Trim");
    b.Taper({0, 0.25f, 0}, {2.7f, 4.7f}, {2.5f, 4.5f}, 0.5f, 0, P("Tyre"));           // black skirt
    b.Taper({0, 0.7f, 0.1f}, {2.5f, 4.5f}, {2.2f, 3.9f}, 0.4f, 0.1f, body);           // deck
    b.Taper({0, 1.15f, 0.5f}, {1.6f, 1.8f}, {1.2f, 1.1f}, 0.55f, -0.2f, P("Glass"));  // cabin
    b.Box({0, 1.45f, 0.35f}, {1.25f, 0.05f, 1.2f}, trim);
    // The fan: a ring with a hub at the back, and two rudders.
    b.Cylinder({0, 1.7f, -1.75f}, kZ, 0.95f, 0.3f, 12, body, Shade(body, 0.6f));
    b.Cylinder({0, 1.7f, -1.72f}, kZ, 0.72f, 0.34f, 12, P("Metal"), P("Metal"));
    b.Box({0, 1.7f, -1.7f}, {1.3f, 0.16f, 0.05f}, trim);
    b.Box({0, 1.7f, -1.7f}, {0.16f, 1.3f, 0.05f}, trim);
    for (float x : {-0.5f, 0.5f}) b.Box({x, 1.6f, -2.15f}, {0.06f, 1.0f, 0.4f}, trim);
    b.Box({0, 0.92f, 2.2f}, {1.6f, 0.08f, 0.2f}, trim);
}

void Tank(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::Tank, player, "Body"), trim = Scheme(CarType::Tank, player, "Trim");
    for (float x : {-1.0f, 1.0f}) {
        b.Taper({x, 0.45f, 0}, {0.6f, 4.3f}, {0.6f, 4.7f}, 0.8f, 0, P("Metal"));  // tracks
        // The factor 1.02 shifts the fender slightly outwards: it reaches x = 1.35 while the track
        // ends at 1.30, so the fender overhangs the track on its outer side.
        b.Box({x * 1.02f, 0.86f, 0}, {0.66f, 0.08f, 4.6f}, trim);                 // fenders
    }
    b.Taper({0, 1.05f, 0}, {1.5f, 4.4f}, {1.9f, 3.6f}, 0.5f, -0.1f, body);      // hull
    b.Taper({0, 1.55f, -0.3f}, {1.55f, 1.9f}, {1.2f, 1.4f}, 0.5f, 0.0f, body);  // turret
    // The barrel covers z from 0.25 to 2.65. Its rear end lies inside the turret, whose front is
    // at about 0.65 at the base, so it appears to come out of the armour; the thicker muzzle
    // overlaps its tip.
    b.Cylinder({0, 1.6f, 1.45f}, kZ, 0.13f, 2.4f, 8, trim, P("Metal"));         // barrel
    b.Cylinder({0, 1.6f, 2.6f}, kZ, 0.2f, 0.3f, 8, trim, P("Metal"));
    b.Cylinder({0.3f, 1.85f, -0.5f}, kY, 0.28f, 0.12f, 8, trim, trim);  // hatch
    b.Box({-0.45f, 1.35f, 1.75f}, {0.35f, 0.1f, 0.5f}, trim);
}

void Harvester(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::Harvester, player, "Body"), trim = Scheme(CarType::Harvester, player, "Trim");
    b.Box({0, 1.55f, -0.5f}, {2.3f, 1.5f, 3.3f}, body);                                   // body
    b.Taper({0, 2.55f, -0.9f}, {2.0f, 2.2f}, {1.6f, 1.6f}, 0.5f, 0, Shade(body, 0.85f));  // grain tank
    b.Box({0, 2.65f, 0.85f}, {1.5f, 1.2f, 1.1f}, P("Glass"));                             // cab
    b.Box({0, 3.3f, 0.85f}, {1.7f, 0.12f, 1.3f}, body);
    b.Box({0, 0.55f, 2.6f}, {3.2f, 0.4f, 1.5f}, trim);  // header; the reel above it turns on its own
    // The end plates' inner faces are at x = 1.55 on both sides, which is exactly the room the 3.1
    // wide shaft in LookMeshes::Reel needs. Change the two together.
    for (float x : {-1.6f, 1.6f}) b.Box({x, 1.05f, 2.7f}, {0.1f, 0.9f, 1.2f}, body);
    b.Cylinder({1.35f, 2.6f, -1.2f}, Vector3(0.6f, 0.1f, -0.3f), 0.15f, 1.8f, 6, trim, trim);  // grain pipe
    b.Box({0, 1.0f, -2.25f}, {2.0f, 0.4f, 0.2f}, trim);
}

void MudCar(MeshBuilder& b, bool player) {
    const Color body = Scheme(CarType::MudCar, player, "Body"), trim = Scheme(CarType::MudCar, player, "Trim");
    b.Taper({0, 0.78f, 0}, {1.7f, 3.6f}, {1.5f, 2.8f}, 0.45f, 0.1f, body);    // tub
    b.Taper({0, 1.02f, 1.3f}, {1.4f, 1.0f}, {1.0f, 0.6f}, 0.2f, 0.1f, body);  // nose
    b.Box({0, 1.12f, -0.3f}, {1.1f, 0.25f, 0.9f}, P("Metal"));                // seats
    // Roll cage: four posts and a roof frame.
    for (float x : {-0.7f, 0.7f}) {
        // Posts reach from 1.075 to 2.025 and the roof bars start at 1.975, so the post tops end
        // inside the bars. The side bars span z from -1.0 to 0.5, just enough to cover both rows
        // of posts.
        for (float z : {0.45f, -0.95f}) b.Box({x, 1.55f, z}, {0.09f, 0.95f, 0.09f}, trim);
        b.Box({x, 2.02f, -0.25f}, {0.09f, 0.09f, 1.5f}, trim);
    }
    b.Box({0, 2.02f, 0.45f}, {1.5f, 0.09f, 0.09f}, trim);
    b.Box({0, 2.02f, -0.95f}, {1.5f, 0.09f, 0.09f}, trim);
    b.Box({0, 2.02f, -0.25f}, {1.5f, 0.05f, 0.09f}, trim);
    b.Box({0, 1.1f, -1.75f}, {0.9f, 0.3f, 0.3f}, P("Metal"));  // engine
    Lights(b, 0.75f, 1.1f, 1.82f);
}

std::string TypeKey(CarType type) {
    return std::string(CarTypeName(type));
}

// Props along the verge: trees, rocks and fence posts from a generator seeded by the segment, so a
// segment always looks the same.
void Verge(MeshBuilder& b, float length, float width, std::uint32_t seed) {
    // The result depends on the order of the draws as well as on the seed: the position, the pick,
    // the sizes of the chosen prop and then the step to the next one. Adding or moving a draw
    // changes the props that come after it.
    engine::RandomGenerator random(seed);
    const float half = width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The grass covers 18 m outwards from the road's edge, and props stand 5 to 16 m from that
        // edge, so their centres stay on the strip. It lies 0.02 lower than the road surface.
        b.Plane({side * (half + 9.0f), -0.02f, 0}, {18.0f, length}, P("Grass"));
        b.Box({side * (half + 0.25f), 0.06f, 0}, {0.5f, 0.12f, length}, P("Kerb"));
        // Fence posts every 8 m make the speed readable.
        for (float z = -length * 0.5f + 4.0f; z < length * 0.5f; z += 8.0f) {
            b.Box({side * (half + 2.0f), 0.5f, z}, {0.14f, 1.0f, 0.14f}, P("Fence"));
        }
        b.Box({side * (half + 2.0f), 0.85f, 0}, {0.06f, 0.1f, length}, P("Fence"));
        // The margins of 6 m and 3 m hold prop centres back from the segment's ends. The step is
        // drawn afresh after each prop, so the number of props varies with the seed.
        for (float z = -length * 0.5f + 6.0f; z < length * 0.5f - 3.0f; z += random.Range(9.0f, 16.0f)) {
            const float x = side * (half + random.Range(5.0f, 16.0f));
            const float pick = random.value();
            // Of the draws from 0 to 1, 60% become trees, split evenly between the two leaf
            // colours at 0.3, 25% rocks and 15% bushes. A tree of h = 4 has a trunk from 0 to 2
            // and leaves starting at 1.6, which hides the trunk's top.
            if (pick < 0.6f) {
                const float h = random.Range(2.5f, 4.5f);
                b.Box({x, h * 0.25f, z}, {0.35f, h * 0.5f, 0.35f}, P("TreeTrunk"));
                b.Cone({x, h * 0.4f, z}, random.Range(1.2f, 1.8f), h, 6, P(pick < 0.3f ? "TreeLeaf" : "TreeLeafLight"));
            } else if (pick < 0.85f) {
                const float s = random.Range(0.5f, 1.2f);
                b.Ball({x, s * 0.4f, z}, {s * 1.3f, s * 0.8f, s}, P("Rock"));
            } else {
                b.Ball({x, 0.45f, z}, {1.1f, 0.7f, 1.1f}, P("GrassDark"));
            }
        }
    }
}

// Lays the road surface that suits `type`, centred on the origin with z from z0 to -z0. The seed
// matters for the snow mounds and the dirt track's stones; the other surfaces are regular
// patterns. A type without a case of its own gets the asphalt road, because `default` shares the
// first case.
void Surface(MeshBuilder& b, CarType type, float length, float width, std::uint32_t seed) {
    const float half = width * 0.5f;
    const float z0 = -length * 0.5f;
    engine::RandomGenerator random(seed);
    switch (type) {
        case CarType::SportsCar:
        default:
            b.Plane({0, 0, 0}, {width, length}, P("Asphalt"));
            for (float lane : {-half * 0.4f, 0.0f, half * 0.4f}) {
                // A dash is 3 m long and begins at z, with 5 m of gap after it. For 80 m the
                // dashes begin at -38 and the last ends at 37; the next segment starts its first
                // at 42, so the rhythm carries over the join. The lift of 0.015 keeps the paint
                // out of the asphalt's own plane.
                for (float z = z0 + 2.0f; z < -z0 - 2.0f; z += 8.0f) {
                    b.Plane({lane, 0.015f, z + 1.5f}, {0.3f, 3.0f}, P("LaneMark"));
                }
            }
            b.Plane({-half + 0.6f, 0.015f, 0}, {0.25f, length}, P("LaneMark"));
            b.Plane({half - 0.6f, 0.015f, 0}, {0.25f, length}, P("LaneMark"));
            break;
        case CarType::Train:
            b.Plane({0, 0, 0}, {width, length}, P("Gravel"));
            for (float track : {-4.0f, 4.0f}) {
                // Sleepers are 1.6 m apart, which divides 80, 120 and 160 evenly, so segments of
                // those lengths join without a break in the pattern. They fill heights 0 to 0.12,
                // and the rails rest on them from 0.12 to 0.28.
                for (float z = z0 + 0.6f; z < -z0; z += 1.6f) {
                    b.Box({track, 0.06f, z}, {3.2f, 0.12f, 0.45f}, P("Sleeper"));
                }
                for (float rail : {-0.75f, 0.75f}) b.Box({track + rail, 0.2f, 0}, {0.14f, 0.16f, length}, P("Rail"));
            }
            break;
        case CarType::SnowBike:
            // The cell count along the road is cut to a whole number, 8 for 80 m, and the cells
            // stretch to fill the length. A segment shorter than 10 m would give 0 cells.
            b.Grid({0, 0, 0}, {width, length}, 4, static_cast<int>(length / 10.0f),
                   [&](int x, int z) { return ((x + z) % 3 == 0) ? P("SnowShade") : P("Snow"); });
            for (int i = 0; i < static_cast<int>(length / 12.0f); ++i) {
                const float x = random.Range(-half + 1.0f, half - 1.0f), z = random.Range(z0 + 2.0f, -z0 - 2.0f);
                b.Ball({x, 0.0f, z}, {random.Range(0.8f, 1.6f), 0.35f, random.Range(1.0f, 2.0f)}, P("Snow"));
            }
            break;
        case CarType::MudCar:
            b.Grid({0, 0, 0}, {width, length}, 5, static_cast<int>(length / 8.0f),
                   [&](int x, int z) { return ((x * 7 + z * 3) % 4 == 0) ? P("MudWet") : P("Mud"); });
            break;
        case CarType::Hovercraft:
            b.Plane({0, 0, 0}, {width, length}, P("WaterBed"));
            // The outer faces of the banks lie exactly on the road's edges, half - 0.3 + 0.3. The
            // water itself is not part of this mesh; it comes from LookMeshes::WaterSurface.
            for (float side : {-1.0f, 1.0f}) b.Box({side * (half - 0.3f), 0.8f, 0}, {0.6f, 1.6f, length}, P("Rock"));
            break;
        case CarType::Tank:
            b.Plane({0, 0, 0}, {width, length}, P("Gravel"));
            break;
        case CarType::Harvester:
            b.Grid({0, 0, 0}, {width, length}, 8, 1,
                   [&](int x, int) { return (x % 2 == 0) ? P("CropField") : Shade(P("CropField"), 0.85f); });
            break;
        case CarType::BigFeetCar:
            // Rough dirt: a plain bed with darker ruts and scattered stones.
            b.Plane({0, 0, 0}, {width, length}, P("Gravel"));
            for (float rut : {-4.0f, 4.0f}) b.Plane({rut, 0.01f, 0}, {2.2f, length}, Shade(P("Gravel"), 0.86f));
            for (int i = 0; i < static_cast<int>(length / 5.0f); ++i) {
                const float x = random.Range(-half + 0.5f, half - 0.5f), z = random.Range(z0 + 1.0f, -z0 - 1.0f);
                const float s = random.Range(0.15f, 0.35f);
                b.Ball({x, 0.0f, z}, {s * 1.4f, s, s}, P("Rock"));
            }
            break;
    }
}

}  // namespace

// groundY shifts the whole body up or down and is baked into the vertices, so it belongs in the
// key. It is rounded to two decimals there: 0.301 and 0.304 share one mesh, built with whichever
// value came first.
std::shared_ptr<engine::Mesh> LookMeshes::Vehicle(CarType type, bool player, float groundY) {
    const std::string key =
        fmt::format("Look/Vehicle/{}/{}/{:.2f}", player ? "Player" : "Opponent", TypeKey(type), groundY);
    return Cached(key, [&](MeshBuilder& b) {
        // The offset applies to the shapes added after it and is left on the builder, which Cached
        // discards once the mesh is built.
        b.Push(Vector3(0, groundY, 0));
        switch (type) {
            case CarType::SportsCar:
                SportsCar(b, player);
                break;
            case CarType::Train:
                Train(b, player);
                break;
            case CarType::SnowBike:
                SnowBike(b, player);
                break;
            case CarType::BigFeetCar:
                BigFeetCar(b, player);
                break;
            case CarType::Hovercraft:
                Hovercraft(b, player);
                break;
            case CarType::Tank:
                Tank(b, player);
                break;
            case CarType::Harvester:
                Harvester(b, player);
                break;
            case CarType::MudCar:
                MudCar(b, player);
                break;
            // A type without a model still gets a visible plain box, so the caller receives a mesh
            // either way.
            default:
                b.Box({0, 0.6f, 0}, {1.8f, 0.8f, 4.0f}, P("Obstacle"));
                break;
        }
    });
}

// Built about its own shaft on local X, apart from the harvester's body, so that turning the
// object about X spins the reel.
std::shared_ptr<engine::Mesh> LookMeshes::Reel(bool player) {
    const std::string key = fmt::format("Look/Reel/{}", player ? "Player" : "Opponent");
    return Cached(key, [&](MeshBuilder& b) {
        const Color body = Scheme(CarType::Harvester, player, "Body"),
                    trim = Scheme(CarType::Harvester, player, "Trim");
        b.Cylinder({0, 0, 0}, kX, 0.08f, 3.1f, 6, P("Metal"), P("Metal"));
        // Six bats round the shaft on spokes at both ends and in the middle.
        for (int i = 0; i < 6; ++i) {
            // Turns the bat and its spokes by 60 degrees per step. The matching Pop is needed:
            // without it the turns would add up to 0, 60, 180 and so on, leaving some places empty
            // and others doubled.
            b.Push(Vector3(0, 0, 0), Quaternion::AngleAxis(60.0f * static_cast<float>(i), kX));
            b.Box({0, 0.45f, 0}, {3.0f, 0.07f, 0.16f}, trim);
            for (float x : {-1.45f, 0.0f, 1.45f}) b.Box({x, 0.22f, 0}, {0.06f, 0.45f, 0.06f}, body);
            b.Pop();
        }
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Wheel(CarType type, bool player, float radius) {
    const std::string key =
        fmt::format("Look/Wheel/{}/{}/{:.2f}", player ? "Player" : "Opponent", TypeKey(type), radius);
    return Cached(key, [&](MeshBuilder& b) {
        const bool big = type == CarType::BigFeetCar || type == CarType::MudCar;
        // BigFeetCar gets 0.75 and Tank 0.5; `big` then leaves just MudCar for 0.45, and the
        // remaining types get 0.3.
        const float width = type == CarType::BigFeetCar ? 0.75f : type == CarType::Tank ? 0.5f : big ? 0.45f : 0.3f;
        b.Cylinder({0, 0, 0}, kX, radius, width, big ? 10 : 12, P("Tyre"), P("Tyre"));
        const Color hub = type == CarType::Train ? Scheme(type, player, "Trim") : P("Hub");
        // The hub is 0.02 wider than the tyre and the spoke below 0.04 wider, so on both sides
        // each layer stands 0.01 proud of the one beneath and none share a plane. The spoke ends
        // at half the radius, inside the hub's 0.55.
        b.Cylinder({0, 0, 0}, kX, radius * 0.55f, width + 0.02f, 8, hub, hub);
        // A spoke across the hub shows the wheel turning.
        b.Box({0, 0, 0}, {width + 0.04f, radius * 1.0f, radius * 0.18f}, Scheme(type, player, "Body"));
        if (big) {
            for (int i = 0; i < 10; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
                b.Push(Vector3(0, 0, 0), Quaternion::AngleAxis(a * 57.29578f, kX));
                // The ten blocks sit 36 degrees apart, matching the tyre's ten sides. Being
                // centred on the radius, half of their 0.08 height sticks out, so the tread
                // reaches 0.04 beyond `radius`.
                b.Box({0, radius, 0}, {width * 0.9f, 0.08f, radius * 0.3f}, Shade(P("Tyre"), 1.4f));
                b.Pop();
            }
        }
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Terrain(CarType bestType, float length, float width, bool finish) {
    const std::string key = fmt::format("Look/Terrain/{}/{:.1f}/{:.1f}/{}", TypeKey(bestType), length, width, finish);
    return Cached(key, [&](MeshBuilder& b) {
        // The seed comes from the type and the whole metres of length, so a given road is the same
        // on each run. Verge gets the next seed, so that its props do not repeat the draws used
        // for the surface.
        const auto seed = static_cast<std::uint32_t>(static_cast<int>(bestType) * 7919 + static_cast<int>(length) * 31);
        Surface(b, bestType, length, width, seed);
        Verge(b, length, width, seed + 1);
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::WaterSurface(float length, float width) {
    const std::string key = fmt::format("Look/Water/{:.1f}/{:.1f}", length, width);
    return Cached(key, [&](MeshBuilder& b) {
        // Small cells so the waves show as facets.
        b.Grid({0, 0, 0}, {width, length}, 8, static_cast<int>(length / 2.5f), [](int, int) { return P("Water"); });
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Brick(float x, float y, float z) {
    const std::string key = fmt::format("Look/Brick/{:.2f}/{:.2f}/{:.2f}", x, y, z);
    return Cached(key, [&](MeshBuilder& b) {
        b.Box({0, 0, 0}, {x, y, z}, P("Brick"));
        // Mortar lines on both faces.
        for (float face : {-1.0f, 1.0f}) {
            // The lines are 0.01 deep and centred 0.005 outside the brick, so their back touches
            // its face and they stand out by 0.01. The factor 1.001 takes the ends just past the
            // sides, out of the same plane.
            b.Box({0, 0, face * (z * 0.5f + 0.005f)}, {x * 1.001f, 0.06f, 0.01f}, P("Mortar"));
            b.Box({0, 0, face * (z * 0.5f + 0.005f)}, {0.06f, y, 0.01f}, P("Mortar"));
        }
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Wheat() {
    return Cached("Look/Wheat", [](MeshBuilder& b) {
        // A row of stalks with golden ears across the lane over a low tuft, rooted on its local
        // origin and shallow along Z: tipped forward about that point it lies flat on the ground
        // ahead instead of digging in, and squashed it is stubble.
        engine::RandomGenerator random(17);
        // The second row is shifted by 0.27, half the column spacing, so its stalks fill the gaps
        // of the first. The fixed seed gives the same clump on each build, whatever the small
        // offsets drawn here.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 6; ++column) {
                const float x = -1.35f + 0.54f * static_cast<float>(column) + 0.27f * static_cast<float>(row) +
                                random.Range(-0.08f, 0.08f);
                const float z = (row == 0 ? -0.16f : 0.16f) + random.Range(-0.05f, 0.05f);
                const float h = random.Range(1.0f, 1.35f);
                // Stalk and ear overlap a little so that they do not come apart: at h = 1 the
                // stalk covers 0 to 0.72 and the ear 0.71 to 1.01.
                b.Box({x, h * 0.36f, z}, {0.07f, h * 0.72f, 0.07f}, P("WheatDark"));
                b.Taper({x, h * 0.86f, z}, {0.2f, 0.2f}, {0.0f, 0.0f}, h * 0.3f, 0, P("Wheat"));
            }
        }
        b.Taper({0, 0.12f, 0}, {3.0f, 0.7f}, {2.7f, 0.4f}, 0.24f, 0, P("WheatDark"));
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Barrel() {
    return Cached("Obstacle/Barrel", [](MeshBuilder& b) {
        // A steel drum standing on its base, 1.2 m tall: rings of small faces all the way up, so a
        // hit dents the side where it lands instead of moving one big face.
        constexpr int kSides = 18;
        constexpr int kRows = 8;
        constexpr float kHeight = 1.2f;
        constexpr float kRadius = 0.55f;
        auto ring = [](float y, float r) {
            std::vector<Vector3> points;
            for (int i = 0; i < kSides; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kSides);
                points.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
            }
            return points;
        };
        // Two rolling hoops stand proud of the shell and are painted like the rims.
        auto radiusAt = [](int row) {
            // A hoop needs two neighbouring rings of the larger radius: rings 2 and 3 make the one
            // from 0.30 to 0.45 m, rings 5 and 6 the one from 0.75 to 0.90 m.
            return row == 2 || row == 3 || row == 5 || row == 6 ? kRadius + 0.02f : kRadius;
        };
        std::vector<Vector3> below = ring(0.0f, kRadius - 0.03f);
        for (int row = 1; row <= kRows; ++row) {
            const float y = kHeight * static_cast<float>(row) / static_cast<float>(kRows);
            const std::vector<Vector3> above = ring(y, row == kRows ? kRadius - 0.03f : radiusAt(row));
            // `row` here names the strip between ring row - 1 and ring row, so strips 3 and 6 are
            // the hoops and strips 1 and 8 the rims.
            const bool band = row == 1 || row == 3 || row == 6 || row == kRows;
            for (int i = 0; i < kSides; ++i) {
                const int j = (i + 1) % kSides;
                const Vector3 mid = (below[i] + below[j] + above[i] + above[j]) * 0.25f;
                // The second argument points away from the drum's axis; dropping y keeps it level
                // even on the strips that slope between two radii.
                b.Face({below[i], below[j], above[j], above[i]}, Vector3(mid.x, 0.0f, mid.z),
                       P(band ? "DrumBand" : "Drum"));
            }
            below = above;
        }
        b.Face(ring(0.0f, kRadius - 0.03f), Vector3::down(), P("DrumBand"));
        // After the loop `below` holds the topmost ring, so the lid uses the very points that end
        // the wall.
        b.Face(below, Vector3::up(), Shade(P("Drum"), 0.8f));
        // The filler cap on the lid.
        b.Cylinder({0.25f, kHeight + 0.02f, 0.0f}, kY, 0.07f, 0.04f, 6, P("DrumBand"), P("DrumBand"));
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Track(float length, float radius, float width) {
    const std::string key = fmt::format("Look/Track/{:.2f}/{:.2f}/{:.2f}", length, radius, width);
    return Cached(key, [&](MeshBuilder& b) {
        // A belt round two end wheels, along Z about the origin. The tread's texture runs along the
        // belt (u in repeats of kRepeat metres, from the top's front backwards, under and up again)
        // and across it in the middle of v, so scrolling u turns the whole belt.
        constexpr float kRepeat = 0.6f;
        constexpr int kArcSteps = 6;
        // Half the distance between the wheel centres: 0.65 for length 1.8 and radius 0.25.
        // Stopping at 0 turns a belt shorter than its wheels into a plain circle, and keeps the
        // range -a to a valid for std::clamp below.
        const float a = std::max(0.0f, length * 0.5f - radius);
        struct Point {
            float y, z, u;
        };
        std::vector<Point> loop;
        float s = 0.0f;
        // Appends a point and adds the straight distance from the previous one to s, so the
        // texture keeps one scale on flats and curves alike. The 1.3 m top run, for instance,
        // takes 1.3 / 0.6 = 2.17 repeats.
        auto add = [&](float y, float z) {
            if (!loop.empty()) {
                s += std::hypot(y - loop.back().y, z - loop.back().z);
            }
            loop.push_back({y, z, s / kRepeat});
        };
        add(radius, a);
        // Starting from the top's front, the step to the back wheel forms the upper run and the
        // step to the front wheel the lower one. The last point lands on the first again but keeps
        // its own, larger u; reusing the first point would squeeze the whole texture backwards
        // into the final strip.
        for (int end = 0; end < 2; ++end) {
            // The back wheel (end 0) from the top down, then the front wheel from the bottom up.
            const float centre = end == 0 ? -a : a, side = end == 0 ? -1.0f : 1.0f, top = end == 0 ? 1.0f : -1.0f;
            for (int i = 0; i <= kArcSteps; ++i) {
                const float angle = 3.1415927f * static_cast<float>(i) / static_cast<float>(kArcSteps);
                add(top * radius * std::cos(angle), centre + side * radius * std::sin(angle));
            }
        }
        const float x0 = -width * 0.5f, x1 = width * 0.5f;
        const Color white(1, 1, 1, 1);
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            const Point& p = loop[i];
            const Point& q = loop[i + 1];
            const float my = (p.y + q.y) * 0.5f, mz = (p.z + q.z) * 0.5f;
            // On the flat runs mz lies within -a to a, the z part is 0 and the direction is
            // straight up or down. Round a wheel it points away from that wheel's centre: with mz
            // = -0.8 and a = 0.65 the z part is -0.15.
            const Vector3 outward(0.0f, my, mz - std::clamp(mz, -a, a));
            b.Face({{x0, p.y, p.z}, {x1, p.y, p.z}, {x1, q.y, q.z}, {x0, q.y, q.z}}, outward, white,
                   {{p.u, 0.22f}, {p.u, 0.78f}, {q.u, 0.78f}, {q.u, 0.22f}});
        }
        // Side plates and road wheels, plain colours (they sample the tread's white rows).
        for (float x : {x0 - 0.005f, x1 + 0.005f}) {
            std::vector<Vector3> plate;
            for (const Point& p : loop) {
                // Shrinks the outline by the same margin at top, bottom and ends. For a = 0.65 and
                // radius 0.25 the height goes from 0.25 to 0.18 and the end from 0.90 to 0.65 +
                // 0.18 = 0.83, 0.07 in both directions.
                plate.emplace_back(x, p.y * 0.72f, p.z * (a + radius * 0.72f) / (a + radius));
            }
            plate.pop_back();  // the loop closes on its first point
            b.Face(plate, Vector3(x, 0.0f, 0.0f), P("Metal"));
        }
        for (float z : {-a, 0.0f, a}) {
            // The wheels reach 0.015 past the belt's edge on both sides, and the plates 0.005, so
            // the wheels show through by 0.01.
            b.Cylinder({0.0f, 0.0f, z}, kX, radius * 0.55f, width + 0.03f, 8, P("Hub"), P("Hub"));
        }
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Boulder(float x, float y, float z) {
    const std::string key = fmt::format("Look/Boulder/{:.2f}/{:.2f}/{:.2f}", x, y, z);
    return Cached(key, [&](MeshBuilder& b) {
        // A log along the obstacle's long side, rocks at its ends.
        b.Cylinder({0, 0, 0}, kX, std::min(y, z) * 0.5f, x * 0.8f, 8, P("Log"), Shade(P("Log"), 1.3f));
        b.Ball({-x * 0.42f, 0, 0}, {0.6f, y * 0.6f, z * 0.6f}, P("Rock"));
        b.Ball({x * 0.42f, 0, 0}, {0.6f, y * 0.6f, z * 0.6f}, P("Rock"));
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Banner(float x, float y, float z) {
    const std::string key = fmt::format("Look/Banner/{:.2f}/{:.2f}/{:.2f}", x, y, z);
    return Cached(key, [&](MeshBuilder& b) {
        // Cells are about 0.6 m wide and then stretched to fill x exactly: x = 20 gives 33 cells
        // of 0.606 m. At least two are made, so a narrow banner still shows a check pattern.
        const int cells = std::max(2, static_cast<int>(x / 0.6f));
        for (int i = 0; i < cells; ++i) {
            const float cx = -x * 0.5f + x * (static_cast<float>(i) + 0.5f) / static_cast<float>(cells);
            for (int row = 0; row < 2; ++row) {
                const bool white = (i + row) % 2 == 0;
                b.Box({cx, (static_cast<float>(row) - 0.5f) * y * 0.5f, 0},
                      {x / static_cast<float>(cells), y * 0.5f, std::max(z, 0.05f)},
                      P(white ? "FinishWhite" : "FinishBlack"));
            }
        }
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Marker() {
    return Cached("Look/Marker", [](MeshBuilder& b) {
        // An arrow pointing up its local Y (the marker's template turns it to point down at the car).
        b.Cone({0, 0, 0}, 0.6f, 0.85f, 4, P("Marker"));
        b.Box({0, -0.35f, 0}, {0.34f, 0.7f, 0.34f}, P("MarkerEdge"));
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::Ground() {
    // A one-metre square meant to be scaled. At y = 0.5 it lies where the top of a unit cube about
    // the origin would be, so a scale in y moves its height too.
    return Cached("Look/Ground", [](MeshBuilder& b) { b.Plane({0, 0.5f, 0}, {1.0f, 1.0f}, P("Ground")); });
}

// Serves as both the cache key and the library name, so the two cannot drift apart. Types other
// than SnowBike count as mud, and the length is rounded to whole metres. The width is not part of
// the name, so callers must use one width for a given type and length.
std::string LookMeshes::DeformableGroundName(CarType bestType, float length) {
    return fmt::format("Look/Ground/{}/{:.0f}", bestType == CarType::SnowBike ? "Snow" : "Mud", length);
}

std::shared_ptr<engine::Mesh> LookMeshes::DeformableGround(CarType bestType, float length, float width) {
    const bool snow = bestType == CarType::SnowBike;
    const std::string key = DeformableGroundName(bestType, length);
    return Cached(key, [&](MeshBuilder& b) {
        engine::RandomGenerator random(snow ? 11u : 23u);
        const Color base = snow ? P("Snow") : P("Mud");
        const Color patch = snow ? P("SnowShade") : P("MudWet");
        // Half-metre cells across, one metre along: enough vertices for a wheel's track to sink.
        const int across = static_cast<int>(width * 2.0f), along = static_cast<int>(length);
        b.Grid({0, 0, 0}, {width, length}, across, along, [&](int x, int z) {
            // Soft drifts and puddles: a slow wave across the surface, a little noise on each cell.
            const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.45f + static_cast<float>(z) * 0.21f) *
                                          std::cos(static_cast<float>(z) * 0.13f);
            // `wave` stays within 0 to 1, so snow reaches at most 0.35 + 0.12 = 0.47 of the patch
            // colour and mud 0.72; the base colour shows through even in the darkest spots.
            const float mix = std::clamp(wave * (snow ? 0.35f : 0.6f) + random.Range(0.0f, 0.12f), 0.0f, 1.0f);
            return Color::Lerp(base, patch, mix);
        });
    });
}

std::shared_ptr<engine::Mesh> LookMeshes::ParkedCar() {
    return Cached("Look/ParkedCar", [](MeshBuilder& b) {
        // Every face split into cells about 0.3 m wide.
        auto softBox = [&b](const Vector3& c, const Vector3& size, const Color& color) {
            const Vector3 h = size * 0.5f;
            const std::array<Vector3, 6> normals = {Vector3::up(),   Vector3::down(),    Vector3::right(),
                                                    Vector3::left(), Vector3::forward(), Vector3::back()};
            for (const Vector3& n : normals) {
                // u must not be parallel to the normal, or the cross product would be zero and the
                // face would collapse. Top and bottom therefore use right, the four sides up. The
                // signs of u and v do not matter for the sizes, hence the abs below.
                const Vector3 u = std::abs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
                const Vector3 v = Vector3::Cross(n, u);
                const float su = std::abs(Vector3::Dot(u, size)), sv = std::abs(Vector3::Dot(v, size));
                // Rounding down makes cells a little larger than 0.3: the cabin's 2.2 m length
                // gives 7 cells of 0.314 m, while its 0.5 m height stays a single cell. At least
                // one cell is kept, so thin sides are not lost.
                const int cu = std::max(1, static_cast<int>(su / 0.3f)), cv = std::max(1, static_cast<int>(sv / 0.3f));
                const Vector3 centre = c + Vector3::Scale(n, h);
                for (int i = 0; i < cu; ++i) {
                    for (int j = 0; j < cv; ++j) {
                        const float u0 = -su * 0.5f + su * static_cast<float>(i) / static_cast<float>(cu);
                        // The same formula as u0 with i + 1, so neighbouring cells get identical
                        // edge positions and no cracks open between them.
                        const float u1 = -su * 0.5f + su * static_cast<float>(i + 1) / static_cast<float>(cu);
                        const float v0 = -sv * 0.5f + sv * static_cast<float>(j) / static_cast<float>(cv);
                        const float v1 = -sv * 0.5f + sv * static_cast<float>(j + 1) / static_cast<float>(cv);
                        b.Face({centre + u * u0 + v * v0, centre + u * u1 + v * v0, centre + u * u1 + v * v1,
                                centre + u * u0 + v * v1},
                               n, color);
                    }
                }
            }
        };
        softBox({0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}, P("Parked"));
        // The cabin starts at 1.15 - 0.25 = 0.9, exactly the top of the body, and the tyres stand
        // on y = 0.
        softBox({0, 1.15f, -0.2f}, {1.6f, 0.5f, 2.2f}, P("ParkedCabin"));
        for (float x : {-0.8f, 0.8f}) {
            for (float z : {-1.35f, 1.35f}) softBox({x, 0.3f, z}, {0.3f, 0.6f, 0.6f}, P("ParkedTyre"));
        }
    });
}

// Fills the mesh library with the names that templates refer to. Apart from the deformable
// grounds, the meshes are built right here, colours included. The snow bike's track gets a fixed
// library name, while its cache key is made from its measurements.
void LookMeshes::Register() {
    engine::MeshLibrary::Register("Look/Ground", Ground());
    engine::MeshLibrary::Register("Look/Marker", Marker());
    engine::MeshLibrary::Register("Look/Wheat", Wheat());
    engine::MeshLibrary::Register("Look/Track/SnowBike", Track(1.8f, 0.25f, 0.36f));
    // Deformable drums name their mesh in the road templates.
    engine::MeshLibrary::Register("Obstacle/Barrel", Barrel());
    // Snow and mud segments and parked cars name theirs in the road templates.
    // Built when a level first asks: most levels have none of them, and they are the costliest meshes.
    for (const float length : {80.0f, 120.0f, 160.0f}) {
        for (const CarType type : {CarType::SnowBike, CarType::MudCar}) {
            // The callback runs after this loop has moved on, so type and length are captured by
            // value. The name comes from the same function as the cache key, and 20 m is the one
            // width used here for all six grounds.
            engine::MeshLibrary::RegisterLazy(DeformableGroundName(type, length),
                                              [type, length] { return DeformableGround(type, length, 20.0f); });
        }
    }
    engine::MeshLibrary::Register("Look/ParkedCar", ParkedCar());
}

}  // namespace game
