#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/services/analytics/AnalyticsServices.h"

namespace game {

// Writes one analytics event at a time: StartWrite, AddParameter..., FlushEvent. Both services get
// the same name and the same parameters in the same order, the five player parameters first.
class EventWriter {
public:
    EventWriter(IAttributionService& attribution, ISocialService& social);

    // Clears the parameters, adds "TotalLoginTimes", "TotalGameLength" (whole seconds as "0.00"),
    // "Version", "GameVariantName" and "DeviceID" from the save data, and remembers the name.
    // Fails with "ReportEventSystem 需要 GameDataSystem" when there is no save-data system.
    void StartWrite(std::string_view eventName);
    // A key may be added once per event (std::invalid_argument otherwise).
    void AddParameter(std::string_view key, std::string_view value);
    // Sends to the attribution service, then to the social one, and forgets the name. Fails with
    // "无法发送事件,没有设置事件名称" when no event was started.
    void FlushEvent();

    static const std::string& DeviceUniqueIdentifier();
    const ReportParameters& Parameters() const { return attributionValues; }

private:
    IAttributionService& attribution;
    ISocialService& social;
    std::string eventName;
    ReportParameters attributionValues;
    ReportParameters socialValues;
    // The texts of events sent before, kept with their room: an event in a race makes no new text.
    std::vector<std::string> spare;
    std::string description;

    std::string Recycled(std::string_view text);
};

}  // namespace game
