#pragma once

namespace game {

// A closed interval of floats.
struct RangeFloat {
    float min = 0.0f;
    float max = 0.0f;

    // Uniform in [min, max] from the engine's random generator.
    float RandomValue() const;
    bool Contain(float f) const { return min <= f && f <= max; }
};

// A closed interval of ints; ExtensionUtility::Random draws from it with max included.
struct RangeInt {
    int min = 0;
    int max = 0;
};

// Slider limits for a RangeFloat field in the settings editor; nothing reads them at run time.
struct RangeFloatAttribute {
    float min = 0.0f;
    float max = 0.0f;
};

// Slider limits for a RangeInt field in the settings editor; nothing reads them at run time.
struct RangeIntAttribute {
    int min = 0;
    int max = 0;
};

}  // namespace game
