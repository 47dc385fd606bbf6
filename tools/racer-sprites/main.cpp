// racer-sprites: draws the UI sprite set (coin, buttons, panels, a badge per vehicle type) and writes
// it as PNGs, so the pictures can be remade and changed instead of edited by hand.
//
//     racer-sprites OUTDIR [SHEET.png]   (the game's set lives in content/Assets/Game/UI/Sprites)
//     racer-sprites --look DIR           the few world textures (content/Assets/Game/Look)
//
// SHEET.png, when given, is every sprite side by side over a sky colour, for a look at the set.
//
// Everything is built from shapes with anti-aliased edges (4 x 4 samples per pixel) on a float
// canvas; soft shadows are blurred masks. Colours follow the game's palette: one warm accent for
// actions, a deep navy for dark panels, each vehicle's own colour on its badge.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SpriteKit.h"
#include "engine/render/ImageFile.h"
#include "tools/ToolOutput.h"

namespace sprites {

bool Image::Write(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); ++i) {
        const Rgba& p = px[i];
        bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
        bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
        bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
        bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
    // Every write checked: a full disk must not leave a cut picture reported as written.
    return engine::SavePng(file.string(), bytes, w, h);
}

// A rounded panel with a soft shadow, made to be sliced: `inset` pixels of margin hold the shadow.
Image Panel(int size, float inset, float radius, Rgba top, Rgba bottom, float shadowAlpha, bool bevel) {
    Image img(size, size);
    Mask body(size, size);
    Paint(body, RoundRect(inset, inset, size - inset, size - inset, radius));
    img.Composite(Blur(body, 7), Hex(0x0B1530, shadowAlpha), 0, 5);
    if (bevel) {
        // A darker lip along the bottom: the button stands up from the screen.
        Rgba lip = Mix(bottom, Hex(0x000000), 0.35f);
        img.Composite(body, lip, 0, 0);
        Mask face(size, size);
        Paint(face, RoundRect(inset, inset, size - inset, size - inset - 9, radius));
        img.Composite(face, Vertical(top, bottom, inset, size - inset - 9));
        Mask shine(size, size);
        Paint(shine, RoundRect(inset + 10, inset + 6, size - inset - 10, inset + 22, 8));
        img.Composite(shine, Hex(0xFFFFFF, 0.22f));
    } else {
        img.Composite(body, Vertical(top, bottom, inset, size - inset));
    }
    return img;
}

Image Coin(int size) {
    Image img(size, size);
    const float c = size / 2.0f;
    Mask disc(size, size);
    Paint(disc, Circle(c, c, c - 6));
    img.Composite(Blur(disc, 4), Hex(0x5A3A00, 0.45f), 0, 3);
    img.Composite(disc, Vertical(Hex(0xFFD54A), Hex(0xE59A0B), 6, size - 6));
    Mask face(size, size);
    Paint(face, Circle(c, c, c - 17));
    img.Composite(face, Vertical(Hex(0xFFB62E), Hex(0xFFE17A), 17, size - 17));
    // A five-pointed star embossed in the middle.
    std::vector<std::array<float, 2>> star;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? c * 0.48f : c * 0.21f;
        const float angle = -1.5707963f + i * 0.62831853f;
        star.push_back({c + r * std::cos(angle), c + 2 + r * std::sin(angle)});
    }
    Mask starMask(size, size);
    Paint(starMask, Polygon(star));
    img.Composite(starMask, Hex(0xB36B00, 0.85f), 0, 2);
    img.Composite(starMask, Hex(0xFFF3B0));
    Mask shine(size, size);
    Paint(shine, [&](float x, float y) { return Circle(c, c, c - 10)(x, y) && !Circle(c + 10, c + 12, c - 10)(x, y); });
    img.Composite(shine, Hex(0xFFFFFF, 0.35f));
    return img;
}
// A big off-road wheel: tyre with notches in its tread, an open rim and a hub.
void KnobbyWheel(Silhouette& s, float x, float y, float radius, float rim, int notches, float notch, float hub) {
    s.add.push_back(Circle(x, y, radius));
    s.cut.push_back(Circle(x, y, rim));
    for (int k = 0; k < notches; ++k) {
        const float a = k * 6.2831853f / notches;
        s.cut.push_back(Circle(x + std::cos(a) * (radius + 2), y + std::sin(a) * (radius + 2), notch));
    }
    s.over.push_back(Circle(x, y, hub));
}

Silhouette SportsCar() {
    Silhouette s;
    s.add.push_back(Polygon({{34, 150},
                             {44, 128},
                             {104, 116},
                             {134, 92},
                             {178, 92},
                             {204, 118},
                             {226, 124},
                             {230, 150},
                             {220, 162},
                             {40, 162}}));
    s.add.push_back(Circle(76, 162, 24));
    s.add.push_back(Circle(188, 162, 24));
    s.cut.push_back(Polygon({{118, 118}, {138, 100}, {160, 100}, {160, 118}}));
    s.cut.push_back(Polygon({{168, 100}, {178, 100}, {194, 118}, {168, 118}}));
    s.cut.push_back(Circle(76, 162, 9));
    s.cut.push_back(Circle(188, 162, 9));
    return s;
}

Silhouette Train() {
    Silhouette s;
    s.add.push_back(RoundRect(36, 96, 112, 170, 8));     // cab
    s.add.push_back(RoundRect(30, 86, 118, 100, 5));     // cab roof
    s.add.push_back(RoundRect(104, 116, 214, 170, 22));  // boiler
    s.add.push_back(RoundRect(176, 84, 198, 120, 4));    // chimney
    s.add.push_back(RoundRect(170, 78, 204, 90, 4));
    s.add.push_back(Polygon({{206, 150}, {234, 182}, {206, 182}}));  // cowcatcher
    for (float x : {70.0f, 130.0f, 180.0f}) s.add.push_back(Circle(x, 180, 19));
    s.cut.push_back(RoundRect(52, 108, 96, 136, 5));  // cab window
    for (float x : {70.0f, 130.0f, 180.0f}) s.cut.push_back(Circle(x, 180, 7));
    return s;
}

Silhouette SnowBike() {
    Silhouette s;
    s.add.push_back(Polygon({{150, 176}, {212, 176}, {232, 166}, {236, 176}, {214, 188}, {150, 188}}));  // ski
    s.add.push_back(Segment(184, 176, 170, 132, 7));                                                     // fork
    s.add.push_back(Polygon({{64, 138}, {96, 118}, {170, 118}, {190, 132}, {176, 150}, {70, 156}}));     // body
    s.add.push_back(RoundRect(80, 104, 138, 122, 9));                                                    // seat
    s.add.push_back(Segment(168, 118, 180, 92, 6));                                                      // bar post
    s.add.push_back(Segment(170, 92, 194, 88, 6));                                                       // bar
    s.add.push_back(RoundRect(36, 150, 132, 188, 19));                                                   // track
    for (float x : {56.0f, 84.0f, 112.0f}) s.cut.push_back(Circle(x, 169, 8));
    return s;
}

Silhouette BigFeetCar() {
    Silhouette s;
    s.add.push_back(Polygon({{50, 128},
                             {62, 104},
                             {112, 100},
                             {128, 74},
                             {176, 74},
                             {190, 102},
                             {222, 110},
                             {226, 132},
                             {214, 142},
                             {52, 142}}));
    s.add.push_back(RoundRect(84, 138, 180, 152, 4));  // raised chassis
    s.cut.push_back(Polygon({{134, 82}, {170, 82}, {180, 102}, {130, 102}}));
    KnobbyWheel(s, 76, 172, 42, 22, 8, 6, 10);
    KnobbyWheel(s, 190, 172, 42, 22, 8, 6, 10);
    return s;
}

Silhouette Hovercraft() {
    Silhouette s;
    s.add.push_back(RoundRect(34, 150, 222, 190, 20));  // skirt
    s.add.push_back(Polygon({{40, 152}, {56, 122}, {120, 116}, {150, 92}, {198, 96}, {216, 130}, {218, 152}}));
    s.add.push_back(Circle(66, 98, 36));  // fan duct
    s.cut.push_back(Circle(66, 98, 27));
    s.over.push_back(Segment(66, 76, 66, 120, 5));  // fan blades
    s.over.push_back(Segment(46, 98, 86, 98, 5));
    s.over.push_back(Circle(66, 98, 8));
    s.cut.push_back(Polygon({{156, 102}, {192, 104}, {202, 126}, {150, 124}}));
    s.cut.push_back(RoundRect(52, 166, 204, 172, 3));  // skirt seam
    return s;
}

Silhouette Tank() {
    Silhouette s;
    s.add.push_back(RoundRect(30, 146, 226, 192, 23));                         // tracks
    s.add.push_back(Polygon({{40, 148}, {58, 124}, {204, 124}, {222, 148}}));  // hull
    s.add.push_back(Polygon({{86, 124}, {100, 96}, {160, 94}, {176, 124}}));   // turret
    s.add.push_back(RoundRect(150, 100, 240, 112, 5));                         // barrel
    for (float x : {56.0f, 92.0f, 128.0f, 164.0f, 200.0f}) s.cut.push_back(Circle(x, 169, 10));
    return s;
}

Silhouette Harvester() {
    Silhouette s;
    s.add.push_back(RoundRect(60, 104, 176, 168, 10));  // body
    s.add.push_back(RoundRect(94, 64, 150, 108, 8));    // cab
    s.add.push_back(RoundRect(40, 118, 70, 132, 4));    // unloading spout
    s.add.push_back(Segment(176, 140, 204, 140, 6));    // reel arm
    s.add.push_back(Circle(206, 140, 36));              // reel
    s.cut.push_back(Circle(206, 140, 28));
    for (int k = 0; k < 4; ++k) {
        const float a = k * 0.785398f;
        s.over.push_back(
            Segment(206 - std::cos(a) * 30, 140 - std::sin(a) * 30, 206 + std::cos(a) * 30, 140 + std::sin(a) * 30, 4));
    }
    s.add.push_back(Circle(96, 176, 30));   // big drive wheel
    s.add.push_back(Circle(160, 184, 20));  // small steering wheel
    s.cut.push_back(RoundRect(104, 74, 140, 96, 4));
    s.cut.push_back(Circle(96, 176, 12));
    s.cut.push_back(Circle(160, 184, 8));
    return s;
}

Silhouette MudCar() {
    Silhouette s;
    s.add.push_back(Polygon({{46, 140}, {62, 122}, {200, 122}, {222, 136}, {216, 150}, {52, 150}}));  // tub
    // Roll cage: tubes over the seats.
    s.add.push_back(Segment(80, 124, 102, 78, 6));
    s.add.push_back(Segment(102, 78, 160, 78, 6));
    s.add.push_back(Segment(160, 78, 184, 124, 6));
    s.add.push_back(Segment(130, 78, 130, 124, 5));
    KnobbyWheel(s, 72, 166, 32, 15, 10, 5, 7);
    KnobbyWheel(s, 192, 166, 32, 15, 10, 5, 7);
    return s;
}

// A round badge in the vehicle's colour with the white silhouette and a soft shadow under it.
Image Badge(const Silhouette& shape, Rgba light, Rgba dark) {
    constexpr int size = 256;
    Image img(size, size);
    Mask disc(size, size);
    Paint(disc, Circle(128, 128, 118));
    img.Composite(Blur(disc, 6), Hex(0x0B1530, 0.45f), 0, 5);
    Mask rim(size, size);
    Paint(rim, Circle(128, 128, 118));
    img.Composite(rim, Hex(0xFFFFFF));
    Mask face(size, size);
    Paint(face, Circle(128, 128, 106));
    img.Composite(face, Vertical(light, dark, 22, 234));
    // The silhouette, scaled into the disc.
    Mask car(size, size);
    auto fit = [](const Inside& in) {
        return [in](float x, float y) { return in((x - 128) / 0.86f + 132, (y - 138) / 0.86f + 136); };
    };
    for (const Inside& in : shape.add) Paint(car, fit(in));
    for (const Inside& in : shape.cut) Paint(car, fit(in), true);
    for (const Inside& in : shape.over) Paint(car, fit(in));
    for (std::size_t i = 0; i < car.v.size(); ++i) car.v[i] *= face.v[i] > 0.5f ? 1.0f : face.v[i];
    img.Composite(Blur(car, 3), Hex(0x000000, 0.35f), 0, 4);
    img.Composite(car, Hex(0xFFFFFF));
    return img;
}

const std::vector<VehicleLook>& VehicleLooks() {
    // Each vehicle's own colour (a white snow bike shows on ice blue).
    static const std::vector<VehicleLook> looks{
        {"SportsCar", SportsCar, 0xFF5A4E, 0xD3212D},   {"Train", Train, 0x4F8DFF, 0x1F4FC8},
        {"SnowBike", SnowBike, 0x8FD8FF, 0x3A9BE0},     {"BigFeetCar", BigFeetCar, 0xFFD23F, 0xF0A400},
        {"Hovercraft", Hovercraft, 0xFFA24A, 0xF06A10}, {"Tank", Tank, 0x7CC35A, 0x3F8A2C},
        {"Harvester", Harvester, 0xFFC94A, 0xE0462F},   {"MudCar", MudCar, 0xB9865A, 0x7A4E2C},
    };
    return looks;
}

}  // namespace sprites

using namespace sprites;

// A track's tread, scrolled along its belt by the vehicle: rubber with four cleats along u (the
// belt's length), across v its width (the middle of the picture). Three rows at the top and the
// bottom are plain white: the track's side plates and wheels sample there (v = 0), coloured by
// their vertices, and must not change as the tread scrolls.
Image TrackTread(int w, int h) {
    Image img(w, h);
    const int band = 3;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = Hex(0xFFFFFF);
            if (y >= band && y < h - band) {
                const int pitch = w / 4, phase = x % pitch;
                const bool edge = y == band || y == h - band - 1;
                c = phase < 7 ? (phase == 0 ? Hex(0xB4BAC3) : Hex(0x7E848E)) : Hex(0x2B2D33);
                if (edge) c = Mix(c, Hex(0x17181C), 0.6f);
            }
            img.px[static_cast<std::size_t>(y * w + x)] = c;
        }
    }
    return img;
}

// Each sprite as OUTDIR/<name>.png, printing its path; false at the first that cannot be written.
bool WriteAll(const std::filesystem::path& out, const std::vector<NamedSprite>& sprites) {
    for (const NamedSprite& sprite : sprites) {
        const auto file = out / (sprite.name + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!sprite.image.Write(file)) {
            std::fprintf(stderr, "racer-sprites: cannot write %s\n", file.string().c_str());
            return false;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return true;
}

constexpr const char* kUsage = "usage: racer-sprites OUTDIR [SHEET.png] | racer-sprites --look DIR\n";

int WriteLook(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / "TrackTread.png";
    if (!TrackTread(64, 16).Write(file)) {
        std::fprintf(stderr, "racer-sprites: cannot write %s\n", file.string().c_str());
        return 1;
    }
    std::printf("%s\n", file.string().c_str());
    return 0;
}

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for a folder: `--look` alone once wrote the set into ./--look.
    if (!args.empty() && args[0] == "--look") {
        if (args.size() == 2 && !args[1].starts_with('-')) {
            return WriteLook(args[1]);
        }
        std::fprintf(stderr, "racer-sprites: option --look needs one directory\n%s", kUsage);
        return 2;
    }
    if (args.empty() || args.size() > 2 || args[0].starts_with('-') || (args.size() == 2 && args[1].starts_with('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::vector<NamedSprite> sprites;
    sprites.push_back({"Coin", Coin(128)});
    // Sliced sprites: 160 px with the corners inside a 60 px border (see the templates).
    sprites.push_back({"Panel", Panel(160, 14, 40, Hex(0xFFFFFF), Hex(0xEEF2FA), 0.35f, false)});
    sprites.push_back({"PanelDark", Panel(160, 14, 40, Hex(0x1E2A55, 0.86f), Hex(0x141C3C, 0.86f), 0.30f, false)});
    sprites.push_back({"ButtonAccent", Panel(160, 14, 40, Hex(0xFFB23E), Hex(0xFF7A1A), 0.40f, true)});
    sprites.push_back({"ButtonBlue", Panel(160, 14, 40, Hex(0x5BC0FF), Hex(0x2F7BF0), 0.40f, true)});
    for (const VehicleLook& v : VehicleLooks()) {
        sprites.push_back({std::string("Badge") + v.type, Badge(v.shape(), Hex(v.light), Hex(v.dark))});
    }
    AddHudSprites(sprites);
    // The result screens' pictures stay off the sheet: its cells hold 256 px, the rays and ribbons are bigger.
    std::vector<NamedSprite> results;
    AddResultSprites(results);
    if (!WriteAll(out, sprites) || !WriteAll(out, results)) return 1;
    if (argc == 3) {
        int rows = 1;
        for (int x = 10; const NamedSprite& sprite : sprites) {
            if (x + sprite.image.w > 8 * 266 + 10) {
                x = 10;
                ++rows;
            }
            x += sprite.image.w + 10;
        }
        Image sheet(8 * 266 + 10, 10 + rows * 266);
        Mask all(sheet.w, sheet.h);
        std::fill(all.v.begin(), all.v.end(), 1.0f);
        sheet.Composite(all, Vertical(Hex(0x8CC8F0), Hex(0x4F8FD0), 0, static_cast<float>(sheet.h)));
        int x = 10, y = 10;
        for (const NamedSprite& sprite : sprites) {
            if (x + sprite.image.w > sheet.w) {
                x = 10;
                y += 266;
            }
            Mask m(sheet.w, sheet.h);
            for (int j = 0; j < sprite.image.h && y + j < sheet.h; ++j) {
                for (int i = 0; i < sprite.image.w; ++i) {
                    m.at(x + i, y + j) = 1.0f;
                }
            }
            sheet.Composite(m, [&](int px, int py) {
                return sprite.image.px[static_cast<std::size_t>((py - y) * sprite.image.w + (px - x))];
            });
            x += sprite.image.w + 10;
        }
        if (!sheet.Write(argv[2])) {
            std::fprintf(stderr, "racer-sprites: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    tools::IgnoreClosedPipes();
    return tools::CheckedExit("racer-sprites", Run(argc, argv));
}
