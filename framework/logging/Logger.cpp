/*
 * Formats log lines and sends them to the console and, while one is open, to a file opened for
 * appending. The public level calls funnel into one writer, which holds a single mutex across both
 * outputs, so concurrent lines do not interleave and both outputs keep the same order. Choosing or
 * closing the file takes the same mutex, so the target cannot change in the middle of a line.
 */
#include "framework/logging/Logger.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/GlobalState.h"

namespace framework {
namespace {

enum class Level { Info, Warning, Error };

struct LoggerState {
    std::mutex mutex;
    std::ofstream file;
    std::string path;
    bool writeFailed = false;  // told once; the console keeps every line
};

// Built on first use, so logging during another source file's static initialisation finds a ready
// state.
LoggerState& State() {
    static LoggerState state;
    return state;
}

engine::GlobalResetRegistrar resetLogger(engine::ResetOrder::Framework, [] { Logger::Close(); });

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "Info";
        case Level::Warning:
            return "Warning";
        case Level::Error:
            return "Error";
    }
    return "Info";
}

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 print as 2024-03.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
}

void Write(Level level, std::string_view message) {
    LoggerState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        s.file << Timestamp() << " [" << LevelName(level) << "] " << message << '\n';
        s.file.flush();  // a crash right after must not lose the line
        // The stream's error state persists, so later lines fail too, and writeFailed limits this
        // to one report. It goes straight to the console because Logger::Error would lock the
        // mutex already held here.
        if (!s.file && !s.writeFailed) {
            s.writeFailed = true;
            engine::Debug::LogError("Logger: cannot write to log file " + s.path + " (disk full or file gone)");
        }
    }
    switch (level) {
        case Level::Info:
            engine::Debug::Log(message);
            break;
        case Level::Warning:
            engine::Debug::LogWarning(message);
            break;
        case Level::Error:
            engine::Debug::LogError(message);
            break;
    }
}

}  // namespace

void Logger::Info(std::string_view message) {
    Write(Level::Info, message);
}
void Logger::Warning(std::string_view message) {
    Write(Level::Warning, message);
}
void Logger::Error(std::string_view message) {
    Write(Level::Error, message);
}

bool Logger::SetLogFile(const std::string& path) {
    LoggerState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        s.file.close();
    }
    // close() does not reset error bits left by a failed write.
    s.file.clear();
    s.path.clear();
    s.writeFailed = false;
    if (path.empty()) {
        return true;
    }
    // With an error code, filesystem errors do not throw here; a folder that could not be made
    // shows up as the failed open below.
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    s.file.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!s.file.is_open()) {
        s.file.clear();
        engine::Debug::LogError("Logger: cannot open log file " + path);
        return false;
    }
    // Stored only after a successful open, so LogFile() is empty when opening failed.
    s.path = path;
    return true;
}

std::string Logger::LogFile() {
    LoggerState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

bool Logger::WriteFailed() {
    LoggerState& s = State();
    std::lock_guard lock(s.mutex);
    return s.writeFailed;
}

// Leaves writeFailed as it was, so a failure can still be queried after closing.
void Logger::Close() {
    LoggerState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        s.file.close();
    }
    s.path.clear();
}

}  // namespace framework
