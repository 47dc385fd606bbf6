/*
 * Builds one analytics event and sends it to two services. StartWrite opens the event with the
 * player parameters, AddParameter extends it and FlushEvent sends it, so the calls must come in
 * that order. Two parallel parameter lists are filled together, one for each service. Their
 * strings circulate: StartWrite returns the last event's texts to `spare`, and Recycled hands them
 * out again with their memory.
 */
#include "game/services/analytics/EventWriter.h"

#include <cstddef>
#include <stdexcept>

#include "engine/core/Application.h"
#include "game/core/Exceptions.h"
#include "game/core/Log.h"
#include "game/data/save/GameDataSystem.h"
#include "game/services/analytics/JsonText.h"
#include "game/services/analytics/ReportEventName.h"
#include "game/services/analytics/ReportFormat.h"

namespace game {
namespace {

// Room made up front for the texts of events: more parameters, and longer ones, than any event has.
constexpr std::size_t kSpareTexts = 64;
constexpr std::size_t kTextRoom = 64;
constexpr std::size_t kDescriptionRoom = 2048;

// An empty string that already owns its memory, so later texts up to that size need no allocation.
std::string Room(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    return text;
}

// Moves the strings out, so their buffers go back to the pool instead of being freed by clear().
void Recycle(ReportParameters& values, std::vector<std::string>& spare) {
    for (auto& [key, value] : values) {
        spare.push_back(std::move(key));
        spare.push_back(std::move(value));
    }
    values.clear();
}

}  // namespace

EventWriter::EventWriter(IAttributionService& attribution, ISocialService& social)
    : attribution(attribution), social(social), eventName(Room(kTextRoom)), description(Room(kDescriptionRoom)) {
    // Each parameter takes four texts, a key and a value for both lists, so the 64 made here cover
    // 16 parameters.
    spare.reserve(kSpareTexts * 2);
    for (std::size_t i = 0; i < kSpareTexts; ++i) {
        spare.push_back(Room(kTextRoom));
    }
    attributionValues.reserve(kSpareTexts / 2);
    socialValues.reserve(kSpareTexts / 2);
}

// Copies the text into a pooled string; when the pool is empty a new string is made, which later
// joins the pool.
std::string EventWriter::Recycled(std::string_view text) {
    std::string kept;
    if (!spare.empty()) {
        kept = std::move(spare.back());
        spare.pop_back();
    }
    kept.assign(text);
    return kept;
}

const std::string& EventWriter::DeviceUniqueIdentifier() {
    return engine::Application::deviceUniqueIdentifier();
}

void EventWriter::StartWrite(std::string_view name) {
    const GameDataSystem* data = GameDataSystem::Get();
    // Checked before anything is cleared, so a failed start leaves the earlier event as it was.
    if (!data) {
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    // An event started but not flushed is dropped here. Both lists are emptied before the first
    // AddParameter, or its keys would count as duplicates.
    Recycle(attributionValues, spare);
    Recycle(socialValues, spare);
    eventName.assign(name);
    AddParameter(ReportParameterName::GameLaunchTimes, std::to_string(data->GameLaunchTimes()));
    AddParameter(ReportParameterName::TotalGameSeconds, FormatTwoDecimals(data->TotalGameTime()));
    AddParameter(ReportParameterName::Version, engine::Application::version());
    AddParameter(ReportParameterName::GameVariantName, data->VariantName());
    AddParameter(ReportParameterName::DeviceId, DeviceUniqueIdentifier());
}

void EventWriter::AddParameter(std::string_view key, std::string_view value) {
    // Searching one list is enough because both hold the same keys, and it happens before either
    // list grows.
    for (const auto& [existing, ignored] : attributionValues) {
        if (existing == key) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
        }
    }
    attributionValues.emplace_back(Recycled(key), Recycled(value));
    socialValues.emplace_back(Recycled(key), Recycled(value));
}

void EventWriter::FlushEvent() {
    if (eventName.empty()) {
        throw GameLogicException("无法发送事件,没有设置事件名称");
    }
    description.clear();
    AppendJsonObject(description, attributionValues);
    Log::LogEventReport(eventName, description);
    attribution.SendEvent(eventName, attributionValues);
    social.LogAppEvent(eventName, std::nullopt, socialValues);
    // A second flush without a new StartWrite therefore throws. The parameters stay readable until
    // the next start.
    eventName.clear();
}

}  // namespace game
