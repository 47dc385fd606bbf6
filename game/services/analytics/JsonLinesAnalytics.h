#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/services/analytics/AnalyticsServices.h"

namespace game {

// Appends one JSON object per line to a file, flushed after each line so a crash loses nothing
// already reported. The folder is created when missing; anything but a regular file at the path
// (a FIFO, a device) is never opened, and nothing is written there.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);
    void Append(const nlohmann::ordered_json& line);
    // A line already written as JSON text.
    void Append(std::string_view line);
    const std::filesystem::path& Path() const noexcept { return path; }

private:
    std::filesystem::path path;
    std::ofstream out;
    bool refused = false;
};

// Stands in for the attribution service: records each call in `<folder>/attribution.jsonl`:
//   {"call":"init","developerKey":...,"appId":...}  {"call":"start"}
//   {"call":"event","name":...,"parameters":{...in order...}}
class JsonLinesAttributionService final : public IAttributionService {
public:
    explicit JsonLinesAttributionService(const std::filesystem::path& folder);
    void Init(std::string_view developerKey, std::string_view appId) override;
    void Start() override;
    void SendEvent(std::string_view eventName, const ReportParameters& values) override;

private:
    JsonLinesFile file;
    std::string line;  // kept: events are sent in race frames
};

// Stands in for the social service: records each call in `<folder>/social.jsonl`:
//   {"call":"init"}  {"call":"event","name":...,"valueToSum":null,"parameters":{...}}
class JsonLinesSocialService final : public ISocialService {
public:
    explicit JsonLinesSocialService(const std::filesystem::path& folder);
    void Init() override;
    void LogAppEvent(std::string_view eventName, std::optional<double> valueToSum,
                     const ReportParameters& parameters) override;

private:
    JsonLinesFile file;
    std::string line;  // kept: events are logged in race frames
};

// `<persistent data dir>/analytics`, where the stand-in services write.
std::filesystem::path AnalyticsFolder();

}  // namespace game
