#pragma once

// The type registry: every serialisable class declares its fields once, and content (settings
// assets, templates, scenes) is read and written through it.
//
// Registration is explicit. Namespace-scope registrars in a static library are dropped by the
// linker when nothing references their object file, so each class registers itself from a static
// function of its own .cpp and each layer exposes one function calling them all:
// engine::RegisterEngineTypes() (engine/assets/EngineTypes.h), and the game's
// game::RegisterGameTypes() calling its parts. Registering again is harmless (the type is
// replaced), so these functions may run before every test. Registrations are program structure,
// not run state: ResetGlobalState keeps them.
//
//     // CarSetting.cpp
//     void CarSetting::RegisterType() {
//         engine::TypeRegistry::Register<CarSetting>("CarSetting")
//             .Field("fastProperty", &CarSetting::fastProperty)
//             .Field("slowProperty", &CarSetting::slowProperty);
//     }
//     // CarEntity.cpp: a component; base fields come from the registered base.
//     engine::TypeRegistry::Register<SportsCarEntity>("SportsCarEntity")
//         .Base<CarEntity>()
//         .Field("tyreSparkFx", &SportsCarEntity::tyreSparkFx_);
//     engine::TypeRegistry::RegisterEnum<CarType>("CarType",
//         {{"SportsCar", CarType::SportsCar}, {"Train", CarType::Train}, ...});
//
// A registration function that is a static member (or a friend) may name private fields.
//
// Kinds of registered type:
//   - a plain struct (settings, nested values): created by value; read from a JSON object;
//   - a Component (Behaviour or engine component): created by the loader and attached with
//     GameObject::AddComponent(std::unique_ptr<Component>); must be default constructible.
//
// Field types and their JSON:
//   bool, integers, float, double   number (NaN and infinities are refused in content)
//   std::string                     string
//   registered enum                 name string, or its integer value
//   Vector2 / Vector3 / Vector4     [x, y] / [x, y, z] / [x, y, z, w]
//   Quaternion                      [x, y, z] Euler degrees, or [x, y, z, w] components
//   Color                           [r, g, b] / [r, g, b, a], or "#RRGGBB" / "#RRGGBBAA"
//   Rect                            [x, y, width, height]
//   Bounds                          {"center": [x, y, z], "extents": [x, y, z]} ("size" instead
//                                   of "extents" is accepted)
//   AnimationCurve                  [{"time", "value", "inTangent", "outTangent"}, ...] or
//                                   [[time, value, inTangent, outTangent], ...]
//   a registered struct             JSON object of its fields
//   std::vector<T>                  JSON array of T
//   GameObject*, T* (T a Component) reference inside the same template: "id" (the "id" of an
//                                   object or component) or {"path": "Child/Grandchild"} from
//                                   the template root ("" is the root); null for none. A
//                                   reference to an object gives its first component of type T.
//   T* / const T* (anything else)   another asset by path, "Assets/Game/Setting/X.asset": the
//                                   settings struct of a settings asset, or the asset itself for
//                                   asset classes (Texture2D, Material, Prefab...). The loader
//                                   loads it first and keeps it alive while the referring asset is.
//
// Missing fields keep the C++ default; an unknown field is an error naming the type and the field.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Component.h"

namespace engine {

using Json = nlohmann::json;

class GameObject;

// Content that does not fit its type: unknown field, wrong JSON kind, unknown enum name, dangling
// reference. The message names where ("CarSetting.fastProperty.baseSpeed") and what.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Content JSON nests a few levels (a template's children, a curve's keys); anything much deeper
// is broken content, refused before it can exhaust the stack of a recursive walk.
constexpr int MaxContentJsonDepth = 100;
// Parses content JSON, refusing malformed text and nesting deeper than MaxContentJsonDepth with
// std::runtime_error ("malformed JSON: ...", "JSON nested deeper than 100 levels").
Json ParseContentJson(std::string_view text);

// A value as an error message quotes it: its JSON, cut to a line's worth.
constexpr std::size_t MaxQuotedJsonBytes = 80;
std::string QuoteJson(const Json& value);

// What an in-template reference stands for once every object of the template exists.
struct ResolvedReference {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the reference names one component
};

// Turns reference JSON into objects of the hierarchy being built; nullptr object when not found.
class ObjectResolver {
public:
    virtual ~ObjectResolver() = default;
    virtual ResolvedReference Resolve(const Json& reference) const = 0;
};

// State of one read: where we are (for messages), how to reach other assets, and the reference
// fix-ups that wait until the whole hierarchy exists.
class ReadContext {
public:
    // Loads an asset referenced by path (synchronously) or throws; unset: asset references are errors.
    std::function<Asset*(const std::string& path)> loadAsset;
    // Object references are allowed while reading a template or a clone.
    bool allowObjectReferences = false;
    // Content refuses NaN and infinities in every number (no value of the game means them); a clone
    // copies the live values as they are.
    bool allowNonFinite = false;
    // Clones only: an asset pointer written as {"pointer": n} by WriteContext::assetReference is
    // handed back as it was, without going through the database.
    std::function<void*(const Json& reference)> borrowedPointer;

    void Defer(std::function<void(const ObjectResolver&)> fixup);
    // Runs and forgets the queued fix-ups.
    void ResolveReferences(const ObjectResolver& resolver);
    bool hasPendingReferences() const { return !fixups_.empty(); }

    void Push(std::string segment) { where_.push_back(std::move(segment)); }
    void Pop() { where_.pop_back(); }
    // "CarSetting.fastProperty[2].baseSpeed"
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view what) const;

private:
    std::vector<std::string> where_;
    std::vector<std::function<void(const ObjectResolver&)>> fixups_;
};

// State of one write: how references leave the process.
class WriteContext {
public:
    // JSON for a reference to an object or a component; unset: references are written as null.
    std::function<Json(const GameObject*)> objectReference;
    std::function<Json(const Component*)> componentReference;
    // JSON for a pointer to an asset's object (a settings struct or an asset): its path; unset or
    // returning null: the pointer cannot be written (SerializationError).
    std::function<Json(const void* object)> assetReference;
};

enum class TypeKind { Struct, Component };

// The values a number field may take, both ends included. NaN and infinities never fit.
struct FieldRange {
    double min;
    double max;
};

// One declared field: reads a JSON value into, and writes it from, an object of the owning type.
struct FieldInfo {
    std::string name;
    std::optional<FieldRange> range;  // checked on read when set
    std::function<void(void* owner, const Json& value, ReadContext& context)> read;
    std::function<Json(const void* owner, WriteContext& context)> write;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    TypeKind kind() const { return kind_; }
    // The registered base type, or nullptr.
    const TypeInfo* base() const;
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    // Own fields first, then the base's; nullptr when none has this name.
    const FieldInfo* FindField(std::string_view name) const;

    // Components: a new default instance; nullptr when the type is abstract.
    std::unique_ptr<Component> CreateComponent() const;
    // Structs: a new settings asset holding a default value; nullptr for components.
    std::unique_ptr<Asset> CreateSettingsAsset() const;
    // The registered object inside an instance (component, or settings asset's value).
    void* ObjectOf(Component* component) const;
    void* ObjectOf(Asset* settingsAsset) const;

    // Reads every key of `json` into `object` (of this type). Keys in `skip` are left to the caller
    // ("type", "id", "enabled"); any other unknown key throws SerializationError.
    void Read(void* object, const Json& json, ReadContext& context,
              std::initializer_list<std::string_view> skip = {}) const;
    // Every field, base fields first.
    Json Write(const void* object, WriteContext& context) const;
    // Runs the OnLoaded hooks (base first) after Read.
    void AfterRead(void* object) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    TypeInfo(std::string name, std::type_index type, TypeKind kind)
        : name_(std::move(name)), type_(type), kind_(kind) {}

    std::string name_;
    std::type_index type_;
    TypeKind kind_;
    std::vector<FieldInfo> fields_;
    std::type_index baseType_ = typeid(void);
    void* (*upcast_)(void*) = nullptr;  // this type's object -> base's object
    const void* (*upcastConst_)(const void*) = nullptr;
    std::function<std::unique_ptr<Component>()> createComponent_;
    std::function<std::unique_ptr<Asset>()> createSettingsAsset_;
    void* (*fromComponent_)(Component*) = nullptr;
    void* (*fromAsset_)(Asset*) = nullptr;
    std::vector<std::function<void(void*)>> onLoaded_;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
    // A closed enum takes only its values, by name or number; an open one any integer (flags, values
    // added later).
    bool closed = false;

    // Value for a name; throws SerializationError through the context when unknown.
    std::int64_t Parse(const Json& value, const ReadContext& context) const;
    Json Write(std::int64_t value) const;  // the name when known, else the number
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    // Declares T (a plain struct or a Component) under `name`. Registering the same T again
    // replaces its declaration; a name or type already bound to another throws std::logic_error.
    template <class T>
    static TypeBuilder<T> Register(std::string name);

    enum class EnumKind { Open, Closed };
    template <class E>
    static void RegisterEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values,
                             EnumKind kind = EnumKind::Open) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}, kind == EnumKind::Closed};
        for (const auto& [valueName, value] : values) {
            info.values.emplace_back(std::string(valueName), static_cast<std::int64_t>(value));
        }
        AddEnum(typeid(E), std::move(info));
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a component's dynamic class, or nullptr.
    static const TypeInfo* FindFor(const Component& component) { return Find(std::type_index(typeid(component))); }
    static const EnumInfo* FindEnum(std::type_index type);
    static const EnumInfo* FindEnum(std::string_view name);

    // Every registered type, in registration order.
    static std::vector<const TypeInfo*> Types();

private:
    template <class T>
    friend class TypeBuilder;
    static TypeInfo& AddType(std::string name, std::type_index type, TypeKind kind);
    static void AddEnum(std::type_index type, EnumInfo info);
};

// Reads `json` into `value` / writes `value`, for every field type listed at the top.
template <class F>
void ReadValue(F& value, const Json& json, ReadContext& context);
template <class F>
Json WriteValue(const F& value, WriteContext& context);

// Shorthands for tests and tools: a whole registered struct from / to JSON (no references).
template <class T>
T FromJson(const Json& json) {
    T value{};
    ReadContext context;
    ReadValue(value, json, context);
    return value;
}
template <class T>
Json ToJson(const T& value) {
    WriteContext context;
    return WriteValue(value, context);
}

// A field type of your own: specialise ValueCodec<F> with
//   static void Read(F&, const Json&, ReadContext&);  static Json Write(const F&, WriteContext&);
template <class F>
struct ValueCodec;

namespace detail {

template <class F>
concept HasValueCodec = requires(F& f, const F& cf, const Json& j, ReadContext& r, WriteContext& w) {
    ValueCodec<F>::Read(f, j, r);
    { ValueCodec<F>::Write(cf, w) } -> std::convertible_to<Json>;
};

template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

void ReadBool(bool& value, const Json& json, const ReadContext& context);
std::int64_t ReadInteger(const Json& json, const ReadContext& context, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& json, const ReadContext& context, std::uint64_t max);
double ReadFloating(const Json& json, const ReadContext& context);
// The number as F: refused (through the context) when it is NaN, infinite or beyond F's range,
// unless the context allows non-finite values.
double ReadFiniteFloating(const Json& json, const ReadContext& context, double max);
template <class F>
F ReadFinite(const Json& json, const ReadContext& context) {
    return static_cast<F>(ReadFiniteFloating(json, context, static_cast<double>(std::numeric_limits<F>::max())));
}
Json WriteFloating(double value);
void ReadString(std::string& value, const Json& json, const ReadContext& context);
std::int64_t ReadEnum(std::type_index type, const Json& json, const ReadContext& context);
Json WriteEnum(std::type_index type, std::int64_t value);
void ExpectArray(const Json& json, const ReadContext& context);

void CheckNumberInRange(double value, const FieldRange& range, const ReadContext& context);
template <class F>
constexpr bool kRangeCheckable = (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) || std::is_same_v<F, Vector3>;
template <class E, class A>
constexpr bool kRangeCheckable<std::vector<E, A>> = kRangeCheckable<E>;

template <class F>
void CheckRange(const F& value, const FieldRange& range, ReadContext& context) {
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
        CheckNumberInRange(static_cast<double>(value), range, context);
    } else if constexpr (std::is_same_v<F, Vector3>) {
        CheckNumberInRange(value.x, range, context);
        CheckNumberInRange(value.y, range, context);
        CheckNumberInRange(value.z, range, context);
    } else if constexpr (IsVector<F>::value) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.Push("[" + std::to_string(i) + "]");
            CheckRange(static_cast<typename F::value_type>(value[i]), range, context);
            context.Pop();
        }
    }
}

void ReadMath(Vector2& value, const Json& json, ReadContext& context);
void ReadMath(Vector3& value, const Json& json, ReadContext& context);
void ReadMath(Vector4& value, const Json& json, ReadContext& context);
void ReadMath(Quaternion& value, const Json& json, ReadContext& context);
void ReadMath(Color& value, const Json& json, ReadContext& context);
void ReadMath(Rect& value, const Json& json, ReadContext& context);
void ReadMath(Bounds& value, const Json& json, ReadContext& context);
void ReadMath(Keyframe& value, const Json& json, ReadContext& context);
void ReadMath(AnimationCurve& value, const Json& json, ReadContext& context);
Json WriteMath(const Vector2& value);
Json WriteMath(const Vector3& value);
Json WriteMath(const Vector4& value);
Json WriteMath(const Quaternion& value);
Json WriteMath(const Color& value);
Json WriteMath(const Rect& value);
Json WriteMath(const Bounds& value);
Json WriteMath(const Keyframe& value);
Json WriteMath(const AnimationCurve& value);

template <class F>
concept IsMathValue = requires(F& f, const F& cf, const Json& j, ReadContext& r) {
    ReadMath(f, j, r);
    { WriteMath(cf) } -> std::same_as<Json>;
};

void ReadStruct(std::type_index type, void* object, const Json& json, ReadContext& context);
Json WriteStruct(std::type_index type, const void* object, WriteContext& context);

// Asset references.
Asset* LoadReferencedAsset(const Json& json, ReadContext& context);
Json WriteAssetReference(const void* object, WriteContext& context);
[[noreturn]] void FailAssetType(const Asset& asset, const char* wanted, const ReadContext& context);

// In-template references; throw through the context when the reference does not resolve.
GameObject* ResolveObject(const Json& reference, const ObjectResolver& resolver, const std::string& where);
Component* ResolveComponent(const Json& reference, const ObjectResolver& resolver, const std::string& where,
                            const std::function<Component*(GameObject&)>& pick,
                            const std::function<bool(Component&)>& accepts, const char* wanted);
Json WriteObjectReference(const GameObject* object, WriteContext& context);
Json WriteComponentReference(const Component* component, WriteContext& context);

template <class P>
void ReadPointer(P*& value, const Json& json, ReadContext& context) {
    using Pointee = std::remove_const_t<P>;
    if constexpr (std::is_same_v<Pointee, GameObject> || std::is_base_of_v<Component, Pointee>) {
        value = nullptr;
        if (json.is_null()) {
            return;
        }
        if (!context.allowObjectReferences) {
            context.Fail("object references are only allowed inside templates and scenes");
        }
        P** slot = &value;
        context.Defer([slot, reference = json, where = context.Where()](const ObjectResolver& resolver) {
            if constexpr (std::is_same_v<Pointee, GameObject>) {
                *slot = ResolveObject(reference, resolver, where);
            } else {
                Component* found = ResolveComponent(
                    reference, resolver, where,
                    [](GameObject& object) -> Component* { return object.template GetComponent<Pointee>(); },
                    [](Component& c) { return dynamic_cast<Pointee*>(&c) != nullptr; }, typeid(Pointee).name());
                *slot = dynamic_cast<Pointee*>(found);
            }
        });
    } else {
        value = nullptr;
        if (json.is_null()) {
            return;
        }
        if (json.is_object() && context.borrowedPointer) {
            value = static_cast<P*>(context.borrowedPointer(json));
            return;
        }
        Asset* asset = LoadReferencedAsset(json, context);
        Pointee* object = AssetAs<Pointee>(asset);
        if (!object) {
            FailAssetType(*asset, typeid(Pointee).name(), context);
        }
        value = object;
    }
}

template <class P>
Json WritePointer(P* value, WriteContext& context) {
    using Pointee = std::remove_const_t<P>;
    if (!value) {
        return nullptr;
    }
    if constexpr (std::is_same_v<Pointee, GameObject>) {
        return WriteObjectReference(value, context);
    } else if constexpr (std::is_base_of_v<Component, Pointee>) {
        return WriteComponentReference(value, context);
    } else {
        return WriteAssetReference(static_cast<const void*>(value), context);
    }
}

}  // namespace detail

template <class F>
void ReadValue(F& value, const Json& json, ReadContext& context) {
    if constexpr (detail::HasValueCodec<F>) {
        ValueCodec<F>::Read(value, json, context);
    } else if constexpr (std::is_same_v<F, bool>) {
        detail::ReadBool(value, json, context);
    } else if constexpr (std::is_integral_v<F> && std::is_signed_v<F>) {
        value = static_cast<F>(
            detail::ReadInteger(json, context, std::numeric_limits<F>::min(), std::numeric_limits<F>::max()));
    } else if constexpr (std::is_integral_v<F>) {
        value = static_cast<F>(detail::ReadUnsigned(json, context, std::numeric_limits<F>::max()));
    } else if constexpr (std::is_floating_point_v<F>) {
        value = detail::ReadFinite<F>(json, context);
    } else if constexpr (std::is_same_v<F, std::string>) {
        detail::ReadString(value, json, context);
    } else if constexpr (std::is_enum_v<F>) {
        value = static_cast<F>(detail::ReadEnum(typeid(F), json, context));
    } else if constexpr (std::is_pointer_v<F>) {
        detail::ReadPointer(value, json, context);
    } else if constexpr (detail::IsVector<F>::value) {
        detail::ExpectArray(json, context);
        using E = typename F::value_type;
        value.clear();
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            context.Push("[" + std::to_string(i) + "]");
            if constexpr (std::is_same_v<E, bool>) {
                bool element = false;
                detail::ReadBool(element, json[i], context);
                value[i] = element;
            } else {
                ReadValue(value[i], json[i], context);
            }
            context.Pop();
        }
    } else if constexpr (detail::IsMathValue<F>) {
        detail::ReadMath(value, json, context);
    } else {
        static_assert(std::is_class_v<F>, "unsupported field type");
        detail::ReadStruct(typeid(F), &value, json, context);
    }
}

template <class F>
Json WriteValue(const F& value, WriteContext& context) {
    if constexpr (detail::HasValueCodec<F>) {
        return ValueCodec<F>::Write(value, context);
    } else if constexpr (std::is_same_v<F, bool> || std::is_integral_v<F> || std::is_same_v<F, std::string>) {
        return value;
    } else if constexpr (std::is_floating_point_v<F>) {
        return detail::WriteFloating(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<F>) {
        return detail::WriteEnum(typeid(F), static_cast<std::int64_t>(value));
    } else if constexpr (std::is_pointer_v<F>) {
        return detail::WritePointer(value, context);
    } else if constexpr (detail::IsVector<F>::value) {
        Json array = Json::array();
        for (const auto& element : value) {
            if constexpr (std::is_same_v<typename F::value_type, bool>) {
                array.push_back(static_cast<bool>(element));
            } else {
                array.push_back(WriteValue(element, context));
            }
        }
        return array;
    } else if constexpr (detail::IsMathValue<F>) {
        return detail::WriteMath(value);
    } else {
        static_assert(std::is_class_v<F>, "unsupported field type");
        return detail::WriteStruct(typeid(F), &value, context);
    }
}

// Declares the fields of T; returned by TypeRegistry::Register<T>.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    // A data member of T or of one of its (unregistered) bases; with a range, a value read outside
    // it is refused (numbers, each element of a list of numbers, each component of a Vector3).
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, std::optional<FieldRange> range = std::nullopt) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type");
        static_assert(!std::is_function_v<M>, "use Property for accessor functions");
        if (range && !detail::kRangeCheckable<M>) {
            throw std::logic_error("a range needs a number, a Vector3 or a list of numbers: " + name);
        }
        FieldInfo field;
        field.name = std::move(name);
        field.range = range;
        field.read = [member, range](void* owner, const Json& json, ReadContext& context) {
            M& value = static_cast<T*>(owner)->*member;
            ReadValue(value, json, context);
            if constexpr (detail::kRangeCheckable<M>) {
                if (range) {
                    detail::CheckRange(value, *range, context);
                }
            } else {
                (void)range;
            }
        };
        field.write = [member](const void* owner, WriteContext& context) {
            return WriteValue(static_cast<const T*>(owner)->*member, context);
        };
        info_->fields_.push_back(std::move(field));
        return *this;
    }

    // A value reached through accessors: `getter(const T&)` returns it, `setter(T&, value)` stores
    // it (member function pointers work: &Rigidbody::mass, &Rigidbody::SetMass). The value may not
    // hold in-template references (it is read into a temporary). A range is checked before the
    // setter sees the value (a setter that clamps would hide the fault).
    template <class Getter, class Setter>
    TypeBuilder& Property(std::string name, Getter getter, Setter setter,
                          std::optional<FieldRange> range = std::nullopt) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        if (range && !detail::kRangeCheckable<Value>) {
            throw std::logic_error("a range needs a number, a Vector3 or a list of numbers: " + name);
        }
        FieldInfo field;
        field.name = std::move(name);
        field.range = range;
        field.read = [getter, setter, range](void* owner, const Json& json, ReadContext& context) {
            T& object = *static_cast<T*>(owner);
            Value value = std::invoke(getter, std::as_const(object));
            const bool allowed = context.allowObjectReferences;
            context.allowObjectReferences = false;
            ReadValue(value, json, context);
            context.allowObjectReferences = allowed;
            if constexpr (detail::kRangeCheckable<Value>) {
                if (range) {
                    detail::CheckRange(value, *range, context);
                }
            } else {
                (void)range;
            }
            try {
                std::invoke(setter, object, std::move(value));
            } catch (const SerializationError&) {
                throw;
            } catch (const std::exception& e) {
                context.Fail(e.what());  // a setter refusing the value (out of range...)
            }
        };
        field.write = [getter](const void* owner, WriteContext& context) {
            return WriteValue(std::invoke(getter, *static_cast<const T*>(owner)), context);
        };
        info_->fields_.push_back(std::move(field));
        return *this;
    }

    // B is registered (before or after T): its fields are read and written on T too.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        info_->baseType_ = typeid(B);
        info_->upcast_ = [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); };
        info_->upcastConst_ = [](const void* object) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(object));
        };
        return *this;
    }

    // Runs after every field present in the JSON was read (not after references are resolved).
    TypeBuilder& OnLoaded(std::function<void(T&)> hook) {
        info_->onLoaded_.push_back([hook = std::move(hook)](void* object) { hook(*static_cast<T*>(object)); });
        return *this;
    }

    const TypeInfo& info() const { return *info_; }

private:
    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    TypeInfo& info = AddType(std::move(name), typeid(T), isComponent ? TypeKind::Component : TypeKind::Struct);
    if constexpr (isComponent) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.createComponent_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        info.fromComponent_ = [](Component* component) -> void* {
            return static_cast<void*>(dynamic_cast<T*>(component));
        };
    } else {
        static_assert(std::is_default_constructible_v<T>, "settings structs need a default value");
        info.createSettingsAsset_ = [] { return std::unique_ptr<Asset>(std::make_unique<SettingsAsset<T>>()); };
        info.fromAsset_ = [](Asset* asset) -> void* { return static_cast<void*>(AssetAs<T>(asset)); };
    }
    return TypeBuilder<T>(info);
}

}  // namespace engine
