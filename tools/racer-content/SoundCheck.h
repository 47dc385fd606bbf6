#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace racer_content {

// Every sound the game plays (the events and each vehicle's engine note) is a readable 16-bit PCM
// WAV under Assets/Game/Sound at a playable rate, not silent and not clipped flat. Each problem goes
// to `report` as (asset, field, message).
void CheckSounds(const std::filesystem::path& contentRoot,
                 const std::function<void(std::string, std::string, std::string)>& report);

}  // namespace racer_content
