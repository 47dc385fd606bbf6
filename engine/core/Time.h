#pragma once

#include <cstdint>

namespace engine {

// The engine clock. All values in seconds. Inside a fixed step, deltaTime() answers the fixed step,
// as physics-step callbacks expect.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 0.333f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static float maximumDeltaTime();
    static double time();
    static double unscaledTime();
    static double fixedTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static bool inFixedTimeStep();

    // Negative scales are clamped to 0 (a paused game).
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);
};

// Written only by the main loop.
class TimeControl {
public:
    // Starts a frame from the raw seconds since the last frame; returns the scaled delta.
    static float BeginFrame(double rawDeltaSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
