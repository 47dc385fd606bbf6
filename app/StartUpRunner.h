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
    // `consoleActionFailed` and `startUpError` outlive the runner: they are read after the loop has
    // destroyed the scene. A start-up that cannot finish (a settings asset or table that does not
    // load) quits the loop with its error in `startUpError`.
    StartUpRunner(std::string consoleAction, bool* consoleActionFailed, std::string* startUpError)
        : consoleAction_(std::move(consoleAction)),
          consoleActionFailed_(consoleActionFailed),
          startUpError_(startUpError) {}
    bool isDone() const { return done_; }

protected:
    void Start() override;

private:
    engine::Task<void> RunAsync();

    std::string consoleAction_;
    std::optional<engine::Task<void>> task_;
    bool done_ = false;
    bool* consoleActionFailed_;
    std::string* startUpError_;
};

}  // namespace app
