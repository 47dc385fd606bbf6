#include "engine/core/Backends.h"

#include <thread>

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point frameStart) {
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
    PlatformFrame frame;
    frame.deltaSeconds = frameSeconds_;
    return frame;
}

void HeadlessBackend::EndFrame() {
    if (keepRealTime_) {
        std::this_thread::sleep_until(deadline_);
    }
}

PlatformFrame RealtimeBackend::BeginFrame() {
    const auto now = Clock::now();
    PlatformFrame frame;
    frame.deltaSeconds = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / targetFrameRate_;
    started_ = true;
    last_ = now;
    frameStart_ = now;
    return frame;
}

void RealtimeBackend::EndFrame() {
    if (targetFrameRate_ <= 0) {
        return;
    }
    const auto budget = std::chrono::duration<double>(1.0 / targetFrameRate_);
    const auto spent = Clock::now() - frameStart_;
    if (spent < budget) {
        std::this_thread::sleep_for(budget - spent);
    }
}

}  // namespace engine
