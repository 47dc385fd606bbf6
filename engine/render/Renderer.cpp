/*
 * Manages which material and mesh copies a renderer owns, works out its world bounds, and keeps
 * the list of enabled renderers. Two parallel vectors hold the material slots and a flag per slot
 * telling whether the material is this renderer's own; MeshFilter does the same for one mesh.
 * OnEnable() and OnDisable() add to and remove from the shared list, in which a renderer remembers
 * its own position. MeshRenderer draws the mesh of the filter beside it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<Renderer*>& ActiveList() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::~Renderer() {
    // Covers a renderer destroyed while still listed, which would leave a dangling pointer behind.
    Untrack();
}

Material* Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].get();
}

const std::shared_ptr<Material>& Renderer::sharedMaterialPtr() const {
    // Gives the returned reference something to refer to when there are no slots.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.resize(1);
        instanced_.resize(1);
    }
    materials_[0] = std::move(material);
    instanced_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material* Renderer::material() {
    if (materials_.empty() || !materials_[0]) {
        return nullptr;
    }
    // Copying once per assigned material keeps later edits off other holders; a second call
    // returns the same copy.
    if (!instanced_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->SetName(materials_[0]->name() + " (Instance)");
        materials_[0] = std::move(copy);
        instanced_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i] && !instanced_[i]) {
            auto copy = std::make_shared<Material>(*materials_[i]);
            copy->SetName(materials_[i]->name() + " (Instance)");
            materials_[i] = std::move(copy);
            instanced_[i] = true;
        }
        // Empty slots add nullptr, so an index in the result is the slot number.
        out.push_back(materials_[i].get());
    }
    return out;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Must follow SetSharedMaterial(), which makes sure slot 0 exists and clears this flag.
    instanced_[0] = true;
}

bool Renderer::hasInstancedMaterial(int slot) const {
    return slot >= 0 && slot < static_cast<int>(instanced_.size()) && instanced_[static_cast<std::size_t>(slot)];
}

Matrix4x4 Renderer::RenderMatrix() const {
    return transform()->localToWorldMatrix();
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = RenderMesh();
    if (!mesh) {
        return Bounds(transform()->position(), Vector3::zero());
    }
    const Matrix4x4 m = RenderMatrix();
    const Vector3 mn = mesh->bounds().min();
    const Vector3 mx = mesh->bounds().max();
    Bounds world(m.MultiplyPoint3x4(mn), Vector3::zero());
    // Bits 0, 1 and 2 of corner pick the maximum for x, y and z: corner 5 is max x, min y, max z.
    // Corner 0 seeded the box. All eight are needed because a rotation can make any of them the
    // extreme one.
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(
            m.MultiplyPoint3x4(Vector3(corner & 1 ? mx.x : mn.x, corner & 2 ? mx.y : mn.y, corner & 4 ? mx.z : mn.z)));
    }
    return world;
}

const std::vector<Renderer*>& Renderer::Active() {
    return ActiveList();
}

void Renderer::OnEnable() {
    Track();
}

void Renderer::OnDisable() {
    Untrack();
}

void Renderer::Track() {
    if (activeIndex_ >= 0) {
        return;
    }
    auto& list = ActiveList();
    activeIndex_ = static_cast<int>(list.size());
    list.push_back(this);
}

void Renderer::Untrack() {
    if (activeIndex_ < 0) {
        return;
    }
    auto& list = ActiveList();
    // Order is kept: draw order among equal sort keys follows enable order.
    list.erase(list.begin() + activeIndex_);
    // Later entries moved down one, so their indices are rewritten. Removing B from A, B, C leaves
    // C at 1.
    for (std::size_t i = static_cast<std::size_t>(activeIndex_); i < list.size(); ++i) {
        list[i]->activeIndex_ = static_cast<int>(i);
    }
    activeIndex_ = -1;
}

Mesh* MeshFilter::sharedMesh() const {
    return sharedMeshPtr().get();
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMeshPtr() const {
    // A name not yet in the library leaves mesh_ null, so the lookup runs again on the next call.
    if (!mesh_ && !meshName_.empty()) {
        mesh_ = MeshLibrary::Find(meshName_);
    }
    return mesh_;
}

void MeshFilter::SetMeshName(std::string name) {
    meshName_ = std::move(name);
    mesh_ = MeshLibrary::Find(meshName_);
    instanced_ = false;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Clearing the name stops a null mesh from being replaced by a lookup in sharedMeshPtr().
    meshName_.clear();
    instanced_ = false;
}

Mesh* MeshFilter::mesh() {
    // Called for its effect: it resolves a pending name so there is a mesh to copy.
    sharedMeshPtr();
    if (mesh_ && !instanced_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " Instance");
        mesh_ = std::move(copy);
        instanced_ = true;
    }
    return mesh_.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    instanced_ = true;
}

const Mesh* MeshRenderer::RenderMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace engine
