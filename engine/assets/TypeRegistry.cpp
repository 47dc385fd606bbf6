/*
 * Turns program types into content JSON and back with tables filled at registration. AddType and
 * AddEnum file the declarations under both their C++ type and their content name, and the lookups
 * hand out pointers into those tables. Read matches each JSON key to a declared field and calls
 * that field's reader, which can use the scalar, enum, struct and reference functions of the
 * detail namespace; Write runs the same way in reverse. References that need objects not built yet
 * are put off with Defer and run by ResolveReferences once the caller has a resolver. ReadContext
 * tracks the path to the current value, so failures name the spot.
 */
#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/assets/AssetErrors.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Type declarations are program structure, not run state: they survive ResetGlobalState, and
// registering a type again replaces its declaration in place so TypeInfo pointers stay valid.
struct Registry {
    // Owns the declarations. Each sits behind its own pointer, so growth of the vector leaves the
    // addresses held by the maps and by callers alone.
    std::vector<std::unique_ptr<TypeInfo>> types;
    // The transparent comparator lets Find search with a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // Callers hold pointers to these entries: the map's nodes stay put on a rehash, and
    // registering an enum again assigns to the existing entry.
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::map<std::string, std::type_index, std::less<>> enumsByName;
};

// Built on first use, so a registration made from a static initialiser finds it ready whatever the
// link order. Only that construction is guarded against threads: the maps have no lock, so
// registering must not overlap with lookups.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Readable form of a typeid name for messages; falls back to the mangled name when the conversion
// fails. The returned buffer comes from malloc, hence free instead of delete, and free accepts the
// null of a failure.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return result;
}

// Prefers the name content uses for the type, and falls back to the C++ name for a type that was
// never registered.
std::string DescribeType(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Find(type)) {
        return info->name();
    }
    return Demangle(type.name());
}

}  // namespace

// ---- content JSON ----

Json ParseContentJson(std::string_view text) {
    // Called by the parser while it reads. Throwing at the opening bracket stops a deep document
    // before its tree is built, so later recursive walks over the result have a bounded depth.
    const auto refuseDeep = [](int depth, Json::parse_event_t event, Json&) {
        if (depth > MaxContentJsonDepth &&
            (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)) {
            throw std::runtime_error("JSON nested deeper than " + std::to_string(MaxContentJsonDepth) + " levels");
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), refuseDeep);
    } catch (const Json::parse_error& e) {
        // Only syntax errors are reworded here; the depth error is a plain runtime_error and
        // passes this handler unchanged.
        throw std::runtime_error(std::string("malformed JSON: ") + e.what());
    }
}

// Short text of a value for error messages. Invalid UTF-8 is replaced during the dump, since the
// strict mode would throw and hide the error being reported.
std::string QuoteJson(const Json& value) {
    // Content is at most MaxContentJsonDepth deep, so the recursive dump is safe; only its length
    // needs a bound.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= MaxQuotedJsonBytes) {
        return text;
    }
    std::size_t cut = MaxQuotedJsonBytes;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character has its second
    // byte at the cut, one step back reaches its lead byte, and the resize drops the whole
    // character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a UTF-8 sequence
    }
    text.resize(cut);
    return text + "...";
}

// ---- contexts ----

void ReadContext::Defer(std::function<void(const ObjectResolver&)> fixup) {
    fixups_.push_back(std::move(fixup));
}

// The list is moved out first, so a fixup may call Defer without disturbing the loop; what it adds
// waits for the next call. The clear puts the moved-from vector in a known empty state. If a fixup
// throws, those after it are dropped.
void ReadContext::ResolveReferences(const ObjectResolver& resolver) {
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& fixup : fixups) {
        fixup(resolver);
    }
}

// Joins the segments with dots, except before an index: "Car", "wheels", "[2]", "radius" gives
// "Car.wheels[2].radius".
std::string ReadContext::Where() const {
    std::string where;
    for (const std::string& segment : where_) {
        if (!where.empty() && !segment.starts_with('[')) {
            where += '.';
        }
        where += segment;
    }
    return where;
}

// Does not return, which its callers rely on: they go on as if the check had passed, and some
// value-returning functions end with this call. With an empty path the message stands alone.
void ReadContext::Fail(std::string_view what) const {
    const std::string where = Where();
    throw SerializationError(where.empty() ? std::string(what) : where + ": " + std::string(what));
}

// ---- types ----

const TypeInfo* TypeInfo::base() const {
    // typeid(void) marks a type with no base. The base is looked up on every call, so it may be
    // registered after the type derived from it; until then this gives null, as for no base.
    return baseType_ == std::type_index(typeid(void)) ? nullptr : TypeRegistry::Find(baseType_);
}

// Own fields come before those of the base, so a field declared again in a derived type hides the
// inherited one.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    const TypeInfo* b = base();
    return b ? b->FindField(name) : nullptr;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return createComponent_ ? createComponent_() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateSettingsAsset() const {
    return createSettingsAsset_ ? createSettingsAsset_() : nullptr;
}

// Gives the address Read, Write and AfterRead expect, which is that of the described type and need
// not equal the Component pointer. Null when this type has no such conversion or the component is
// null.
void* TypeInfo::ObjectOf(Component* component) const {
    return fromComponent_ && component ? fromComponent_(component) : nullptr;
}

void* TypeInfo::ObjectOf(Asset* settingsAsset) const {
    return fromAsset_ && settingsAsset ? fromAsset_(settingsAsset) : nullptr;
}

// Driven by the keys in the JSON: a field with no key keeps the value the object already had, and
// a key with no field is an error. `object` must point to an instance of exactly this described
// type. The AfterRead hooks are not run here; the caller does that.
void TypeInfo::Read(void* object, const Json& json, ReadContext& context,
                    std::initializer_list<std::string_view> skip) const {
    // The type name starts the path only at the outermost object. Nested values already have a
    // path, and adding their type names would clutter it.
    const bool pushedName = context.Where().empty();
    if (pushedName) {
        context.Push(name_);
    }
    if (!json.is_object()) {
        context.Fail("expected a JSON object for " + name_);
    }
    for (const auto& [key, value] : json.items()) {
        bool skipped = false;
        // Keys in `skip` are passed over before the field lookup, so they need not be declared and
        // are not reported as unknown.
        for (std::string_view s : skip) {
            skipped = skipped || s == key;
        }
        if (skipped) {
            continue;
        }
        // Walk to the type that declares the field, moving the object pointer to that base.
        const TypeInfo* owner = this;
        // Restarts from the full object for every key, because the walk below changes it. For a
        // field declared two bases up, upcast_ is applied twice before the field's reader gets the
        // pointer.
        void* ownerObject = object;
        const FieldInfo* field = nullptr;
        while (owner) {
            for (const FieldInfo& f : owner->fields_) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
            if (field) {
                break;
            }
            const TypeInfo* next = owner->base();
            // The owner's own upcast is needed because a base part can lie at another address than
            // the whole object, and a void pointer carries no type to adjust by.
            ownerObject = next ? owner->upcast_(ownerObject) : nullptr;
            owner = next;
        }
        if (!field) {
            context.Fail("unknown field \"" + key + "\" in type " + name_);
        }
        context.Push(key);
        field->read(ownerObject, value, context);
        context.Pop();
    }
    if (pushedName) {
        context.Pop();
    }
}

// Base fields are written first and own fields after them into the same object. On a shared name
// the derived value therefore replaces the base one, matching the field Read would pick.
Json TypeInfo::Write(const void* object, WriteContext& context) const {
    Json json = Json::object();
    if (const TypeInfo* b = base()) {
        json = b->Write(upcastConst_(object), context);
    }
    for (const FieldInfo& field : fields_) {
        json[field.name] = field.write(object, context);
    }
    return json;
}

// Base hooks run before derived ones, as with constructors, so a derived hook can build on what
// the base hook prepared. Hooks within one type run in list order.
void TypeInfo::AfterRead(void* object) const {
    if (const TypeInfo* b = base()) {
        b->AfterRead(upcast_(object));
    }
    for (const auto& hook : onLoaded_) {
        hook(object);
    }
}

// ---- registry ----

TypeInfo& TypeRegistry::AddType(std::string name, std::type_index type, TypeKind kind) {
    Registry& r = TheRegistry();
    auto byType = r.byType.find(type);
    auto byName = r.byName.find(name);
    // Same type and same name: the declaration is reset in place, so its former fields and hooks
    // are gone and must be added again. The same type under a second name is refused.
    if (byType != r.byType.end()) {
        if (byType->second->name_ != name) {
            throw std::logic_error("type " + Demangle(type.name()) + " is already registered as \"" +
                                   byType->second->name_ + "\"");
        }
        TypeInfo& info = *byType->second;
        info = TypeInfo(std::move(name), type, kind);
        return info;
    }
    // Reached only for a new type, so a match here means that another C++ type holds the name;
    // content could not tell the two apart.
    if (byName != r.byName.end()) {
        throw std::logic_error("type name \"" + name + "\" is already registered for " +
                               Demangle(byName->second->type_.name()));
    }
    r.types.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(name, type, kind)));
    TypeInfo* info = r.types.back().get();
    // The name was copied into the TypeInfo above, so it can be moved into the map now.
    r.byName.emplace(std::move(name), info);
    r.byType.emplace(type, info);
    return *info;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    Registry& r = TheRegistry();
    // The same enum may be registered again under its name; only a different C++ type claiming
    // that name is refused.
    if (auto named = r.enumsByName.find(info.name); named != r.enumsByName.end() && named->second != type) {
        throw std::logic_error("enum name \"" + info.name + "\" is already registered for " +
                               Demangle(named->second.name()));
    }
    // insert_or_assign, since operator[] would need a default-constructed type_index, which does
    // not exist. This line must come before the next one, which moves `info` and its name away.
    r.enumsByName.insert_or_assign(info.name, type);
    r.enums.insert_or_assign(type, std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    const Registry& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    const Registry& r = TheRegistry();
    auto it = r.enums.find(type);
    return it == r.enums.end() ? nullptr : &it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
    const Registry& r = TheRegistry();
    auto it = r.enumsByName.find(name);
    return it == r.enumsByName.end() ? nullptr : FindEnum(it->second);
}

// In order of first registration; registering a type again keeps its place.
std::vector<const TypeInfo*> TypeRegistry::Types() {
    std::vector<const TypeInfo*> types;
    for (const auto& info : TheRegistry().types) {
        types.push_back(info.get());
    }
    return types;
}

// ---- enums ----

std::int64_t EnumInfo::Parse(const Json& value, const ReadContext& context) const {
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (!closed) {
            return number;
        }
        std::string known;
        for (const auto& [valueName, listed] : values) {
            if (listed == number) {
                return number;
            }
            known += (known.empty() ? "" : ", ") + valueName;
        }
        context.Fail(std::to_string(number) + " is not a " + name + " (" + known + ")");
    }
    if (!value.is_string()) {
        context.Fail("expected a " + name + " name or number");
    }
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& [valueName, number] : values) {
        if (valueName == text) {
            return number;
        }
    }
    context.Fail("unknown " + name + " value \"" + text + "\"");
}

// When several names share a number, the first listed is written. A number without a name is
// written as it is, which Parse takes back only for an enum that is not closed.
Json EnumInfo::Write(std::int64_t value) const {
    for (const auto& [valueName, number] : values) {
        if (number == value) {
            return valueName;
        }
    }
    return value;
}

// ---- scalar values ----

namespace detail {

// Strict: 0, 1 and "true" are refused.
void ReadBool(bool& value, const Json& json, const ReadContext& context) {
    if (!json.is_boolean()) {
        context.Fail("expected true or false, got " + QuoteJson(json));
    }
    value = json.get<bool>();
}

namespace {

// Integers may be written as 3 or 3.0, never 3.5.
double IntegralNumber(const Json& json, const ReadContext& context) {
    if (!json.is_number()) {
        context.Fail("expected an integer, got " + QuoteJson(json));
    }
    const double number = json.get<double>();
    if (!json.is_number_integer() && number != std::floor(number)) {
        context.Fail("expected an integer, got " + QuoteJson(json));
    }
    return number;
}

}  // namespace

// Handles the three ways the JSON library stores a number, since each needs its own check before
// it fits an int64. The limits are inclusive.
std::int64_t ReadInteger(const Json& json, const ReadContext& context, std::int64_t min, std::int64_t max) {
    const double number = IntegralNumber(json, context);
    std::int64_t value = 0;
    if (json.is_number_float()) {
        // Range first: converting an out-of-range double is undefined.
        if (number < static_cast<double>(min) || number >= static_cast<double>(max) + 1.0) {
            // With max 127, 127.0 passes and 128.0 fails. With the int64 maximum, the conversion
            // rounds up to 2^63 and adding 1.0 changes nothing, so 2^63 itself is still refused by
            // the >=.
            context.Fail("integer out of range: " + QuoteJson(json));
        }
        value = static_cast<std::int64_t>(number);
    } else if (json.is_number_unsigned()) {
        // Compared as unsigned, because a value above 2^63 - 1 would turn negative in an int64 and
        // could slip past the check against max.
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
            context.Fail("integer out of range: " + QuoteJson(json));
        }
        value = static_cast<std::int64_t>(json.get<std::uint64_t>());
    } else {
        value = json.get<std::int64_t>();
    }
    // The only check for stored negative integers, and the one that holds small unsigned values to
    // `min`: with min 5, a 3 gets this far.
    if (value < min || value > max) {
        context.Fail("integer out of range: " + QuoteJson(json));
    }
    return value;
}

std::uint64_t ReadUnsigned(const Json& json, const ReadContext& context, std::uint64_t max) {
    const double number = IntegralNumber(json, context);
    // Must come before the integer is fetched as unsigned, where -1 would become 2^64 - 1.
    if (number < 0) {
        context.Fail("expected a non-negative integer, got " + QuoteJson(json));
    }
    // Guards the cast below, which is undefined for a double that does not fit. For the uint64
    // maximum the limit rounds to 2^64, which is refused too.
    if (json.is_number_float() && number >= static_cast<double>(max) + 1.0) {
        context.Fail("integer out of range: " + QuoteJson(json));
    }
    const std::uint64_t value = json.is_number_float() ? static_cast<std::uint64_t>(number) : json.get<std::uint64_t>();
    if (value > max) {
        context.Fail("integer out of range: " + QuoteJson(json));
    }
    return value;
}

// JSON has no literals for infinities and NaN, so they are spelled as the three strings
// WriteFloating produces. Other strings are refused, even ones like "1.5".
double ReadFloating(const Json& json, const ReadContext& context) {
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "Infinity") {
            return INFINITY;
        }
        if (text == "-Infinity") {
            return -INFINITY;
        }
        if (text == "NaN") {
            return NAN;
        }
    }
    context.Fail("expected a number, got " + QuoteJson(json));
}

// `max` bounds the magnitude. With max 100, -250 is an error by default, but becomes -Infinity
// when the context allows non-finite values; NaN then passes through unchanged.
double ReadFiniteFloating(const Json& json, const ReadContext& context, double max) {
    const double value = ReadFloating(json, context);
    if (context.allowNonFinite) {
        return std::isfinite(value) && std::abs(value) > max ? std::copysign(INFINITY, value) : value;
    }
    // The isfinite test is needed beside the limit, as NaN compares false with any limit.
    if (!std::isfinite(value) || std::abs(value) > max) {
        context.Fail("expected a finite number, got " + QuoteJson(json));
    }
    return value;
}

// Strings keep these values through a save, whereas the JSON library would dump a non-finite
// number as null.
Json WriteFloating(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value;
}

void ReadString(std::string& value, const Json& json, const ReadContext& context) {
    if (!json.is_string()) {
        context.Fail("expected a string, got " + QuoteJson(json));
    }
    value = json.get<std::string>();
}

// An enum without registered names can still be read, but only from an integer; WriteEnum produces
// that form for it.
std::int64_t ReadEnum(std::type_index type, const Json& json, const ReadContext& context) {
    if (const EnumInfo* info = TypeRegistry::FindEnum(type)) {
        return info->Parse(json, context);
    }
    if (!json.is_number_integer()) {
        context.Fail("enum " + Demangle(type.name()) + " has no registered names; expected a number");
    }
    return json.get<std::int64_t>();
}

Json WriteEnum(std::type_index type, std::int64_t value) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    return info ? info->Write(value) : Json(value);
}

// Both ends of the range are allowed. The condition is written as a negated "inside" test so that
// NaN is refused.
void CheckNumberInRange(double value, const FieldRange& range, const ReadContext& context) {
    if (!(value >= range.min && value <= range.max)) {  // NaN fails both
        context.Fail(fmt::format("{} is outside the allowed range [{}, {}]", value, range.min, range.max));
    }
}

void ExpectArray(const Json& json, const ReadContext& context) {
    if (!json.is_array()) {
        context.Fail("expected a JSON array, got " + QuoteJson(json));
    }
}

// ---- structs ----

void ReadStruct(std::type_index type, void* object, const Json& json, ReadContext& context) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        context.Fail("type " + Demangle(type.name()) + " is not registered");
    }
    info->Read(object, json, context);
    info->AfterRead(object);
}

Json WriteStruct(std::type_index type, const void* object, WriteContext& context) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        throw SerializationError("type " + Demangle(type.name()) + " is not registered");
    }
    return info->Write(object, context);
}

// ---- references ----

Asset* LoadReferencedAsset(const Json& json, ReadContext& context) {
    if (!json.is_string()) {
        context.Fail("expected an asset path, got " + QuoteJson(json));
    }
    const auto& path = json.get_ref<const std::string&>();
    if (!context.loadAsset) {
        context.Fail("asset reference \"" + path + "\" cannot be loaded here");
    }
    Asset* asset = nullptr;
    try {
        // This handler must stay ahead of the general one, which would turn the depth error into a
        // SerializationError and hide its type from the callers further out.
        asset = context.loadAsset(path);
    } catch (const AssetReferenceDepthError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail("referenced asset \"" + path + "\" failed to load: " + e.what());
    }
    if (!asset) {
        context.Fail("referenced asset \"" + path + "\" failed to load");
    }
    return asset;
}

// A missing callback counts as a failure here, because a null would silently lose the reference;
// the object and component writers below write null in that case.
Json WriteAssetReference(const void* object, WriteContext& context) {
    Json reference = context.assetReference ? context.assetReference(object) : Json();
    if (reference.is_null()) {
        throw SerializationError("a field points to an object that is not a loaded asset");
    }
    return reference;
}

void FailAssetType(const Asset& asset, const char* wanted, const ReadContext& context) {
    context.Fail("asset \"" + asset.path() + "\" is not a " + DescribeType(std::type_index(typeid(asset))) +
                 " of the wanted type " + Demangle(wanted));
}

// `where` is a path saved as text, since the context has moved on by the time a deferred reference
// is resolved. A reference that names a component is accepted and stands for the object holding
// it.
GameObject* ResolveObject(const Json& reference, const ObjectResolver& resolver, const std::string& where) {
    const ResolvedReference found = resolver.Resolve(reference);
    GameObject* object = found.component ? found.component->gameObject() : found.object;
    if (!object) {
        throw SerializationError(where + ": reference " + QuoteJson(reference) + " names no object of the template");
    }
    return object;
}

// A reference can name a component, which must then pass `accepts`, or an object, from which
// `pick` chooses one. The errors differ, so content authors can tell a wrong component from a
// missing object and from an object lacking the wanted type.
Component* ResolveComponent(const Json& reference, const ObjectResolver& resolver, const std::string& where,
                            const std::function<Component*(GameObject&)>& pick,
                            const std::function<bool(Component&)>& accepts, const char* wanted) {
    const ResolvedReference found = resolver.Resolve(reference);
    if (found.component) {
        if (!accepts(*found.component)) {
            throw SerializationError(where + ": reference " + QuoteJson(reference) +
                                     " names a component that is not a " + Demangle(wanted));
        }
        return found.component;
    }
    if (!found.object) {
        throw SerializationError(where + ": reference " + QuoteJson(reference) + " names no object of the template");
    }
    Component* component = pick(*found.object);
    if (!component) {
        throw SerializationError(where + ": object \"" + found.object->name() + "\" has no " + Demangle(wanted));
    }
    return component;
}

// Without a callback the reference is written as null and nothing is thrown.
Json WriteObjectReference(const GameObject* object, WriteContext& context) {
    return context.objectReference ? context.objectReference(object) : Json();
}

Json WriteComponentReference(const Component* component, WriteContext& context) {
    return context.componentReference ? context.componentReference(component) : Json();
}

}  // namespace detail

}  // namespace engine
