/*
 * Collects one event in two parallel parameter lists, one for each service, and sends both on
 * flush. The stored name is the mark of an open event: StartWrite sets it and FlushEvent requires
 * and then clears it, while AddParameter does not check it.
 */
#include "game/services/analytics/EventWriter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"
#include "game/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/services/analytics/ReportEventName.h"
#include "game/services/analytics/ReportFormat.h"

namespace game {
namespace {

// Makes one line of JSON for the log, in the order the parameters were added. Invalid UTF-8 is
// replaced, where the default handler would throw.
std::string Describe(const ReportParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        object[key] = value;
    }
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

const std::string& EventWriter::DeviceUniqueIdentifier() {
    return engine::Application::deviceUniqueIdentifier();
}

void EventWriter::StartWrite(std::string_view name) {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data) {
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    // An event that was not flushed is dropped here. Leftover keys would make the calls below
    // throw as duplicates.
    attributionValues.clear();
    socialValues.clear();
    eventName = name;
    AddParameter(ReportParameterName::GameLaunchTimes, std::to_string(data->GameLaunchTimes()));
    AddParameter(ReportParameterName::TotalGameSeconds, FormatTwoDecimals(data->TotalGameTime()));
    AddParameter(ReportParameterName::Version, engine::Application::version());
    AddParameter(ReportParameterName::GameVariantName, data->VariantName());
    AddParameter(ReportParameterName::DeviceId, DeviceUniqueIdentifier());
}

void EventWriter::AddParameter(std::string_view key, std::string value) {
    // Searching one list is enough, since both are filled together.
    for (const auto& [existing, ignored] : attributionValues) {
        if (existing == key) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
        }
    }
    // Copies the value first, because the next line moves it away.
    attributionValues.emplace_back(std::string(key), value);
    socialValues.emplace_back(std::string(key), std::move(value));
}

void EventWriter::FlushEvent() {
    if (eventName.empty()) {
        throw GameLogicException("无法发送事件,没有设置事件名称");
    }
    Log::LogEventReport(eventName, Describe(attributionValues));
    attribution.SendEvent(eventName, attributionValues);
    social.LogAppEvent(eventName, std::nullopt, socialValues);
    // Blocks a second flush. The parameters stay readable until the next StartWrite.
    eventName.clear();
}

}  // namespace game
