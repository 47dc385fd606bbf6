#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Prefab;

// One component of an object template: its registered type and the JSON of its fields.
// The implicit moves throw nothing (the JSON value's move is noexcept); the check cannot see it.
struct ComponentTemplate {  // NOLINT(bugprone-exception-escape)
    const TypeInfo* type = nullptr;
    std::string id;  // for in-template references; empty when none
    bool enabled = true;
    Json fields;  // the component's JSON without "type", "id" and "enabled"
};

// Far more objects than any template of the game makes (the biggest a few hundred): a template or
// scene expanding to more, through its children and nested templates, is refused as broken content.
constexpr std::size_t MaxTemplateObjects = 10000;

// One object of a template (.prefab) or scene (.scene), parsed and checked. Unset values take the
// defaults of a new object, or the nested prefab's values when `prefab` is set.
struct ObjectTemplate {
    std::optional<std::string> name;
    std::string id;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> localPosition;
    std::optional<Quaternion> localRotation;
    std::optional<Vector3> localScale;
    const Prefab* prefab = nullptr;  // this object is an instance of another template
    std::vector<ComponentTemplate> components;
    std::vector<ObjectTemplate> children;
    // The objects one instance makes: this one (or the nested template's), its children's.
    std::size_t objectCount = 1;

    // Parses one object and its children. Nested prefabs are loaded through context.loadAsset.
    // Throws SerializationError: unknown keys, unregistered or non-component types, unknown
    // fields, a Transform component (its values are the object's own), duplicate ids, more than
    // MaxTemplateObjects objects in all.
    static ObjectTemplate Parse(const Json& json, ReadContext& context);
    // Parses a list of root objects (a scene), with ids unique over all of them.
    static std::vector<ObjectTemplate> ParseList(const Json& json, ReadContext& context);

    std::string DisplayName() const;
    bool DesiredActive() const;
};

}  // namespace engine
