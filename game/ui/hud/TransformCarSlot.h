#pragma once

#include "engine/scene/Behaviour.h"
#include "game/core/CarType.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// One vehicle button of the race HUD (and its copies on the guide prompt): the vehicle's icon on a
// round background, its caption under it, and the button the player presses.
class TransformCarSlot final : public engine::Behaviour {
public:
    CarType IconCarType() const { return iconCarType; }
    void SetIconCarType(CarType type) { iconCarType = type; }
    engine::Image* IconImage() const { return iconImage; }
    engine::Image* BackgroundImage() const { return backgroundImage; }
    engine::Text* RoadNameText() const { return roadNameText; }
    // What the player presses (the autopilot taps its rectangle).
    engine::Button* Button() const { return button; }

    static void RegisterType();

private:
    CarType iconCarType = CarType::None;
    engine::Image* iconImage = nullptr;
    engine::Image* backgroundImage = nullptr;
    engine::Text* roadNameText = nullptr;
    engine::Button* button = nullptr;
};

}  // namespace game
