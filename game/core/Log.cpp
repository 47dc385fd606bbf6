/*
 * Sends each message either to the framework logger or to the engine console, testing the
 * framework's state anew on every call, so messages logged before the entry object exists or after
 * its destruction still appear. The prefixed variants only build a line and leave that choice to
 * Info or Error.
 */
#include "game/core/Log.h"

#include <string>

#include "engine/core/Debug.h"
#include "framework/logging/Logger.h"
#include "game/core/Framework.h"

namespace game {

void Log::Info(std::string_view info) {
    if (Framework::FrameworkActiviting()) {
        framework::Logger::Info(info);
    } else {
        engine::Debug::Log(info);
    }
}

void Log::Warning(std::string_view warning) {
    if (Framework::FrameworkActiviting()) {
        framework::Logger::Warning(warning);
    } else {
        engine::Debug::LogWarning(warning);
    }
}

void Log::ContentError(std::string_view asset, std::string_view field, std::string_view message) {
    std::string line(asset);
    // An empty field drops its separator too: asset "a" with message "m" gives "a: m".
    if (!field.empty()) {
        line.append(": ").append(field);
    }
    line.append(": ").append(message);
    Error(line);
}

void Log::Error(std::string_view error) {
    if (Framework::FrameworkActiviting()) {
        framework::Logger::Error(error);
    } else {
        engine::Debug::LogError(error);
    }
}

void Log::LogAdvertisement(std::string_view info) {
    Info("ADVERTISEMENT: " + std::string(info));
}

void Log::LogEventReport(std::string_view eventName, std::string_view info) {
    // Built in a kept buffer: events are reported in race frames too.
    thread_local std::string line = [] {
        std::string room;
        room.reserve(4096);
        return room;
    }();
    // assign overwrites the last report but reuses the buffer, so nothing of the previous line
    // remains.
    line.assign("打点").append(eventName).append(": ").append(info);
    Info(line);
}

}  // namespace game
