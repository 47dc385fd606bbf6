/*
 * Turns the JSON of a template or scene into a tree of ObjectTemplate values, reporting bad
 * content through the ReadContext with the path to it. One Parser walks a whole document
 * recursively, so its set of ids covers objects and components at every depth. Component fields
 * are checked by name but kept as JSON, while nested prefabs are loaded during the walk because
 * their object counts are needed. Component types and layer names must therefore be registered
 * before parsing. The accessors at the end fall back to the nested prefab for values the object
 * leaves unset.
 */
#include "engine/assets/ObjectTemplate.h"

#include <fmt/format.h>

#include <set>

#include "engine/assets/LayerNames.h"
#include "engine/assets/Prefab.h"

namespace engine {

namespace {

class Parser {
public:
    explicit Parser(ReadContext& context) : context_(context) {}

    ObjectTemplate Object(const Json& json) {
        if (!json.is_object()) {
            context_.Fail("an object is a JSON object, got " + QuoteJson(json));
        }
        ObjectTemplate object;
        // The name is read ahead of the other keys because the error path pushed below uses it.
        if (auto it = json.find("name"); it != json.end()) {
            object.name.emplace();
            ReadValue(*object.name, *it, context_);
        }
        // No prefab is loaded yet at this point, so an unnamed prefab instance appears in error
        // paths as "GameObject".
        context_.Push(object.DisplayName());
        for (const auto& [key, value] : json.items()) {
            context_.Push(key);
            Property(object, key, value);
            context_.Pop();
        }
        // Counted after the loop, as "prefab" and "children" may come in either order. The
        // prefab's root stands in for this object: a prefab of 3 objects with two plain children
        // added makes 3 + 1 + 1 = 5.
        object.objectCount = object.prefab ? object.prefab->root().objectCount : 1;
        for (const ObjectTemplate& child : object.children) {
            object.objectCount += child.objectCount;
        }
        // Checked at each level on the way up, so small files that multiply through nesting are
        // caught: 100 children that each instance a 100-object prefab make 1 + 100 * 100 = 10001,
        // which is refused.
        if (object.objectCount > MaxTemplateObjects) {
            context_.Fail(fmt::format("makes {} objects or more, more than a template may ({})", object.objectCount,
                                      MaxTemplateObjects));
        }
        context_.Pop();
        return object;
    }

private:
    void Property(ObjectTemplate& object, const std::string& key, const Json& value) {
        if (key == "name") {
            return;
        }
        if (key == "id") {
            ReadValue(object.id, value, context_);
            Claim(object.id);
        } else if (key == "layer") {
            object.layer = Layer(value);
        } else if (key == "active") {
            object.active.emplace();
            ReadValue(*object.active, value, context_);
        } else if (key == "localPosition") {
            ReadValue(object.localPosition.emplace(), value, context_);
        } else if (key == "localRotation") {
            ReadValue(object.localRotation.emplace(), value, context_);
        } else if (key == "localScale") {
            // Starts from one so that an axis left out of the object form keeps scale 1: {"y": 2}
            // gives (1, 2, 1).
            ReadValue(object.localScale.emplace(Vector3::one()), value, context_);
        } else if (key == "prefab") {
            Asset* asset = detail::LoadReferencedAsset(value, context_);
            // A plain pointer without ownership: the prefab asset has to stay loaded as long as
            // this template is used.
            object.prefab = AssetAs<Prefab>(asset);
            if (!object.prefab) {
                context_.Fail("\"" + asset->path() + "\" is not a template (.prefab)");
            }
        } else if (key == "components") {
            detail::ExpectArray(value, context_);
            for (const Json& component : value) {
                object.components.push_back(Component(component));
            }
        } else if (key == "children") {
            detail::ExpectArray(value, context_);
            for (const Json& child : value) {
                object.children.push_back(Object(child));
            }
        } else {
            // Drops the key from the path, so the error points at the object that holds it.
            context_.Pop();
            context_.Fail("unknown object property \"" + key +
                          "\" (expected name, id, layer, active, localPosition, localRotation, localScale, "
                          "prefab, components, children)");
        }
    }

    int Layer(const Json& value) {
        if (value.is_string()) {
            const int layer = LayerNames::NameToLayer(value.get<std::string>());
            if (layer < 0) {
                context_.Fail("no layer is named " + QuoteJson(value));
            }
            return layer;
        }
        int layer = 0;
        ReadValue(layer, value, context_);
        if (layer < 0 || layer > 31) {
            context_.Fail("layer " + std::to_string(layer) + " is outside 0..31");
        }
        return layer;
    }

    ComponentTemplate Component(const Json& json) {
        // The order of the tests matters: the const lookup of "type" is valid only once the key is
        // known to exist.
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            context_.Fail("a component is a JSON object with a \"type\" name, got " + QuoteJson(json));
        }
        const std::string typeName = json["type"].get<std::string>();
        ComponentTemplate component;
        component.type = TypeRegistry::Find(typeName);
        if (!component.type) {
            context_.Fail("unknown component type \"" + typeName + "\"");
        }
        if (component.type->kind() != TypeKind::Component) {
            context_.Fail("type \"" + typeName + "\" is a settings struct, not a component");
        }
        if (component.type->type() == std::type_index(typeid(Transform))) {
            context_.Fail("every object has its Transform; give localPosition, localRotation and localScale instead");
        }
        context_.Push(typeName);
        // Starts as an empty object, so a component without fields holds {} and not null.
        component.fields = Json::object();
        for (const auto& [key, value] : json.items()) {
            if (key == "type") {
                continue;
            }
            // "type", "id" and "enabled" are taken before the field lookup, so a registered field
            // with one of these names cannot be set from a template.
            if (key == "id") {
                ReadValue(component.id, value, context_);
                Claim(component.id);
            } else if (key == "enabled") {
                ReadValue(component.enabled, value, context_);
            } else if (!component.type->FindField(key)) {
                context_.Fail(fmt::format("unknown field \"{}\" in type {}", key, typeName));
            } else {
                // Only the name has been checked; the value is copied unread, so this parse does
                // not report one of the wrong type.
                component.fields[key] = value;
            }
        }
        context_.Pop();
        return component;
    }

    // Objects and components share one set, so a component cannot reuse an object's id. A nested
    // prefab's ids do not clash with these, as each Parse call has its own Parser.
    void Claim(const std::string& id) {
        if (id.empty()) {
            context_.Fail("an id cannot be empty");
        }
        if (!ids_.insert(id).second) {
            context_.Fail("id \"" + id + "\" is used twice in this file");
        }
    }

    ReadContext& context_;
    std::set<std::string> ids_;
};

}  // namespace

ObjectTemplate ObjectTemplate::Parse(const Json& json, ReadContext& context) {
    return Parser(context).Object(json);
}

std::vector<ObjectTemplate> ObjectTemplate::ParseList(const Json& json, ReadContext& context) {
    detail::ExpectArray(json, context);
    // One parser for all roots, which is what makes ids unique across the scene.
    Parser parser(context);
    std::vector<ObjectTemplate> roots;
    std::size_t objects = 0;
    for (const Json& object : json) {
        roots.push_back(parser.Object(object));
        objects += roots.back().objectCount;
        // Object limits each root alone; two roots of 6000 objects pass there but fail here at
        // 12000.
        if (objects > MaxTemplateObjects) {
            context.Fail(fmt::format("the scene makes {} objects or more, more than a scene may ({})", objects,
                                     MaxTemplateObjects));
        }
    }
    return roots;
}

std::string ObjectTemplate::DisplayName() const {
    if (name) {
        return *name;
    }
    return prefab ? prefab->root().DisplayName() : "GameObject";
}

// An explicit value wins, even false over an active prefab. Otherwise the question passes down the
// chain of nested prefabs until one sets it, ending at true.
bool ObjectTemplate::DesiredActive() const {
    if (active) {
        return *active;
    }
    return prefab ? prefab->root().DesiredActive() : true;
}

}  // namespace engine
