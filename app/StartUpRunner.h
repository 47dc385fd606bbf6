#pragma once

#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tasks/Task.h"

namespace app {

// Runs the start-up once the start scene's first frame is done, then reports the launch and, when
// asked, runs one debug-console action. Stands in for the launch procedure until the game flow
// drives the start-up itself.
class StartUpRunner final : public engine::Behaviour {
public:
    // `consoleActionFailed` outlives the runner: it is read after the loop has destroyed the scene.
    StartUpRunner(std::string consoleAction, bool* consoleActionFailed)
        : consoleAction_(std::move(consoleAction)), consoleActionFailed_(consoleActionFailed) {}
    bool isDone() const { return done_; }

protected:
    void Start() override;

private:
    engine::Task<void> RunAsync();

    std::string consoleAction_;
    std::optional<engine::Task<void>> task_;
    bool done_ = false;
    bool* consoleActionFailed_;
};

}  // namespace app
