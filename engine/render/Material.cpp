/*
 * Keeps a material's property values in maps keyed by integer property id, one map per kind of
 * value. The overloads that take a name turn it into an id through Shader::PropertyToID and
 * forward to the id overloads, where the maps are read or written. Writing a property raises the
 * version, while reading an absent one gives a fallback and adds nothing. Texture writes go
 * through Slot, which makes the entry when it is missing. Materials built from a description are
 * cached per description until the global reset, and two process-wide counters give out instance
 * ids and track how many materials exist.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/MaterialAsset.h"
#include "engine/core/GlobalState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Taken by the shader constructor and the copy constructor, so a copy has an id of its own. Ids
// start at 1.
std::atomic<int> nextMaterialId{1};
// Raised in the two constructors that don't delegate and lowered in the destructor. The delegating
// constructors must not raise it again, or a material would count twice.
std::atomic<int> liveMaterials{0};

// Stands in for a null shader, so that shader_ can be dereferenced without a check, as
// renderQueue() does. This relies on the lit shader being registered before the first material is
// made.
const Shader* FallbackShader() {
    return Shader::Find(shaders::kLit);
}

// The static keeps the id after the first call, so the shorthand accessors skip the name lookup.
int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

// Looks up with find because operator[] would insert the missing id, and HasProperty would then
// report a property nobody set.
template <class V>
V ValueOr(const std::map<int, V>& values, int id, V fallback) {
    auto it = values.find(id);
    return it == values.end() ? fallback : it->second;
}

// A function-local static is built on first use, so the map is ready whatever order static objects
// are initialised in. The key is the description's address, so an entry is meaningful only while
// that description lives.
std::map<const MaterialAsset*, std::shared_ptr<Material>>& SharedByAsset() {
    static std::map<const MaterialAsset*, std::shared_ptr<Material>> materials;
    return materials;
}

// Clearing drops only the cache's own references: a material still held elsewhere lives on, and
// the next Shared call for its description builds a new one with a new id.
const GlobalResetRegistrar kResetMaterials(ResetOrder::Engine, [] { SharedByAsset().clear(); });

}  // namespace

std::shared_ptr<Material> Material::Shared(const MaterialAsset* asset) {
    if (!asset) {
        return nullptr;
    }
    // operator[] inserts an empty pointer on the first request, and the reference lets the code
    // below fill that same entry. Later changes to the description don't reach a material already
    // cached.
    auto& shared = SharedByAsset()[asset];
    if (!shared) {
        shared = std::make_shared<Material>(*asset);
    }
    return shared;
}

// Held by its own static rather than the cache, so the global reset leaves it alone. Callers share
// one object, so a change made through it shows wherever it is drawn.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find(shaders::kLit));
        m->SetName("Default-Lit");
        m->SetColor(Color::white());
        return m;
    }();
    return material;
}

Material::Material(const Shader* shader)
    : instanceId_(nextMaterialId++),
      name_(shader ? shader->name() : std::string(shaders::kLit)),
      shader_(shader ? shader : FallbackShader()) {
    ++liveMaterials;
}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {
    // Replaces the name chosen by the delegated constructor, which for an unknown shader would be
    // the lit shader's.
    name_ = std::string(shaderName);
}

Material::Material(const MaterialAsset& asset) : Material(std::string_view(asset.shader)) {
    // A description without a path takes its shader's name instead.
    name_ = asset.path().empty() ? asset.shader : asset.path();
    for (const auto& [name, value] : asset.colors) {
        SetColor(name, value);
    }
    for (const auto& [name, value] : asset.floats) {
        SetFloat(name, value);
    }
    for (const auto& [name, value] : asset.vectors) {
        SetVector(name, value);
    }
    for (const auto& [name, value] : asset.textures) {
        SetTexture(name, value);
    }
    for (const auto& keyword : asset.keywords) {
        EnableKeyword(keyword);
    }
    // Copied as is: a negative value leaves the choice to the shader.
    renderQueue_ = asset.renderQueue;
}

// The version is not copied and starts at 0 again, so versions compare only within one material,
// not between a copy and its source. Texture slots copy the pointer or id, so both materials refer
// to the same textures.
Material::Material(const Material& source)
    : instanceId_(nextMaterialId++),
      name_(source.name_),
      shader_(source.shader_),
      renderQueue_(source.renderQueue_),
      enableInstancing_(source.enableInstancing_),
      floats_(source.floats_),
      colors_(source.colors_),
      vectors_(source.vectors_),
      matrices_(source.matrices_),
      textures_(source.textures_),
      keywords_(source.keywords_) {
    ++liveMaterials;
}

Material::~Material() {
    --liveMaterials;
}

int Material::liveCount() {
    return liveMaterials;
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : FallbackShader();
    Changed();
}

// Zero counts as a queue that was set; any negative value, not just -1, defers to the shader. With
// renderQueue_ at 0 the result is 0, with -1 it is whatever the shader reports.
int Material::renderQueue() const {
    return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue();
}

Color Material::color() const {
    return GetColor(ColorId());
}
void Material::SetColor(const Color& color) {
    SetColor(ColorId(), color);
}
const Texture2D* Material::mainTexture() const {
    return GetTexture(MainTexId());
}
void Material::SetMainTexture(const Texture2D* texture) {
    SetTexture(MainTexId(), texture);
}
Vector2 Material::mainTextureOffset() const {
    return GetTextureOffset(MainTexId());
}
void Material::SetMainTextureOffset(const Vector2& offset) {
    SetTextureOffset(MainTexId(), offset);
}
Vector2 Material::mainTextureScale() const {
    return GetTextureScale(MainTexId());
}
void Material::SetMainTextureScale(const Vector2& scale) {
    SetTextureScale(MainTexId(), scale);
}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(Shader::PropertyToID(name));
}
// A slot made only by setting an offset or scale counts too, even with no texture in it.
bool Material::HasProperty(int id) const {
    return floats_.contains(id) || colors_.contains(id) || vectors_.contains(id) || matrices_.contains(id) ||
           textures_.contains(id);
}

void Material::SetFloat(std::string_view name, float value) {
    SetFloat(Shader::PropertyToID(name), value);
}
void Material::SetFloat(int id, float value) {
    floats_[id] = value;
    Changed();
}
float Material::GetFloat(std::string_view name) const {
    return GetFloat(Shader::PropertyToID(name));
}
float Material::GetFloat(int id) const {
    return ValueOr(floats_, id, 0.0f);
}

void Material::SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}
// Writes the colour map only. An id set both as a colour and as a vector keeps two values, and
// GetColor and GetVector each prefer their own kind.
void Material::SetColor(int id, const Color& value) {
    colors_[id] = value;
    Changed();
}
Color Material::GetColor(std::string_view name) const {
    return GetColor(Shader::PropertyToID(name));
}
Color Material::GetColor(int id) const {
    if (auto it = colors_.find(id); it != colors_.end()) {
        return it->second;
    }
    // The engine answers a colour asked of a vector property with the vector.
    if (auto it = vectors_.find(id); it != vectors_.end()) {
        // Components map by position: the vector (0.2, 0.4, 0.6, 1) reads as red 0.2, green 0.4,
        // blue 0.6, alpha 1.
        return {it->second.x, it->second.y, it->second.z, it->second.w};
    }
    return Color::clear();
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}
void Material::SetVector(int id, const Vector4& value) {
    vectors_[id] = value;
    Changed();
}
Vector4 Material::GetVector(std::string_view name) const {
    return GetVector(Shader::PropertyToID(name));
}
// Mirrors GetColor: the vector map first, then a colour under the same id, then the default
// vector.
Vector4 Material::GetVector(int id) const {
    if (auto it = vectors_.find(id); it != vectors_.end()) {
        return it->second;
    }
    if (auto it = colors_.find(id); it != colors_.end()) {
        return static_cast<Vector4>(it->second);
    }
    return Vector4();
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    SetMatrix(Shader::PropertyToID(name), value);
}
void Material::SetMatrix(int id, const Matrix4x4& value) {
    matrices_[id] = value;
    Changed();
}
Matrix4x4 Material::GetMatrix(std::string_view name) const {
    return GetMatrix(Shader::PropertyToID(name));
}
Matrix4x4 Material::GetMatrix(int id) const {
    return ValueOr(matrices_, id, Matrix4x4::identity());
}

// For writers only, since it raises the version and inserts a default slot (no texture, offset 0,
// scale 1) when the id is new. The reference stays valid while other ids are added, as std::map
// doesn't move its entries.
Material::TextureSlot& Material::Slot(int id) {
    Changed();
    return textures_[id];
}

void Material::SetTexture(std::string_view name, const Texture2D* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
}
// Zeroing the render texture id keeps a slot to one kind of texture at a time. Offset and scale
// survive the switch, and a null texture empties the slot without removing the property. A bare
// nullptr is ambiguous between the two overloads, so callers need a typed null.
void Material::SetTexture(int id, const Texture2D* texture) {
    TextureSlot& slot = Slot(id);
    slot.texture = texture;
    slot.renderTextureId = 0;
}
void Material::SetTexture(std::string_view name, const RenderTexture* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
}
void Material::SetTexture(int id, const RenderTexture* texture) {
    TextureSlot& slot = Slot(id);
    slot.texture = nullptr;
    // Stores the id rather than the pointer; 0 stands for no render texture.
    slot.renderTextureId = texture ? texture->GetInstanceID() : 0;
}
const Texture2D* Material::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}
// Also null when the slot holds a render texture, so a caller that wants either kind has to ask
// GetRenderTexture as well.
const Texture2D* Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second.texture;
}
RenderTexture* Material::GetRenderTexture(std::string_view name) const {
    return GetRenderTexture(Shader::PropertyToID(name));
}
// The lookup runs again on each call, so the result should not be kept for later use.
RenderTexture* Material::GetRenderTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() || it->second.renderTextureId == 0 ? nullptr
                                                                    : RenderTexture::Find(it->second.renderTextureId);
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    SetTextureOffset(Shader::PropertyToID(name), offset);
}
// May come before the texture itself is set: the slot is made here and SetTexture leaves its
// offset alone.
void Material::SetTextureOffset(int id, const Vector2& offset) {
    Slot(id).offset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    return GetTextureOffset(Shader::PropertyToID(name));
}
Vector2 Material::GetTextureOffset(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? Vector2(0.0f, 0.0f) : it->second.offset;
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    SetTextureScale(Shader::PropertyToID(name), scale);
}
void Material::SetTextureScale(int id, const Vector2& scale) {
    Slot(id).scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    return GetTextureScale(Shader::PropertyToID(name));
}
Vector2 Material::GetTextureScale(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Finds the keyword or the place where it belongs: with A and C enabled, B lands on C and is
    // inserted before it. That keeps the list sorted and unique, and enabling a keyword twice
    // leaves the version still.
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) {
        keywords_.insert(it, std::string(keyword));
        Changed();
    }
}
void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) {
        keywords_.erase(it);
        Changed();
    }
}
// The binary search is valid only because EnableKeyword and DisableKeyword preserve the sorted
// order.
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}
std::vector<std::string> Material::shaderKeywords() const {
    return keywords_;
}

// Replaces rather than merges, so properties that only this material had are gone afterwards. The
// render queue and the instancing flag stay too, and the version rises once for the whole copy.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    if (&source == this) {
        return;
    }
    floats_ = source.floats_;
    colors_ = source.colors_;
    vectors_ = source.vectors_;
    matrices_ = source.matrices_;
    textures_ = source.textures_;
    keywords_ = source.keywords_;
    Changed();
}

namespace {
// Maps iterate in ascending key order, which gives the id order. The list is a snapshot, so a
// caller can change the material while walking it.
template <class V>
std::vector<int> KeysOf(const std::map<int, V>& values) {
    std::vector<int> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) {
        keys.push_back(entry.first);
    }
    return keys;
}
}  // namespace

std::vector<int> Material::floatIds() const {
    return KeysOf(floats_);
}
std::vector<int> Material::colorIds() const {
    return KeysOf(colors_);
}
std::vector<int> Material::vectorIds() const {
    return KeysOf(vectors_);
}
std::vector<int> Material::matrixIds() const {
    return KeysOf(matrices_);
}
std::vector<int> Material::textureIds() const {
    return KeysOf(textures_);
}

}  // namespace engine
