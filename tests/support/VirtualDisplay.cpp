/*
 * Starts an Xvfb child when the session has no display and keeps its process id in `server`, which
 * is above 0 only from the fork until StopServer has reaped the child. StartXvfb takes the socket
 * file as the sign that the server is ready and sets DISPLAY only then, so later calls of
 * EnsureDisplay return at the first test.
 */
#include "support/VirtualDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace test {
namespace {

pid_t server = 0;

void StopServer() {
    if (server > 0) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        server = 0;
    }
}

bool StartXvfb() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) {
        return false;
    }
    // A display number of this process's own, so parallel tests never share a server.
    const int display = 100 + static_cast<int>(::getpid() % 800);
    const std::string name = ":" + std::to_string(display);
    const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    server = ::fork();
    if (server == 0) {
        ::execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1600x2600x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stream buffers the child inherited from the test.
        _exit(127);
    }
    if (server < 0) {
        return false;
    }
    std::atexit(StopServer);
    // 100 waits of 50 ms give the server about 5 s.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!std::filesystem::exists(socket)) {
        StopServer();
        return false;
    }
    ::setenv("DISPLAY", name.c_str(), 1);
    return true;
}

}  // namespace

bool EnsureDisplay() {
    if (std::getenv("DISPLAY")) {
        return true;
    }
    if (server > 0 || StartXvfb()) {
        return true;
    }
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return false;
}

}  // namespace test
