#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP ask the application to quit at the end of the frame, as closing the
// window does, so the game shuts down through its normal quit (systems disabled, save written). A
// second signal of the same kind, while that quit is slow, ends the process at once.
class QuitSignals {
public:
    static void Install();
    // True once one of them arrived since Install.
    static bool Received();
    // Back to the default dispositions, the flag cleared.
    static void Uninstall();
};

}  // namespace engine
