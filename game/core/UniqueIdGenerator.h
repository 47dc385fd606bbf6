#pragma once

namespace game {

// The one process-wide counter from which every system, form, component and event type takes its
// UniqueId on first use. Values identify types within one run only: they depend on the order of
// first use and are never stored. Never reset, so types keep their ids across test cases.
class UniqueIdGenerator {
public:
    // The current value; the counter then moves on by one.
    static int GetUniqueId();
};

}  // namespace game
