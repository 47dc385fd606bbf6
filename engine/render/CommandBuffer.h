#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Material;
class Mesh;
class Renderer;
class RenderTexture;

// Where a command draws: the current camera's colour target, a render texture, or a temporary
// texture named by a property id (GetTemporaryRT).
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Texture, Temporary };
    Kind kind = Kind::CameraTarget;
    int id = 0;  // texture instance id, or the temporary's property id

    static RenderTargetIdentifier CameraTarget() { return {}; }
    static RenderTargetIdentifier Temporary(int nameId) { return {Kind::Temporary, nameId}; }
    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(Kind k, int i) : kind(k), id(i) {}
    // A null texture means the camera target.
    RenderTargetIdentifier(const RenderTexture* texture);  // NOLINT: converts like the engine's
    bool operator==(const RenderTargetIdentifier&) const = default;
};

// A recorded list of rendering commands, run by Graphics::ExecuteCommandBuffer or a render pass.
// Renderers, meshes and materials are referenced, not copied: run the buffer while they live.
class CommandBuffer {
public:
    struct SetRenderTargetOp {
        RenderTargetIdentifier target;
    };
    struct ClearRenderTargetOp {
        bool clearDepth;
        bool clearColor;
        Color color;
    };
    struct DrawRendererOp {
        Renderer* renderer;
        Material* material;  // nullptr: the renderer's own
    };
    struct DrawMeshOp {
        const Mesh* mesh;
        Matrix4x4 matrix;
        Material* material;
    };
    struct BlitOp {
        RenderTargetIdentifier source;
        RenderTargetIdentifier destination;
        Material* material;  // nullptr: plain copy
    };
    struct GetTemporaryRTOp {
        int nameId;
        int width;
        int height;
        int depthBits;
    };
    struct ReleaseTemporaryRTOp {
        int nameId;
    };
    struct SetViewProjectionOp {
        Matrix4x4 view;
        Matrix4x4 projection;
    };
    struct SetInvertCullingOp {
        bool invert;
    };
    using Command = std::variant<SetRenderTargetOp, ClearRenderTargetOp, DrawRendererOp, DrawMeshOp, BlitOp,
                                 GetTemporaryRTOp, ReleaseTemporaryRTOp, SetViewProjectionOp, SetInvertCullingOp>;

    CommandBuffer() = default;
    explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetRenderTarget(const RenderTargetIdentifier& target) { commands_.push_back(SetRenderTargetOp{target}); }
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color) {
        commands_.push_back(ClearRenderTargetOp{clearDepth, clearColor, color});
    }
    void DrawRenderer(Renderer* renderer, Material* material = nullptr) {
        commands_.push_back(DrawRendererOp{renderer, material});
    }
    void DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, Material* material) {
        commands_.push_back(DrawMeshOp{mesh, matrix, material});
    }
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              Material* material = nullptr) {
        commands_.push_back(BlitOp{source, destination, material});
    }
    // Sizes below one pixel are raised to one.
    void GetTemporaryRT(int nameId, int width, int height, int depthBits = 0) {
        commands_.push_back(GetTemporaryRTOp{nameId, width, height, depthBits});
    }
    void ReleaseTemporaryRT(int nameId) { commands_.push_back(ReleaseTemporaryRTOp{nameId}); }
    // The view and projection the next draws use, outside any camera (world to camera, GL convention).
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
        commands_.push_back(SetViewProjectionOp{view, projection});
    }
    // Swaps which faces are culled (for views seen in a mirror or from below).
    void SetInvertCulling(bool invert) { commands_.push_back(SetInvertCullingOp{invert}); }

    // Drops the recorded commands.
    void Clear() { commands_.clear(); }
    const std::vector<Command>& commands() const { return commands_; }
    int sizeInCommands() const { return static_cast<int>(commands_.size()); }

private:
    std::string name_;
    std::vector<Command> commands_;
};

// Command buffers to reuse: Get one, record and run it, Release it. Released buffers are cleared.
class CommandBufferPool {
public:
    static CommandBuffer* Get(std::string name = {});
    static void Release(CommandBuffer* buffer);
    // Buffers handed out and not released.
    static int activeCount();
};

}  // namespace engine
