#pragma once

namespace game {

// One ripple of the simulator's ring, as its kernels read it: 13 floats, 52 bytes. The vectors are
// three separate floats each, so a GPU program reading the buffer as std430 takes it as `float[13]`
// records (a vec3 there would be padded to 16 bytes and shift every field after it).
struct RippleData {
    float originX, originY, originZ;
    float elapseSeconds;
    float fadeSpeed;
    float thickness;
    float thicknessAttenuation;
    float strength;  // zero: a free slot or a faded ripple
    float forceDirectionX, forceDirectionY, forceDirectionZ;
    float forceMagnitude;
    float forceAttenuation;
};
static_assert(sizeof(RippleData) == 52, "the ripple record is 13 floats");

// A ripple asked for since the last spawn.
struct AddRippleData {
    float positionX, positionY, positionZ;
    float forceX, forceY, forceZ;
};

}  // namespace game
