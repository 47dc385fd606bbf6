#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A shader handle: the name materials refer to and the render queue they draw in by default. The
// backends map a shader name to their own program; the handle itself holds no GPU state.
class Shader {
public:
    // Queues draw in increasing order; transparent queues (above 2500) are drawn back to front.
    static constexpr int kQueueBackground = 1000;
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueAlphaTest = 2450;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueOverlay = 4000;

    // The shader of this name, or nullptr when no such shader exists. Handles live for the process.
    static const Shader* Find(std::string_view name);
    // Adds a shader the backends draw as `drawsAs` (one of the built-in names); returns the existing one
    // when the name is taken.
    static const Shader* Register(std::string_view name, int renderQueue, std::string_view drawsAs);
    // Every shader known, built-in ones first.
    static std::vector<const Shader*> All();

    // The id of a property name, the same for the whole run; ids start at 1.
    static int PropertyToID(std::string_view name);
    // The name of an id handed out by PropertyToID; empty for an unknown id.
    static const std::string& PropertyName(int id);

    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    // The built-in program a backend uses for this shader ("Racer/Lit", "Racer/Unlit"...).
    const std::string& program() const { return program_; }
    bool isTransparent() const { return renderQueue_ > 2500; }
    // The light-mode tags of the shader's passes that filtered draws select by: the world shaders'
    // forward pass ("UniversalForward", "SRPDefaultUnlit" for the unlit one); none for the others.
    bool HasPassTag(std::string_view tag) const;

    Shader(std::string name, int renderQueue, std::string program)
        : name_(std::move(name)), renderQueue_(renderQueue), program_(std::move(program)) {}

private:
    std::string name_;
    int renderQueue_;
    std::string program_;
};

// Built-in shader names.
namespace shaders {
inline constexpr const char* kLit = "Racer/Lit";                  // flat-shaded, vertex colour × _Color
inline constexpr const char* kUnlit = "Racer/Unlit";              // _Color × vertex colour × _MainTex
inline constexpr const char* kTransparent = "Racer/Transparent";  // lit, alpha-blended
inline constexpr const char* kWater = "Racer/Water";              // lit, alpha-blended, waves
inline constexpr const char* kParticle = "Racer/Particle";        // soft billboards, alpha-blended
inline constexpr const char* kTrail = "Racer/Trail";              // ribbons, alpha-blended
inline constexpr const char* kSky = "Racer/Sky";                  // vertical gradient with clouds
inline constexpr const char* kUI = "Racer/UI";                    // 2D batches
inline constexpr const char* kUIGray = "Racer/UIGray";            // 2D batches in grey
inline constexpr const char* kBlit = "Hidden/Blit";               // full-target copy
// The surface effects' programs.
inline constexpr const char* kDrawDepth = "Racer/DrawDepth";                // distance along the view as colour
inline constexpr const char* kCombineDepth = "Racer/CombineDepth";          // keeps the nearer of two depths
inline constexpr const char* kDepthOffset = "Racer/DepthOffset";            // depth sunk below the base
inline constexpr const char* kDeformableGround = "Racer/DeformableGround";  // lit ground sinking where deformed
inline constexpr const char* kCrushable = "Racer/Crushable";                // lit, flattened where crushed
}  // namespace shaders

}  // namespace engine
