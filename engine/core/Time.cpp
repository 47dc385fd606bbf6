/*
 * Keeps one process-wide clock that is advanced through TimeControl and read through Time.
 * BeginFrame turns a raw delta into a capped unscaled delta and a scaled one, then adds both to
 * running totals. BeginFixedStep and EndFixedStep bracket a physics step; between them
 * deltaTime(), unscaledDeltaTime() and time() answer from the fixed-step values instead. Nothing
 * here locks, so a write must not overlap a read on another thread.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    float maximumDeltaTime = Time::kDefaultMaximumDeltaTime;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// A function-local static is built on first use, so static initialisers in other files can reach
// the clock in any order.
Clock& State() {
    static Clock clock;
    return clock;
}

GlobalResetRegistrar resetClock(ResetOrder::Engine, [] { TimeControl::Reset(); });

}  // namespace

float Time::deltaTime() {
    const Clock& c = State();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    const Clock& c = State();
    return c.inFixedStep ? fixedUnscaledDeltaTime() : c.unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::fixedUnscaledDeltaTime() {
    const Clock& c = State();
    // At scale 0.5 a 0.02 s step spans 0.04 unscaled seconds. A paused clock (scale 0) would
    // divide by zero, so it gets the plain step.
    return c.timeScale > 0.0f ? c.fixedDeltaTime / c.timeScale : c.fixedDeltaTime;
}
float Time::timeScale() {
    return State().timeScale;
}
float Time::maximumDeltaTime() {
    return State().maximumDeltaTime;
}
double Time::time() {
    const Clock& c = State();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double Time::unscaledTime() {
    return State().unscaledTime;
}
double Time::fixedTime() {
    return State().fixedTime;
}
double Time::realtimeSinceStartup() {
    return State().realtime;
}
int64_t Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedStep;
}

void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.0f, scale);
}
void Time::SetFixedDeltaTime(float seconds) {
    State().fixedDeltaTime = std::max(0.0001f, seconds);
}
void Time::SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime = std::max(0.0001f, seconds);
}

float TimeControl::BeginFrame(double rawDeltaSeconds) {
    Clock& c = State();
    const float raw = static_cast<float>(std::max(0.0, rawDeltaSeconds));
    // Adds the uncapped delta, so realtime pulls ahead of unscaledTime after a stall: a 2 s frame
    // adds 2 here but 0.333 there with the default cap.
    c.realtime += raw;
    // A long stall (a breakpoint, a slow load) must not become one huge simulation step.
    c.unscaledDeltaTime = std::min(raw, c.maximumDeltaTime);
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.unscaledTime += c.unscaledDeltaTime;
    c.time += c.deltaTime;
    ++c.frameCount;
    return c.deltaTime;
}

void TimeControl::BeginFixedStep() {
    Clock& c = State();
    c.inFixedStep = true;
    // Advances before the step's callbacks run, so they see the time at the end of their step.
    c.fixedTime += c.fixedDeltaTime;
}

void TimeControl::EndFixedStep() {
    State().inFixedStep = false;
}

void TimeControl::Reset() {
    State() = Clock{};
}

}  // namespace engine
