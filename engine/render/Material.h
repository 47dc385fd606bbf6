#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class MaterialAsset;
class RenderTexture;
class Shader;
class Texture2D;

// A shader with its property values: floats, colours, vectors and textures by name or property id,
// and keywords. Copying a material copies everything; renderers hand out per-renderer copies
// (instances) so that changing one car's paint leaves the shared material alone.
//
// Textures are not owned: content textures live with their assets, render textures are looked up by
// instance id so a destroyed one reads as none.
class Material {
public:
    // A null shader draws with the lit shader, as an error material would.
    explicit Material(const Shader* shader);
    // The shader by name; unknown names fall back to the lit shader (and keep their name).
    explicit Material(std::string_view shaderName);
    // The shader, properties, keywords and render queue of a description.
    explicit Material(const MaterialAsset& asset);
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(const Shader* shader) { return std::make_shared<Material>(shader); }
    static std::shared_ptr<Material> Create(std::string_view shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    // One shared material per description, made on first use (templates name materials by path);
    // nullptr for a null description. Dropped by the global reset.
    static std::shared_ptr<Material> Shared(const MaterialAsset* asset);
    // The lit white material renderers without a material draw with.
    static const std::shared_ptr<Material>& Default();

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);
    // The shader's queue unless set; -1 goes back to the shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool enableInstancing() const { return enableInstancing_; }
    void SetEnableInstancing(bool value) { enableInstancing_ = value; }

    // "_Color" and "_MainTex".
    Color color() const;
    void SetColor(const Color& color);
    const Texture2D* mainTexture() const;
    void SetMainTexture(const Texture2D* texture);
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(const Vector2& offset);
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(const Vector2& scale);

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    // Getters of absent properties return zero values (white for no colour is not assumed).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    void SetColor(std::string_view name, const Color& value);
    void SetColor(int id, const Color& value);
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const;
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const;

    // Absent matrices read as the identity.
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    void SetMatrix(int id, const Matrix4x4& value);
    Matrix4x4 GetMatrix(std::string_view name) const;
    Matrix4x4 GetMatrix(int id) const;

    // A texture property holds either a content texture or a render texture, with its offset and scale.
    void SetTexture(std::string_view name, const Texture2D* texture);
    void SetTexture(int id, const Texture2D* texture);
    void SetTexture(std::string_view name, const RenderTexture* texture);
    void SetTexture(int id, const RenderTexture* texture);
    const Texture2D* GetTexture(std::string_view name) const;
    const Texture2D* GetTexture(int id) const;
    RenderTexture* GetRenderTexture(std::string_view name) const;
    RenderTexture* GetRenderTexture(int id) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    void SetTextureOffset(int id, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    Vector2 GetTextureOffset(int id) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    void SetTextureScale(int id, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureScale(int id) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Enabled keywords in sorted order.
    std::vector<std::string> shaderKeywords() const;

    // Takes every property and keyword of `source`; keeps this material's shader and name.
    void CopyPropertiesFromMaterial(const Material& source);

    // Raised by every change; backends re-read a material whose version moved.
    std::uint64_t version() const { return version_; }

    // Property names this material holds, in id order (for backends and tools).
    std::vector<int> floatIds() const;
    std::vector<int> colorIds() const;
    std::vector<int> vectorIds() const;
    std::vector<int> matrixIds() const;
    std::vector<int> textureIds() const;

    // Number of materials alive, for leak checks.
    static int liveCount();

    ~Material();

private:
    struct TextureSlot {
        const Texture2D* texture = nullptr;
        int renderTextureId = 0;
        Vector2 offset{0.0f, 0.0f};
        Vector2 scale{1.0f, 1.0f};
    };

    void Changed() { ++version_; }
    TextureSlot& Slot(int id);

    int instanceId_;
    std::string name_;
    const Shader* shader_;
    int renderQueue_ = -1;
    bool enableInstancing_ = false;
    std::map<int, float> floats_;
    std::map<int, Color> colors_;
    std::map<int, Vector4> vectors_;
    std::map<int, Matrix4x4> matrices_;
    std::map<int, TextureSlot> textures_;
    std::vector<std::string> keywords_;  // sorted, unique
    std::uint64_t version_ = 0;
};

}  // namespace engine
