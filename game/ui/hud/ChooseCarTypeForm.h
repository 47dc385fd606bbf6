#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/ui/GameUIFormLogic.h"
#include "game/ui/UiDepth.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace game {

// The vehicle choice before a race: three slot-machine reels of vehicle icons that stop, one after
// another, on the coming level's vehicle types, each then named under its reel; then the accept
// button grows in, and pressing it closes the form. Runs on unscaled time.
class ChooseCarTypeForm final : public GameUIFormOf<ChooseCarTypeForm> {
public:
    static constexpr const char* AssetName = "ChooseCarTypeForm";
    static constexpr int Depth = UiDepth::Common;
    static constexpr std::size_t ReelCount = 3;

    ChooseCarTypeForm();
    ~ChooseCarTypeForm() override;

    // Closes the form; scaled to nothing until the reels have stopped (the autopilot taps it).
    engine::Button* AcceptButton() const { return acceptButton; }
    // Each reel's car ids, the last its final one.
    const std::vector<std::vector<int>>& OrderList() const { return orderList; }
    // The level's car ids the reels stop on. A level of fewer than three types is a content error
    // naming its level setting; its reels repeat the level's types (or the table's first cars).
    const std::vector<int>& ResultImageOrder() const { return resultImageOrder; }
    const std::vector<engine::Text*>& ButtomTextList() const { return buttomTextList; }
    const std::vector<engine::Image*>& ResultImageList() const { return resultImageList; }
    bool IsRevealed() const { return revealed; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void FillResultImageOrder();
    void ShowId(std::size_t reel, int id);
    static engine::Task<void> Reveal(ChooseCarTypeForm* self, engine::CancellationToken token);
    static engine::Task<void> SpinReel(ChooseCarTypeForm* self, std::size_t reel, engine::CancellationToken token);

    std::vector<engine::Image*> resultImageList;
    std::vector<engine::Text*> buttomTextList;
    float imageSwitchGapTime = 0.1f;  // seconds per reel step
    int changeCount = 13;
    engine::RectTransform* chooseCarTypeForm = nullptr;
    engine::Button* acceptButton = nullptr;

    std::vector<std::vector<int>> orderList;
    std::vector<int> resultImageOrder;
    std::vector<int> initList;
    // By car id, as they arrive; shared with the loads, which may arrive after the form is gone.
    std::shared_ptr<std::map<int, engine::Texture2D*>> icons = std::make_shared<std::map<int, engine::Texture2D*>>();
    bool revealed = false;
    engine::CancellationTokenSource showing;  // cancelled when the form closes
};

}  // namespace game
