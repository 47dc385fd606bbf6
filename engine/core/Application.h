#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor };

// What the executable tells the engine about itself at start-up.
struct ApplicationInfo {
    std::string productName = "Racer";
    std::string version = "0.1.0";
    std::string identifier = "com.smallstudio.racer";
    std::string persistentDataPath;  // empty: the user's data folder
    bool isEditor = false;           // development mode: stands for running inside the editor
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};

class Application {
public:
    static void Configure(ApplicationInfo info);

    static const std::string& productName();
    static const std::string& version();
    static const std::string& identifier();
    // Created on first use; never empty.
    static const std::string& persistentDataPath();
    // Stable on one machine across runs, never empty, and never the raw machine id itself.
    static const std::string& deviceUniqueIdentifier();
    static RuntimePlatform platform();
    static bool isEditor();
    static bool isMobilePlatform();

    static bool isFocused();
    static bool isQuitting();
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    // Used by the main loop when the platform reports a change.
    static void SetFocused(bool focused);
    static void SetQuitting();
    static void Reset();
};

}  // namespace engine
