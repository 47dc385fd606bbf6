#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// The in-game debug console: named actions that a developer runs by name, from the command line
// (`racer --console ACTION`) or, once there is a window, from an in-game prompt. Main thread only.
class DebugConsole {
public:
    // Registers `action` under `name`; a name registered again gets the new action (a system that
    // registers whenever it is enabled may do so more than once). Throws std::invalid_argument for
    // an empty name or an empty action.
    static void RegisterAction(std::string name, std::function<void()> action);
    // False when no action has this name.
    static bool Unregister(std::string_view name);
    // Runs the named action and returns true, or returns false when there is none. Exceptions of
    // the action reach the caller.
    static bool Run(std::string_view name);
    static bool HasAction(std::string_view name);
    // Registered names in registration order.
    static std::vector<std::string> Actions();
    static void Reset();
};

}  // namespace framework
