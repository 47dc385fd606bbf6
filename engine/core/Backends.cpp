#include "engine/core/Backends.h"

#include <thread>

namespace engine {

PlatformFrame HeadlessBackend::BeginFrame() {
    PlatformFrame frame;
    frame.deltaSeconds = frameSeconds_;
    return frame;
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
