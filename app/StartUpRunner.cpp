/*
 * Runs StartUpAsync as a coroutine from Start, reports the launch, then runs the console action if
 * one is set and quits; failures go out through the two pointers, and done_ stays false if the
 * start-up throws.
 */
#include "app/StartUpRunner.h"

#include <cstdio>

#include "app/StartUp.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/console/DebugConsole.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace app {

void StartUpRunner::Start() {
    // Kept in a member because the coroutine can still be suspended when Start returns.
    task_.emplace(RunAsync());
}

engine::Task<void> StartUpRunner::RunAsync() {
    try {
        co_await StartUpAsync();
    } catch (const std::exception& e) {
        *startUpError_ = std::string("the start-up cannot finish: ") + e.what();
        engine::Application::Quit();
        co_return;
    }
    if (auto* report = game::ReportEventSystem::Get()) {
        report->ReportGameLaunch();
    }
    std::printf("racer: start-up complete\n");
    std::fflush(stdout);
    if (!consoleAction_.empty()) {
        if (!framework::DebugConsole::Run(consoleAction_)) {
            *consoleActionFailed_ = true;
            std::string known;
            for (const std::string& name : framework::DebugConsole::Actions()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            engine::Debug::LogError("racer: no console action '" + consoleAction_ + "' (known: " + known + ")");
        }
        // Quits after a known action as well as an unknown one.
        engine::Application::Quit();
    }
    done_ = true;
}

}  // namespace app
