/*
 * Keeps named actions in one process-wide list and runs them on request. Each lookup goes through
 * FindEntry, a linear search by exact name, and the list order is the registration order that
 * Actions() reports. Reset empties the list and is also handed to the engine's global reset.
 */
#include "framework/console/DebugConsole.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/GlobalState.h"

namespace framework {

namespace {

struct Entry {
    std::string name;
    std::function<void()> action;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

engine::GlobalResetRegistrar resetConsole(engine::ResetOrder::Framework, [] { DebugConsole::Reset(); });

// The iterator holds only until the list next grows or shrinks, so callers use it at once.
std::vector<Entry>::iterator FindEntry(std::string_view name) {
    auto& entries = Entries();
    return std::find_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; });
}

}  // namespace

void DebugConsole::RegisterAction(std::string name, std::function<void()> action) {
    if (name.empty() || !action) {
        throw std::invalid_argument("a console action needs a name and an action");
    }
    if (auto it = FindEntry(name); it != Entries().end()) {
        // A replaced action keeps its old position in the list.
        it->action = std::move(action);
        return;
    }
    Entries().push_back({std::move(name), std::move(action)});
}

bool DebugConsole::Unregister(std::string_view name) {
    auto it = FindEntry(name);
    if (it == Entries().end()) {
        return false;
    }
    Entries().erase(it);
    return true;
}

bool DebugConsole::Run(std::string_view name) {
    auto it = FindEntry(name);
    if (it == Entries().end()) {
        return false;
    }
    // A copy: the action may unregister itself or register others.
    const std::function<void()> action = it->action;
    // From here `it` may dangle, as the action can change the list; only the copy is used.
    action();
    return true;
}

bool DebugConsole::HasAction(std::string_view name) {
    return FindEntry(name) != Entries().end();
}

std::vector<std::string> DebugConsole::Actions() {
    std::vector<std::string> names;
    for (const Entry& e : Entries()) {
        names.push_back(e.name);
    }
    return names;
}

void DebugConsole::Reset() {
    Entries().clear();
}

}  // namespace framework
