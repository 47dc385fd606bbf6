/*
 * Gives each placement a lower-case word for log lines; a value outside the enum yields "unknown"
 * instead of null.
 */
#include "game/services/advertising/AdvertisingService.h"

namespace game {

const char* AdPlacementName(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::Interstitial:
            return "interstitial";
        case AdPlacement::Reward:
            return "rewarded";
        case AdPlacement::Banner:
            return "banner";
    }
    return "unknown";
}

}  // namespace game
