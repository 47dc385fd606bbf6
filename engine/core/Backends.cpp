/*
 * Supplies the frame lengths and holds each frame to its pace: BeginFrame stores the time that
 * EndFrame sleeps against, so they are called in that order. The headless backend reports a fixed
 * delta, the realtime one the measured delta.
 */
#include "engine/core/Backends.h"

#include <thread>

#include "engine/platform/Input.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point frameStart) {
    // With 20 ms frames and a deadline at 100, a start at 115 gives 120, while one at 125 is over
    // a frame late and gives 145.
    if (!deadline_ || frameStart - *deadline_ > frame_) {
        deadline_ = frameStart + frame_;
    } else {
        *deadline_ += frame_;
    }
    return *deadline_;
}

PlatformFrame HeadlessBackend::BeginFrame() {
    if (keepRealTime_) {
        deadline_ = pacer_.Next(FramePacer::Clock::now());
    }
    // As a window's platform does: last frame's key edges and pointer reports are gone.
    Input::BeginFrame();
    PlatformFrame frame;
    frame.deltaSeconds = frameSeconds_;
    return frame;
}

void SleepRestOfFrame(std::chrono::steady_clock::time_point frameStart, int frameRate) {
    if (frameRate <= 0) {
        return;
    }
    const auto budget = std::chrono::duration<double>(1.0 / frameRate);
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < budget) {
        std::this_thread::sleep_for(budget - spent);
    }
}

void HeadlessBackend::EndFrame() {
    if (keepRealTime_) {
        std::this_thread::sleep_until(deadline_);
    }
}

PlatformFrame RealtimeBackend::BeginFrame() {
    const auto now = Clock::now();
    PlatformFrame frame;
    // The first frame has no earlier one to measure from, so it reports the target length.
    frame.deltaSeconds = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / targetFrameRate_;
    started_ = true;
    last_ = now;
    frameStart_ = now;
    return frame;
}

void RealtimeBackend::EndFrame() {
    SleepRestOfFrame(frameStart_, targetFrameRate_);
}

}  // namespace engine
