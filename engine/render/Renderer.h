#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Mesh;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Something drawn with materials. The render layer draws every enabled renderer on an active object:
// the mesh of RenderMesh() placed by RenderMatrix(), with material slot 0 (one submesh per mesh).
//
// Materials: sharedMaterial is what the renderer was given and may share with others; material()
// makes, on first use, a copy owned by this renderer (an instance) and puts it in the slot, so
// changes stay on this renderer. Assigning a shared material drops the instance.
class Renderer : public Component {
public:
    ~Renderer() override;

    Material* sharedMaterial() const;
    const std::shared_ptr<Material>& sharedMaterialPtr() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of slot 0, made on first call; nullptr without a material.
    Material* material();
    // Every slot as this renderer's own copy.
    std::vector<Material*> materials();
    // Takes `material` as this renderer's own (no copy is made on the next material() call).
    void SetMaterial(std::shared_ptr<Material> material);
    bool hasInstancedMaterial(int slot = 0) const;

    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }
    // Order among transparent renderers of the same queue; higher draws later.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Bits filtered draws select renderers by (all set by default).
    unsigned renderingLayerMask() const { return renderingLayerMask_; }
    void SetRenderingLayerMask(unsigned mask) { renderingLayerMask_ = mask; }

    // Drawn this frame by at least one camera; set by the render layer.
    bool isVisible() const { return visible_; }
    void SetVisibleThisFrame(bool visible) { visible_ = visible; }

    // What is drawn; nullptr draws nothing. Subclasses that build world-space geometry (ribbons)
    // return an identity matrix.
    virtual const Mesh* RenderMesh() const = 0;
    virtual Matrix4x4 RenderMatrix() const;
    // The world-space box of the drawn mesh; an empty box at the object without a mesh.
    Bounds bounds() const;

    // Enabled renderers on active objects, in enable order.
    static const std::vector<Renderer*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Track();
    void Untrack();

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    int sortingOrder_ = 0;
    unsigned renderingLayerMask_ = ~0u;
    bool visible_ = false;
    int activeIndex_ = -1;
};

// Holds the mesh a MeshRenderer on the same object draws. `mesh()` makes, on first call, a copy owned
// by this filter, as for materials.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const;
    const std::shared_ptr<Mesh>& sharedMeshPtr() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // Templates name a mesh of the MeshLibrary; it is looked up on first use, so the library may be
    // filled after the template was read.
    const std::string& meshName() const { return meshName_; }
    void SetMeshName(std::string name);

private:
    mutable std::shared_ptr<Mesh> mesh_;
    std::string meshName_;
    bool instanced_ = false;
};

// Draws its object's MeshFilter mesh with the object's transform.
class MeshRenderer : public Renderer {
public:
    const Mesh* RenderMesh() const override;
};

}  // namespace engine
