#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/race/RaceOptions.h"
#include "app/race/RaceResult.h"
#include "engine/core/MainLoop.h"
#include "game/data/save/DataDirectoryLock.h"

namespace app::bot {
class UiAutopilot;
class KeyTaps;
}  // namespace app::bot

namespace app::session {

class RaceRecorder;
class ErrorWatch;

struct SessionOptions {
    std::string contentDir;  // content root holding Assets/Game; empty: the engine's default
    // Persistent data (save, analytics); empty: the user's data directory, or a fresh temporary
    // folder for a race of one level.
    std::string dataDir;
    std::string logFile;
    bool editor = false;
    std::optional<std::uint32_t> seed;
    // Who taps: the bot in this mode, or nobody (a person plays with the mouse and keys 1-8).
    std::optional<race::Autoplay> autoplay;
    float reactionSeconds = race::RaceOptions{}.reactionSeconds;
    float menuPauseSeconds = 0.4f;  // the bot's pause between two menu taps (real seconds)
    bool keys = false;              // number keys press the vehicle buttons
    // One race of this content level, once through its evaluation (development, tools and tests).
    std::optional<int> raceLevel;
    int levels = 0;  // races before the session ends; 0: no end but the player's quit
    float maxRaceSeconds = race::RaceOptions{}.maxRaceSeconds;
    int maxLoadFrames = race::RaceOptions{}.maxLoadFrames;
    std::string consoleAction;  // a debug-console action run once the start-up is done; then the end
};

// The whole game in this process: the engine configured from the options, the start scene whose
// launch procedure runs the flow graph (start-up, level loads, home, vehicle choice, race,
// evaluation, unload, next level...), the bot when one plays, and a recorder of the races. The host
// (a window or the headless loop) runs its frames; the session says when it is over and why.
//
// Global state is reset when the session is made and again when it goes, so sessions run one after
// the other in one process and never see each other.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Why the session could not start or go on; empty while all is well.
    const std::string& Error() const { return error; }
    // The races asked for are done, the console action ran, the game quit, or an error.
    bool Finished() const;
    // One frame of the game on `backend`, then the checks that end a session.
    void RunFrame(engine::PlatformBackend& backend);
    // Quits as the game does (the quit announced, every object destroyed, the save written). Once.
    void Stop();

    const std::vector<race::RaceResult>& Races() const { return races; }
    const RaceRecorder& Recorder() const { return *recorder; }
    // The bot's taps on vehicle buttons so far.
    int VehicleTaps() const;
    // Holds the bot's finger (pictures of a screen it would leave at once).
    void SetBotPaused(bool paused);
    std::int64_t Frames() const { return frames; }
    bool ConsoleActionFailed() const { return consoleActionFailed; }
    int LoggedErrors() const;
    const std::string& FirstLoggedError() const;

private:
    bool Configure();
    bool PrepareRaceLevel();
    void CheckAfterFrame();
    void RunConsoleAction();

    SessionOptions options;
    std::string error;
    std::string flowFailure;                 // the first error that escaped the flow's work
    std::filesystem::path temporaryDataDir;  // removed with the session
    game::DataDirectoryLock dataDirectoryLock;
    std::unique_ptr<ErrorWatch> errorWatch;
    std::unique_ptr<RaceRecorder> recorder;
    std::unique_ptr<bot::UiAutopilot> autopilot;
    std::unique_ptr<bot::KeyTaps> keyTaps;
    std::vector<race::RaceResult> races;
    std::int64_t frames = 0;
    int framesInNode = 0;
    const void* lastNode = nullptr;
    bool started = false;  // the start scene exists
    bool startUpDone = false;
    bool consoleActionFailed = false;
    bool stopped = false;
};

}  // namespace app::session
