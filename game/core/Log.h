#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// The game's logging front: through the framework logger while the framework is active, straight
// to the engine console otherwise.
class Log {
public:
    static void Info(std::string_view info);
    // Any value the standard streams can print.
    template <class T>
    static void Info(const T& info) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Info(std::string_view(info));
        } else {
            std::ostringstream text;
            text << info;
            Info(std::string_view(text.str()));
        }
    }
    static void Warning(std::string_view warning);
    static void Error(std::string_view error);
    // A content fault the game works around: "ASSET: FIELD: what", as racer-content prints it.
    static void ContentError(std::string_view asset, std::string_view field, std::string_view message);
    // "ADVERTISEMENT: " + info.
    static void LogAdvertisement(std::string_view info);
    // "打点" + eventName + ": " + info.
    static void LogEventReport(std::string_view eventName, std::string_view info);
};

}  // namespace game
