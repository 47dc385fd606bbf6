#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture2D;

// A material description (.mat): the shader by name and its properties by name. The render layer
// builds its own material from it. JSON:
//   {"shader": "Racer/Lit", "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glossiness": 0.5},
//    "vectors": {"_Tiling": [1, 1, 0, 0]}, "textures": {"_MainTex": "Assets/Game/Texture/Road.png"},
//    "keywords": ["_EMISSION"], "renderQueue": 2000}
// Every key is optional; textures are loaded with the material and live as long as it does.
class MaterialAsset final : public Asset {
public:
    std::string shader;
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Texture2D*> textures;  // nullptr for a property given as null
    std::vector<std::string> keywords;
    int renderQueue = -1;  // -1: the shader's queue

    // Fills the fields from JSON; textures are loaded through `context`.
    void Read(const Json& json, ReadContext& context);
};

}  // namespace engine
