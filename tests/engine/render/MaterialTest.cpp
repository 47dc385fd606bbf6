/*
 * Checks the values a material stores and the rules by which renderers and mesh filters share or
 * copy their assets. Properties are reached by name or by an integer id, and both lead to the same
 * slot. Renderers and filters start with a shared object and make a private copy when the
 * non-shared accessor is first called; from then on they use that copy. The fixture resets the
 * global state around each test, since scene objects and active renderers are tracked there.
 */
#include <gtest/gtest.h>

#include "engine/assets/MaterialAsset.h"
#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalState(); }
    void TearDown() override { ResetGlobalState(); }
};

TEST_F(MaterialTest, PropertiesAreTheSameByNameAndById) {
    Material m(shaders::kLit);
    const int id = Shader::PropertyToID("_Rotation");
    EXPECT_EQ(Shader::PropertyToID("_Rotation"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_Rotation");
    // Asking for an id registers the name globally but does not give this material the property.
    EXPECT_FALSE(m.HasProperty(id));
    m.SetFloat("_Rotation", 45.0f);
    EXPECT_TRUE(m.HasProperty(id));
    EXPECT_FLOAT_EQ(m.GetFloat(id), 45.0f);
    m.SetColor(Shader::PropertyToID("_Color"), Color::red());
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_EQ(m.GetVector("_Color"), Vector4(1, 0, 0, 1));  // a colour reads as a vector
    // Reading a property that was never set returns zero instead of failing.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0f);
}

TEST_F(MaterialTest, KeywordsAreASortedSet) {
    Material m(shaders::kLit);
    m.EnableKeyword("_SHADOWS");
    m.EnableKeyword("_EMISSION");
    // Enabling a keyword twice stores it once, and the list is ordered by name, not by when each
    // was enabled. Enabling is not counted either, so the single DisableKeyword below is enough to
    // remove it.
    m.EnableKeyword("_SHADOWS");
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"_EMISSION", "_SHADOWS"}));
    m.DisableKeyword("_SHADOWS");
    EXPECT_FALSE(m.IsKeywordEnabled("_SHADOWS"));
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, TextureOffsetAndScaleBelongToTheProperty) {
    Material m(shaders::kUnlit);
    // Without a set value the scale is (1, 1) and the offset (0, 0). Setting one of the two on a
    // property leaves the other at its default, as the reads of _Detail show.
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    m.SetMainTextureOffset({0.25f, 0.5f});
    m.SetTextureScale("_Detail", {2.0f, 3.0f});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vector2(0, 0));
    EXPECT_EQ(m.GetTextureScale("_Detail"), Vector2(2, 3));
    // Setting the texture keeps the offset.
    m.SetMainTexture(nullptr);
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
}

TEST_F(MaterialTest, ARenderTexturePropertyReadsAsNoneOnceDestroyed) {
    Material m(shaders::kUnlit);
    RenderTexture* target = RenderTexture::New(8, 8);
    m.SetTexture("_MainTex", target);
    EXPECT_EQ(m.GetRenderTexture("_MainTex"), target);
    // The material still has the property set, so the getter has to notice that the texture is
    // gone and return null in place of a stale pointer.
    RenderTexture::Destroy(target);
    EXPECT_EQ(m.GetRenderTexture("_MainTex"), nullptr);
}

TEST_F(MaterialTest, CopiesAreIndependentAndCopyPropertiesKeepsTheShader) {
    Material a(shaders::kLit);
    a.SetFloat("_Glossiness", 0.5f);
    a.EnableKeyword("_FOG");
    // The copy takes over values and keywords but gets an instance id of its own, and later writes
    // to it do not reach the source.
    Material b(a);
    b.SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Glossiness"), 0.5f);
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_TRUE(b.IsKeywordEnabled("_FOG"));

    Material c(shaders::kUnlit);
    // The version grows when properties change, so a reader can compare numbers to find out
    // whether its cached state is stale. Copying properties counts as a change.
    const auto before = c.version();
    c.CopyPropertiesFromMaterial(b);
    // CopyPropertiesFromMaterial brings over b's 0.9 for _Glossiness while c stays on its unlit
    // shader.
    EXPECT_EQ(c.shader()->name(), shaders::kUnlit);
    EXPECT_FLOAT_EQ(c.GetFloat("_Glossiness"), 0.9f);
    EXPECT_GT(c.version(), before);
}

TEST_F(MaterialTest, UnknownShaderFallsBackToLitAndDescriptionsAreRead) {
    MaterialAsset asset;
    // No such shader exists, so the material gets the lit one, yet the colour, keyword and queue
    // of the description still apply.
    asset.shader = "Nope/Missing";
    asset.colors["_Color"] = Color::blue();
    asset.keywords = {"_WAVES"};
    asset.renderQueue = 3100;
    Material m(asset);
    EXPECT_EQ(m.shader()->name(), shaders::kLit);
    EXPECT_EQ(m.color(), Color::blue());
    EXPECT_TRUE(m.IsKeywordEnabled("_WAVES"));
    EXPECT_EQ(m.renderQueue(), 3100);
    // Repeated calls for the same asset return the same material, so edits through one user are
    // seen by all. A null asset gives a null material, not a default one.
    EXPECT_EQ(Material::Shared(&asset), Material::Shared(&asset));
    EXPECT_EQ(Material::Shared(nullptr), nullptr);
}

TEST_F(MaterialTest, RendererMaterialIsAnInstanceMadeOnce) {
    GameObject* go = GameObject::Create("car");
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>("body"));
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto shared = Material::Create(shaders::kLit);
    shared->SetColor(Color::white());
    renderer->SetSharedMaterial(shared);
    EXPECT_FALSE(renderer->hasInstancedMaterial());

    // The first call to material() clones the shared material and puts the clone in its place, so
    // sharedMaterial() returns the clone too. Recolouring it leaves the original white for other
    // users.
    Material* own = renderer->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(renderer->material(), own);  // made once
    EXPECT_EQ(renderer->sharedMaterial(), own);
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(own->name(), shared->name() + " (Instance)");

    // After this call the renderer no longer holds the clone, so the pointer in own must not be
    // used.
    renderer->SetSharedMaterial(shared);  // a shared assignment drops the instance
    EXPECT_FALSE(renderer->hasInstancedMaterial());
    EXPECT_EQ(renderer->sharedMaterial(), shared.get());
}

TEST_F(MaterialTest, MeshFilterMeshIsACopyAndRenderersTrackActivity) {
    GameObject* go = GameObject::Create("rock");
    auto mesh = std::make_shared<Mesh>("rock");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->RenderMesh(), mesh.get());
    // As with materials, mesh() makes a private copy on first use, and the renderer on the same
    // object draws that copy from then on. Moving its vertices leaves the shared mesh at (1, 0,
    // 0).
    Mesh* own = filter->mesh();
    EXPECT_NE(own, mesh.get());
    own->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, 0));
    EXPECT_EQ(renderer->RenderMesh(), own);

    // The list holds renderers on active objects only; the object leaves it on deactivation and
    // returns on activation without being created again.
    ASSERT_EQ(Renderer::Active().size(), 1u);
    go->SetActive(false);
    EXPECT_TRUE(Renderer::Active().empty());
    go->SetActive(true);
    EXPECT_EQ(Renderer::Active().size(), 1u);
}

}  // namespace
}  // namespace engine
