// JSON forms of the math types; the table of forms is at the top of TypeRegistry.h.
#include <array>
#include <cstdlib>

#include "engine/assets/TypeRegistry.h"

namespace engine::detail {

namespace {

// Reads between minCount and names.size() numbers from an array, or from an object keyed by
// `names`; returns how many were given (missing object keys keep `out`).
template <std::size_t N>
std::size_t ReadNumbers(const Json& json, ReadContext& context, const std::array<const char*, N>& names,
                        std::size_t minCount, std::array<float, N>& out) {
    if (json.is_array()) {
        // The size is checked before anything is stored, because the loop below writes out[i] for
        // each element. Bounds of 3 and 4 give the message "3 to 4"; equal bounds give one number.
        if (json.size() < minCount || json.size() > N) {
            context.Fail("expected " + std::to_string(minCount) + (minCount == N ? "" : " to " + std::to_string(N)) +
                         " numbers, got " + QuoteJson(json));
        }
        for (std::size_t i = 0; i < json.size(); ++i) {
            // The index goes on the context's path so that a failure names the element; each Push
            // needs its Pop before the next element.
            context.Push("[" + std::to_string(i) + "]");
            out[i] = ReadFinite<float>(json[i], context);
            context.Pop();
        }
        return json.size();
    }
    // minCount binds arrays only: an object may leave keys out. {"y": 2} read into a Vector2 of
    // (1, 1) gives (1, 2).
    if (json.is_object()) {
        std::size_t count = 0;
        for (const auto& [key, value] : json.items()) {
            // N stands for "not found", since valid indices end at N - 1; it must be ruled out
            // before out[index] is written.
            std::size_t index = N;
            for (std::size_t i = 0; i < N; ++i) {
                if (key == names[i]) {
                    index = i;
                }
            }
            if (index == N) {
                context.Fail("unknown field \"" + key + "\"");
            }
            context.Push(key);
            out[index] = ReadFinite<float>(value, context);
            context.Pop();
            // The highest index plus one, not the number of keys: {"z": 5} alone gives 3, and an
            // empty object gives 0.
            count = std::max(count, index + 1);
        }
        return count;
    }
    context.Fail("expected an array of numbers, got " + QuoteJson(json));
}

Json Numbers(std::initializer_list<float> values) {
    Json array = Json::array();
    for (float v : values) {
        array.push_back(WriteFloating(v));
    }
    return array;
}

// Returns -1 for a character that is no hex digit; the colour reader tests for it before combining
// two digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// The local array starts from the current components, so keys missing from an object keep their
// values, and `value` changes only once the whole read has succeeded.
void ReadMath(Vector2& value, const Json& json, ReadContext& context) {
    std::array<float, 2> v{value.x, value.y};
    ReadNumbers<2>(json, context, {"x", "y"}, 2, v);
    value = {v[0], v[1]};
}

void ReadMath(Vector3& value, const Json& json, ReadContext& context) {
    std::array<float, 3> v{value.x, value.y, value.z};
    ReadNumbers<3>(json, context, {"x", "y", "z"}, 3, v);
    value = {v[0], v[1], v[2]};
}

void ReadMath(Vector4& value, const Json& json, ReadContext& context) {
    std::array<float, 4> v{value.x, value.y, value.z, value.w};
    ReadNumbers<4>(json, context, {"x", "y", "z", "w"}, 4, v);
    value = {v[0], v[1], v[2], v[3]};
}

void ReadMath(Quaternion& value, const Json& json, ReadContext& context) {
    // Objects are refused here although ReadNumbers takes them: one with x, y and z but no w would
    // return 3 and be mistaken for Euler angles.
    if (!json.is_array()) {
        context.Fail("expected [x, y, z] Euler degrees or [x, y, z, w], got " + QuoteJson(json));
    }
    std::array<float, 4> v{0.0f, 0.0f, 0.0f, 1.0f};
    if (ReadNumbers<4>(json, context, {"x", "y", "z", "w"}, 3, v) == 3) {
        value = Quaternion::Euler(v[0], v[1], v[2]);
    } else {
        value = Quaternion(v[0], v[1], v[2], v[3]);
    }
}

void ReadMath(Color& value, const Json& json, ReadContext& context) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // Only lengths 7 and 9 pass, so the digits after '#' always pair up and text[i + 1] below
        // stays inside the string.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            context.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + QuoteJson(json));
        }
        // Alpha starts at 1 and is overwritten only by the nine-character form.
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 1; i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]);
            const int lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) {
                context.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + QuoteJson(json));
            }
            // i runs 1, 3, 5 and perhaps 7, giving channels 0 to 3. "#FF8000" gives 255/255 = 1,
            // 128/255 = about 0.502, 0 and the preset alpha 1.
            channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        value = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    // Alpha starts at 1 instead of value.a, so three numbers, or an object without "a", make an
    // opaque colour whatever the field held before.
    std::array<float, 4> v{value.r, value.g, value.b, 1.0f};
    ReadNumbers<4>(json, context, {"r", "g", "b", "a"}, 3, v);
    value = {v[0], v[1], v[2], v[3]};
}

void ReadMath(Rect& value, const Json& json, ReadContext& context) {
    std::array<float, 4> v{value.x, value.y, value.width, value.height};
    ReadNumbers<4>(json, context, {"x", "y", "width", "height"}, 4, v);
    value = {v[0], v[1], v[2], v[3]};
}

void ReadMath(Bounds& value, const Json& json, ReadContext& context) {
    if (!json.is_object()) {
        context.Fail("expected {\"center\": [x, y, z], \"extents\": [x, y, z]}, got " + QuoteJson(json));
    }
    // Works on a copy, so a failure halfway leaves `value` as it was; a key that is not given
    // keeps its current part.
    Bounds result = value;
    for (const auto& [key, element] : json.items()) {
        context.Push(key);
        if (key == "center") {
            ReadMath(result.center, element, context);
        } else if (key == "extents") {
            ReadMath(result.extents, element, context);
        } else if (key == "size") {
            // "size" is an input form only: WriteMath writes center and extents, so bounds given
            // by size are written back as extents.
            Vector3 size;
            ReadMath(size, element, context);
            result.SetSize(size);
        } else {
            // Popped first so that the path in the error ends at the Bounds; the message itself
            // names the key.
            context.Pop();
            context.Fail("unknown field \"" + key + "\" in Bounds");
        }
        context.Pop();
    }
    value = result;
}

void ReadMath(Keyframe& value, const Json& json, ReadContext& context) {
    std::array<float, 4> v{value.time, value.value, value.inTangent, value.outTangent};
    // Time and value are enough in an array: [0, 1] leaves both tangents as they were.
    ReadNumbers<4>(json, context, {"time", "value", "inTangent", "outTangent"}, 2, v);
    value = {v[0], v[1], v[2], v[3]};
}

void ReadMath(AnimationCurve& value, const Json& json, ReadContext& context) {
    const Json* keys = &json;
    if (json.is_object()) {
        // Requiring exactly one key refuses extra ones, and makes the lookup below valid:
        // operator[] on a const JSON object needs the key to exist.
        if (json.size() != 1 || !json.contains("keys")) {
            context.Fail("expected an array of keys or {\"keys\": [...]}, got " + QuoteJson(json));
        }
        keys = &json["keys"];
    }
    // The keys are read into a new list and handed over at the end, so the JSON replaces the
    // curve's old keys instead of adding to them, and a failed read leaves the curve alone.
    std::vector<Keyframe> frames;
    ReadValue(frames, *keys, context);
    value.SetKeys(std::move(frames));
}

Json WriteMath(const Vector2& value) {
    return Numbers({value.x, value.y});
}
Json WriteMath(const Vector3& value) {
    return Numbers({value.x, value.y, value.z});
}
Json WriteMath(const Vector4& value) {
    return Numbers({value.x, value.y, value.z, value.w});
}
// Components rather than Euler angles: a written rotation reads back exactly.
Json WriteMath(const Quaternion& value) {
    return Numbers({value.x, value.y, value.z, value.w});
}
Json WriteMath(const Color& value) {
    return Numbers({value.r, value.g, value.b, value.a});
}
Json WriteMath(const Rect& value) {
    return Numbers({value.x, value.y, value.width, value.height});
}

Json WriteMath(const Bounds& value) {
    return Json{{"center", WriteMath(value.center)}, {"extents", WriteMath(value.extents)}};
}

// The names must stay the same as those in the Keyframe reader, which refuses unknown ones.
Json WriteMath(const Keyframe& value) {
    return Json{{"time", WriteFloating(value.time)},
                {"value", WriteFloating(value.value)},
                {"inTangent", WriteFloating(value.inTangent)},
                {"outTangent", WriteFloating(value.outTangent)}};
}

Json WriteMath(const AnimationCurve& value) {
    // Made an array explicitly, so a curve without keys is written as [] and not as null.
    Json keys = Json::array();
    for (const Keyframe& key : value.keys()) {
        keys.push_back(WriteMath(key));
    }
    return keys;
}

}  // namespace engine::detail
