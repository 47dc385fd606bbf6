#pragma once

#include <chrono>

#include "engine/core/MainLoop.h"

namespace engine {

// Every frame lasts exactly `frameSeconds`: runs are deterministic and as fast as the machine allows.
class HeadlessBackend final : public PlatformBackend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
    PlatformFrame BeginFrame() override;
    bool isHeadless() const override { return true; }

private:
    double frameSeconds_;
};

// Wall-clock frames, paced to a target frame rate (no window; the windowed backend builds on it).
class RealtimeBackend : public PlatformBackend {
public:
    explicit RealtimeBackend(int targetFrameRate = 60) : targetFrameRate_(targetFrameRate) {}
    PlatformFrame BeginFrame() override;
    void EndFrame() override;
    bool isHeadless() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    int targetFrameRate_;
    bool started_ = false;
    Clock::time_point last_;
    Clock::time_point frameStart_;
};

}  // namespace engine
