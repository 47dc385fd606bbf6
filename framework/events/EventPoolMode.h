#pragma once

#include <cstdint>

namespace framework {

// How an EventPool treats handlers; a set of flags.
enum class EventPoolMode : std::uint8_t {
    Default = 0,                // one handler per event id; an event nobody handles is an error
    AllowNoHandler = 1,         // an event with no handler and no default handler is dropped
    AllowMultiHandler = 2,      // several handlers per event id
    AllowDuplicateHandler = 4,  // the same handler more than once per id (with AllowMultiHandler)
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) {
    return (static_cast<std::uint8_t>(mode) & static_cast<std::uint8_t>(flag)) != 0;
}

}  // namespace framework
