/*
 * Plays an advertising network with timers alone. Load and Show log the request and queue their
 * answer through After, and Update counts the queue down and delivers what is due. One ready flag
 * per placement links the two: a finished load sets it and a show uses it up.
 */
#include "game/services/advertising/LocalAdvertisingService.h"

#include <cstddef>
#include <utility>

#include "game/core/Log.h"

namespace game {
namespace {

// The enum values 0 to 2 index the three ready flags, so a new placement needs a larger array.
std::size_t Index(AdPlacement placement) {
    return static_cast<std::size_t>(placement);
}

}  // namespace

LocalAdvertisingService::LocalAdvertisingService(float pauseSeconds) : pauseSeconds(pauseSeconds) {}

void LocalAdvertisingService::Initialize(const std::string& appKey) {
    Log::LogAdvertisement("initialised the local advertising service for app key " + appKey);
}

void LocalAdvertisingService::Load(AdPlacement placement, const std::string& placementKey, LoadCallback onLoaded) {
    Log::LogAdvertisement(std::string("would load a ") + AdPlacementName(placement) + " advertisement (" +
                          placementKey + ")");
    After([this, placement, onLoaded = std::move(onLoaded)] {
        // Set before the callback, which may therefore show the advertisement at once.
        ready[Index(placement)] = true;
        if (onLoaded) {
            onLoaded(true);
        }
    });
}

bool LocalAdvertisingService::IsReady(AdPlacement placement) const {
    return ready[Index(placement)];
}

void LocalAdvertisingService::Show(AdPlacement placement, const std::string& placementKey, ShowCallback onComplete) {
    // Read before the flag is cleared, and kept for the delayed answer. A second Show before
    // another load finishes ends Failed.
    const bool loaded = ready[Index(placement)];
    ready[Index(placement)] = false;
    Log::LogAdvertisement(std::string(loaded ? "would show a " : "nothing loaded to show: ") +
                          AdPlacementName(placement) + " advertisement (" + placementKey + ")");
    After([loaded, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete(loaded ? AdShowResult::Shown : AdShowResult::Failed);
        }
    });
}

void LocalAdvertisingService::After(std::function<void()> complete) {
    pending.push_back({pauseSeconds, std::move(complete)});
}

// With a 0.5 s pause and 0.2 s frames the remainder goes 0.3, 0.1, -0.1, so the answer comes in
// the third Update.
void LocalAdvertisingService::Update(float realElapseSeconds) {
    // Callbacks may start new loads or shows: take the due ones out before calling any.
    std::vector<std::function<void()>> due;
    for (auto it = pending.begin(); it != pending.end();) {
        it->remaining -= realElapseSeconds;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(it->complete));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Answers go out in the order they were queued; what they queue in turn starts counting at the
    // next Update.
    for (auto& complete : due) {
        complete();
    }
}

}  // namespace game
