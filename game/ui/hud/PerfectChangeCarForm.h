#pragma once

#include <memory>
#include <vector>

#include "game/car/RaceContext.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Image;
class RectTransform;
class Texture2D;
}  // namespace engine

namespace game {

// Pops a short hint over the player's car after a perfect change (the n-th perfect in a row shows
// perfect sprite n) or a wrong one (a random wrong sprite). Open with the level; while open it is
// the race's hint form, which the player's change system drives.
class PerfectChangeCarForm final : public GameUIFormOf<PerfectChangeCarForm>, public IPerfectChangeCarHint {
public:
    static constexpr const char* AssetName = "PerfectChangeCarForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr float PopSeconds = 0.3f;   // growing from nothing
    static constexpr float HoldSeconds = 0.8f;  // then shown, then hidden

    // A perfect index past the sprite list is a content error naming the template, and shows its
    // last sprite.
    void SetChangeCarHintImagePosition(bool isPerfectChange, int changeCount) override;
    void ChangeCarHintHide() override;

    engine::RectTransform* ChangeCarHint() const { return changeCarHint; }
    engine::Image* ChangeCarHintImage() const { return changeCarHintImage; }
    const std::vector<engine::Texture2D*>& PerfectChangeCarSpriteList() const { return perfectChangeCarSpriteList; }
    const std::vector<engine::Texture2D*>& TrashChangeCarSpriteList() const { return trashChangeCarSpriteList; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    static void RegisterType();

protected:
    void OnDestroy() override { LeaveRace(); }

private:
    // Becomes the hint of the player's change system's race, leaving any other.
    void JoinLevelRace();
    void LeaveRace();
    engine::Texture2D* PickSprite(bool isPerfectChange, int changeCount) const;
    void PlaceOverPlayerCar();

    engine::RectTransform* changeCarHint = nullptr;
    float changeCarHintHeight = 160.0f;             // canvas units above the car
    float changeCarHintRandomAngularLimit = 12.0f;  // degrees either way
    std::vector<engine::Texture2D*> perfectChangeCarSpriteList;
    std::vector<engine::Texture2D*> trashChangeCarSpriteList;

    engine::Image* changeCarHintImage = nullptr;
    engine::RectTransform* formRect = nullptr;
    std::shared_ptr<RaceContext> race;  // the race this form is the hint of, while open
};

}  // namespace game
