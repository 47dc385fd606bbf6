#pragma once

namespace game {

// The form layers, bottom to top. One framework UI group per depth, named by the depth in decimal.
struct UiDepth {
    static constexpr int Lowest = 1;
    static constexpr int Control = 2;
    static constexpr int Common = 3;
    static constexpr int Coin = 4;
    static constexpr int Guide = 5;
    static constexpr int Loading = 6;
    static constexpr int Highest = 7;
    static constexpr int MaxDepthValue = Highest;
};

}  // namespace game
