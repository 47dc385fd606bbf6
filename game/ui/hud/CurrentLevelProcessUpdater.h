#pragma once

#include "game/ui/StaticUIElement.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The race HUD's progress bar: the level caption and a marker per car, placed between the bar's
// start and end points by how far the car is from the start segment's spawn point toward the
// finish segment's entrance. Not clamped: a car behind the start or past the end shows outside.
class CurrentLevelProcessUpdater final : public StaticUIElement {
public:
    // The player's share of the road, 0 at the start and 1 at the finish segment; 0 when the road
    // has no length.
    float GetPlayerProgress() const;
    float LevelStartPositionZ() const { return levelStartPositionZ; }
    float LevelEndPositionZ() const { return levelEndPositionZ; }
    engine::RectTransform* PlayerUiBar() const { return playerUiBar; }
    engine::RectTransform* AiUiBar() const { return aiUiBar; }

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

private:
    float Progress(float carZ) const;
    void Place(engine::RectTransform* bar, float progress) const;

    engine::Text* currentLevelText = nullptr;
    engine::RectTransform* playerUiBar = nullptr;
    engine::RectTransform* aiUiBar = nullptr;
    engine::RectTransform* startUiPoint = nullptr;
    engine::RectTransform* endUiPoint = nullptr;
    float levelStartPositionZ = 0.0f;
    float levelEndPositionZ = 0.0f;
    int loadTimes = -1;
};

}  // namespace game
