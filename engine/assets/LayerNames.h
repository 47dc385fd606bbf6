#pragma once

#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers, so content can write "layer": "Road". Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; the game
// names its own (7 "Road", 8 "Car"...) when it registers its types. Like type registrations, the
// names are program structure and survive ResetGlobalState.
class LayerNames {
public:
    // Throws std::out_of_range outside 0..31 and std::invalid_argument for an empty name or a name
    // already given to another layer.
    static void Set(int layer, std::string name);
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // Empty when the layer has no name.
    static const std::string& LayerToName(int layer);
};

}  // namespace engine
