#pragma once

namespace engine {

namespace detail {
struct JobSlot;
}

// A scheduled job. Complete() waits for it (the calling thread helps with the work). The handle owns the
// wait: destroying a handle that was not completed completes it, so a job never outlives the data its
// caller handed it. Move only.
class JobHandle {
public:
    JobHandle() = default;
    JobHandle(const JobHandle&) = delete;
    JobHandle& operator=(const JobHandle&) = delete;
    JobHandle(JobHandle&& other) noexcept : slot_(other.slot_) { other.slot_ = nullptr; }
    JobHandle& operator=(JobHandle&& other) noexcept;
    ~JobHandle();

    // Waits for the job and rethrows the first exception one of its iterations threw. A default or
    // already completed handle returns at once.
    void Complete();
    bool IsCompleted() const;
    bool isValid() const { return slot_ != nullptr; }

private:
    friend class ParallelFor;
    explicit JobHandle(detail::JobSlot* slot) : slot_(slot) {}
    detail::JobSlot* slot_ = nullptr;
};

}  // namespace engine
