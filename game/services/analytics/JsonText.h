#pragma once

#include <string>
#include <string_view>

#include "game/services/analytics/AnalyticsServices.h"

namespace game {

// JSON text written straight into a kept buffer, byte for byte as the JSON library dumps it on one
// line (UTF-8 kept, invalid bytes replaced): reporting an event in a race frame makes no objects.

// Appends `text` as a JSON string.
void AppendJsonString(std::string& out, std::string_view text);
// Appends the parameters as one JSON object, in their order.
void AppendJsonObject(std::string& out, const ReportParameters& parameters);

}  // namespace game
