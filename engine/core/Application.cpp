/*
 * Holds what the process knows about itself in one static AppState: the configured info, two
 * lazily computed strings, and the focus and quit flags. Configure stores the info and drops both
 * strings, so the data path and device id are worked out again from the new values on next use.
 * The main loop feeds focus changes and quit requests in and reads the quit request back before
 * each frame.
 */
#include "engine/core/Application.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

struct AppState {
    ApplicationInfo info;
    std::string resolvedDataPath;
    std::string deviceId;
    bool focused = true;
    // Quit only sets this; MainLoop::Run tests it before each frame and sets the quitting flag
    // after its loop has ended.
    bool quitRequested = false;
    bool quitting = false;
};

AppState& State() {
    static AppState state;
    return state;
}

GlobalResetRegistrar resetApplication(ResetOrder::Engine, [] { Application::Reset(); });

std::string DefaultDataPath(const std::string& product) {
    // An empty variable counts as unset. With only HOME=/home/u set, "Racer" gives
    // /home/u/.local/share/Racer.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / product).string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / product).string();
    }
    return (std::filesystem::temp_directory_path() / product).string();
}

// A missing or unreadable file gives an empty string, which MakeDeviceId takes as the cue to try
// its next source.
std::string ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

uint64_t Fnv1a(const std::string& text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t a, uint64_t b) {
    std::ostringstream out;
    // setw lasts for one value only, so it is repeated; Hex(1, 255) gives 0000000000000001
    // followed by 00000000000000ff.
    out << std::hex << std::setfill('0') << std::setw(16) << a << std::setw(16) << b;
    return out.str();
}

// The machine id is hashed with the product identifier so the raw id never leaves the machine.
std::string MakeDeviceId(const AppState& state) {
    std::string source = ReadFirstLine("/etc/machine-id");
    if (source.empty()) {
        source = ReadFirstLine("/var/lib/dbus/machine-id");
    }
    if (source.empty()) {
        // No machine id: keep a generated one in the data folder so it stays stable.
        const auto file = std::filesystem::path(Application::persistentDataPath()) / ".device-id";
        source = ReadFirstLine(file);
        if (source.empty()) {
            std::random_device device;
            // Widened before the shift, since moving a 32-bit value left by 32 would be undefined.
            source = Hex((uint64_t(device()) << 32) | device(), (uint64_t(device()) << 32) | device());
            std::ofstream(file) << source << '\n';
        }
    }
    const std::string salted = state.info.identifier + ":" + source;
    // Two 64-bit hashes of the same text, started from different seeds, fill the 32 hex digits.
    return Hex(Fnv1a(salted, 14695981039346656037ull), Fnv1a(salted, 0x9e3779b97f4a7c15ull));
}

}  // namespace

void Application::Configure(ApplicationInfo info) {
    AppState& s = State();
    s.info = std::move(info);
    s.resolvedDataPath.clear();
    s.deviceId.clear();
}

const std::string& Application::productName() {
    return State().info.productName;
}
const std::string& Application::version() {
    return State().info.version;
}
const std::string& Application::identifier() {
    return State().info.identifier;
}

const std::string& Application::persistentDataPath() {
    AppState& s = State();
    if (s.resolvedDataPath.empty()) {
        s.resolvedDataPath =
            s.info.persistentDataPath.empty() ? DefaultDataPath(s.info.productName) : s.info.persistentDataPath;
        // Taking an error code keeps a failed creation from throwing; the path is cached and
        // returned all the same.
        std::error_code ignored;
        std::filesystem::create_directories(s.resolvedDataPath, ignored);
    }
    return s.resolvedDataPath;
}

const std::string& Application::deviceUniqueIdentifier() {
    AppState& s = State();
    if (s.deviceId.empty()) {
        s.deviceId = MakeDeviceId(s);
    }
    return s.deviceId;
}

RuntimePlatform Application::platform() {
    return State().info.platform;
}
bool Application::isEditor() {
    return State().info.isEditor;
}
bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::isFocused() {
    return State().focused;
}
bool Application::isQuitting() {
    return State().quitting;
}
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::quitRequested() {
    return State().quitRequested;
}
void Application::SetFocused(bool focused) {
    State().focused = focused;
}
void Application::SetQuitting() {
    State().quitting = true;
}

void Application::Reset() {
    // Saved first, since the next line overwrites the whole state, cached path and device id
    // included.
    ApplicationInfo info = State().info;
    State() = AppState{};
    State().info = std::move(info);  // configuration survives; run state does not
}

}  // namespace engine
