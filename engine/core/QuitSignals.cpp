/*
 * Turns termination signals into a flag that MainLoop::Run polls.
 */
#include "engine/core/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
    received = 1;
}

}  // namespace

void QuitSignals::Install() {
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    received = 0;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one takes the default: the process ends
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignals::Received() {
    return received != 0;
}

void QuitSignals::Uninstall() {
    // Handlers go first; otherwise a late signal could set the flag again after it was cleared.
    for (int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    received = 0;
}

}  // namespace engine
