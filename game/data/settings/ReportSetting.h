#pragma once

#include <string>

namespace game {

// Settings asset "Setting/ReportSetting.asset": the attribution service's keys.
struct ReportSetting {
    std::string iosDevKey;      // developer key on iOS
    std::string androidDevKey;  // developer key on Android (the one this build uses)
    std::string iosAppId;       // application id in the iOS store

    const std::string& IosDevKey() const { return iosDevKey; }
    const std::string& AndroidDevKey() const { return androidDevKey; }
    const std::string& IosAppId() const { return iosAppId; }

    static void RegisterType();
};

}  // namespace game
