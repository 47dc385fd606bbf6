/*
 * Reads a material's JSON into its fields, key by key. Unknown keys fail, absent keys leave their
 * field unchanged, and the context's path follows the key being read so that errors can name it.
 */
#include "engine/assets/MaterialAsset.h"

#include "engine/assets/Texture2D.h"

namespace engine {

namespace {

// Adds to `out` without clearing it. Each value is read into a local first, so one that throws
// leaves no entry behind.
template <class V>
void ReadMap(std::map<std::string, V>& out, const Json& json, ReadContext& context) {
    if (!json.is_object()) {
        context.Fail("expected a JSON object of named values, got " + QuoteJson(json));
    }
    for (const auto& [name, value] : json.items()) {
        context.Push(name);
        V read{};
        ReadValue(read, value, context);
        out[name] = read;
        context.Pop();
    }
}

}  // namespace

void MaterialAsset::Read(const Json& json, ReadContext& context) {
    if (!json.is_object()) {
        context.Fail("a material is a JSON object");
    }
    for (const auto& [key, value] : json.items()) {
        context.Push(key);
        if (key == "shader") {
            ReadValue(shader, value, context);
        } else if (key == "colors") {
            ReadMap(colors, value, context);
        } else if (key == "floats") {
            ReadMap(floats, value, context);
        } else if (key == "vectors") {
            ReadMap(vectors, value, context);
        } else if (key == "textures") {
            ReadMap(textures, value, context);
        } else if (key == "keywords") {
            ReadValue(keywords, value, context);
        } else if (key == "renderQueue") {
            ReadValue(renderQueue, value, context);
        } else {
            // Popped first so that the error is reported at the material itself, as the message
            // already names the key.
            context.Pop();
            context.Fail("unknown field \"" + key + "\" in type Material");
        }
        context.Pop();
    }
}

}  // namespace engine
