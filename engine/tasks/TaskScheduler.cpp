#include "engine/tasks/TaskScheduler.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"

namespace engine {
namespace {

struct SchedulerState {
    std::vector<detail::WaitNode*> waits;
    std::vector<detail::Continuation> ready;  // reused every frame: the poll never allocates
    detail::FrameNode* frames = nullptr;
    int frameCount = 0;
    std::uint32_t epoch = 1;
    bool hookAdded = false;
    bool resetting = false;
    TaskScheduler::UnobservedExceptionHandler handler;
};

// Never destroyed: task states may report from their destructors during static destruction.
SchedulerState& S() {
    static auto* state = new SchedulerState;
    return *state;
}

// Frames hold game code acting on scene objects: free them together with the objects.
GlobalResetRegistrar resetTasks(ResetOrder::SceneObjects, [] { TaskScheduler::Reset(); });

void EnsureHook() {
    SchedulerState& s = S();
    if (!s.hookAdded) {
        s.hookAdded = true;
        MainLoop::AddHook(LoopStage::Tasks, 0, [] { TaskScheduler::RunTasksStage(); });
    }
}

void PollWaits() {
    SchedulerState& s = S();
    auto& waits = s.waits;
    const std::size_t polled = waits.size();  // waits added while polling wait for the next frame
    std::size_t kept = 0;
    for (std::size_t i = 0; i < polled; ++i) {
        detail::WaitNode* node = waits[i];
        bool done = true;
        if (node->token.IsCancellationRequested()) {
            node->canceled = true;
        } else {
            try {
                done = node->Poll();
            } catch (...) {
                node->error = std::current_exception();
            }
        }
        if (done) {
            s.ready.push_back({node->handle, s.epoch});
        } else {
            waits[kept++] = node;
        }
    }
    for (std::size_t i = polled; i < waits.size(); ++i) {
        waits[kept++] = waits[i];
    }
    waits.resize(kept);
}

void ResumeReady() {
    SchedulerState& s = S();
    // Index walk: resumed coroutines complete tasks and so append to the list.
    for (std::size_t i = 0; i < s.ready.size(); ++i) {
        detail::Continuation c = s.ready[i];  // not const: older libc++ resumes only a mutable handle
        if (c.epoch != s.epoch || !c.handle) {
            continue;
        }
        try {
            c.handle.resume();
        } catch (...) {
            // Task bodies catch everything; this is a throwing destructor or handler.
            TaskScheduler::ReportUnobservedException(std::current_exception());
        }
    }
    s.ready.clear();
}

}  // namespace

void TaskScheduler::SetUnobservedExceptionHandler(UnobservedExceptionHandler handler) {
    S().handler = std::move(handler);
}

void TaskScheduler::ReportUnobservedException(std::exception_ptr exception) {
    SchedulerState& s = S();
    if (s.resetting || !exception) {
        return;
    }
    try {
        if (s.handler) {
            s.handler(exception);
        } else {
            Debug::LogException(exception);
        }
    } catch (...) {
        // Reached from destructors: a failing handler must not end the process.
    }
}

int TaskScheduler::pendingWaitCount() {
    return static_cast<int>(S().waits.size());
}
int TaskScheduler::liveTaskCount() {
    return S().frameCount;
}

void TaskScheduler::Post(detail::Continuation continuation) {
    EnsureHook();
    S().ready.push_back(continuation);
}

void TaskScheduler::AddWait(detail::WaitNode* node) {
    EnsureHook();
    S().waits.push_back(node);
}

std::uint32_t TaskScheduler::epoch() {
    return S().epoch;
}

void TaskScheduler::RegisterFrame(detail::FrameNode* node) {
    SchedulerState& s = S();
    node->prev = nullptr;
    node->next = s.frames;
    if (s.frames) {
        s.frames->prev = node;
    }
    s.frames = node;
    ++s.frameCount;
}

void TaskScheduler::UnregisterFrame(detail::FrameNode* node) {
    SchedulerState& s = S();
    if (node->prev) {
        node->prev->next = node->next;
    } else if (s.frames == node) {
        s.frames = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    }
    node->prev = node->next = nullptr;
    --s.frameCount;
}

void TaskScheduler::RunTasksStage() {
    PollWaits();
    ResumeReady();
}

void TaskScheduler::Reset() {
    SchedulerState& s = S();
    s.resetting = true;
    ++s.epoch;
    s.waits.clear();
    s.ready.clear();
    // Every live frame is suspended (a reset never runs inside a task), so destroying it is safe; its
    // destructor unlinks it. Destroying a frame only runs the destructors of its locals.
    while (s.frames) {
        s.frames->frame.destroy();
    }
    s.waits.clear();
    s.ready.clear();
    s.handler = nullptr;
    s.resetting = false;
}

}  // namespace engine
