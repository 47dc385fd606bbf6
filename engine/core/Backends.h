#pragma once

#include <chrono>
#include <optional>

#include "engine/core/MainLoop.h"

namespace engine {

// Wall-clock deadlines for frames of a fixed length. Each frame ends one frame after the previous
// deadline, so sleeping a little past each one does not add up; a frame that starts more than a
// frame late starts the count again from then, rather than rushing the next frames to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit FramePacer(double frameSeconds)
        : frame_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds))) {}
    // The deadline of the frame starting at `frameStart`.
    Clock::time_point Next(Clock::time_point frameStart);

private:
    Clock::duration frame_;
    std::optional<Clock::time_point> deadline_;
};

// Sleeps out what is left of a frame that began at `frameStart` at `frameRate` frames per second
// (nothing for a rate of 0 or less): keeps a loop without vsync from spinning a core.
void SleepRestOfFrame(std::chrono::steady_clock::time_point frameStart, int frameRate);

// Every frame lasts exactly `frameSeconds` of game time, so runs are deterministic: as fast as the
// machine allows, or with `keepRealTime` no faster than the wall clock (a run nobody waits for
// should not spin a core).
class HeadlessBackend final : public PlatformBackend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0, bool keepRealTime = false)
        : frameSeconds_(frameSeconds), keepRealTime_(keepRealTime), pacer_(frameSeconds) {}
    PlatformFrame BeginFrame() override;
    void EndFrame() override;
    bool isHeadless() const override { return true; }
    bool keepsRealTime() const { return keepRealTime_; }

private:
    double frameSeconds_;
    bool keepRealTime_;
    FramePacer pacer_;
    FramePacer::Clock::time_point deadline_;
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
