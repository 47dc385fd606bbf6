#pragma once

namespace game {

// Pitch and roll limits of a racing car. Angles in degrees, angular speeds in degrees per second.
struct CarAngularParameter {
    float maxPitchAngularSpeed = 45.0f;
    float angularVelocityDrag = 1.0f;
    float pitchUpAngleLimited = 60.0f;
    float pitchDownAngleLimited = 60.0f;
    float rollAngleLimit = 45.0f;
    float adjustForwardSpeed = 10.0f;  // degrees per second of straightening

    float MAXPitchAngularSpeed() const { return maxPitchAngularSpeed; }
    float AngularVelocityDrag() const { return angularVelocityDrag; }
    float PitchUpAngleLimited() const { return pitchUpAngleLimited; }
    float PitchDownAngleLimited() const { return pitchDownAngleLimited; }
    float RollAngleLimit() const { return rollAngleLimit; }
    float AdjustForwardSpeed() const { return adjustForwardSpeed; }

    static void RegisterType();
};

// Settings asset shared by the cars: angular limits and the water's pull on sinking cars.
struct CarCommonSetting {
    CarAngularParameter angularParameter;
    float sinkInWaterGravityCancelRate = 0.6f;  // share of gravity the water cancels, 0..1

    const CarAngularParameter& AngularParameter() const { return angularParameter; }
    float SinkInWaterGravityCancelRate() const { return sinkInWaterGravityCancelRate; }

    static void RegisterType();
};

}  // namespace game
