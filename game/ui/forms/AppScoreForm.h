#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The five-star rating window. A rating of more than three stars sends the player to the game's
// store page on submit; any rating closes the window. No game flow opens it.
class AppScoreForm final : public GameUIFormOf<AppScoreForm> {
public:
    static constexpr const char* AssetName = "AppScoreForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr int StarCount = 5;

    using StorePageOpener = std::function<void(const std::string& uri)>;

    // "market://details?id=" + the application's package identifier.
    static std::string StorePageUri();

    // The buttons a player presses: star k (1 to 5) sets k stars; submit and cancel close.
    const std::vector<engine::Image*>& StarImages() const { return starImages; }
    engine::Text* SubmitText() const { return submitText; }
    engine::Text* CancelText() const { return cancelText; }
    int CurrentActiveStarCount() const { return currentActiveStarCount; }
    void SetActiveStarCount(int count);
    // There is no store app to start here: the default opener logs the link.
    void SetStorePageOpener(StorePageOpener opener) { storePageOpener = std::move(opener); }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    static void RegisterType();

private:
    void OnSubmit();

    engine::RectTransform* windowRoot = nullptr;
    std::vector<engine::Image*> starImages;
    engine::Text* submitText = nullptr;
    engine::Text* cancelText = nullptr;
    engine::Color deActiveStarColor = engine::Color::white();
    engine::Color activeStarColor = engine::Color::white();
    int currentActiveStarCount = 0;
    StorePageOpener storePageOpener;
};

}  // namespace game
