#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Parameters of one event in the order they were added.
using ReportParameters = std::vector<std::pair<std::string, std::string>>;

// The attribution analytics service: initialised with a developer key and the application id,
// started, then sent named events with text parameters.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Init(std::string_view developerKey, std::string_view appId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(std::string_view eventName, const ReportParameters& values) = 0;
};

// The social-network analytics service: initialised, then logged app events with an optional value
// to sum and parameters.
class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual void Init() = 0;
    virtual void LogAppEvent(std::string_view eventName, std::optional<double> valueToSum,
                             const ReportParameters& parameters) = 0;
};

}  // namespace game
