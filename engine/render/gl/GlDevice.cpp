/*
 * Draws meshes, shadow maps, sky, quads and 2D batches through OpenGL, with GPU copies of meshes,
 * textures and render targets made on first use. A frame runs from BeginFrame through SetTarget,
 * SetView and the draws to EndFrame; the shadow map comes before SetTarget, since it leaves its
 * own framebuffer bound. Clear only records a request, which IssueClear sends when something draws
 * or the target changes, so a needless one can be dropped. Members mirror the current program,
 * framebuffer and viewport, and code that changes these directly must update or invalidate the
 * mirror. The GL context must be current throughout.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {
namespace {

// GPU copies nobody used for this many frames are freed.
constexpr std::uint64_t kUnusedFrames = 240;

// One interleaved vertex of a mesh buffer, 36 bytes: position at byte 0, normal at 12, colour at
// 24 and uv at 28. MeshOf describes the layout to GL with offsetof, so a new field also needs an
// attribute there.
struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

// Clamps before rounding, so -0.2 gives 0 and 1.7 gives 255 instead of wrapping round; 0.5 gives
// 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int PropertyId(const char* name) {
    return Shader::PropertyToID(name);
}

}  // namespace

// A shader program with its cached uniform locations. UseProgram links it from the sources below
// when its id is still 0. World variants are different: WorldProgramFor links them at once and
// leaves the source pointers null, so they reach UseProgram with an id already set.
struct GlDevice::Program {
    GLuint id = 0;  // 0 until first used
    // The sources it is built from on first use: the first frames (a cover, the home screen) need few.
    const char* vertex = nullptr;
    // The sources are kept as bare pointers, so the text must still exist when the program is
    // first used, which may be many frames later.
    const char* fragment = nullptr;
    const char* fragmentCommon = "";
    std::string defines;
    std::vector<std::string> samplers;  // the material textures it samples, on units from 2
    std::unordered_map<std::string, GLint> locations;
    // SetView puts this back to 0, meaning stale, and SetWorldUniforms compares it with a serial
    // that is at least 65 in a running frame.
    std::uint64_t viewSerial = 0;  // the view last uploaded

    // The program must be linked before this is called. A name the program lacks gives -1, which
    // is cached like any other location; GL ignores uploads to -1, so callers may pass uniforms
    // that the compiler has removed.
    GLint Location(const Functions& f, const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) {
            it = locations.emplace(name, f.GetUniformLocation(id, name)).first;
        }
        return it->second;
    }
};

// The version starts at the largest value, so it differs from the mesh's own on the first look and
// MeshOf uploads. Sweep frees the copy by lastUsed, and MeshOf builds it again if the mesh comes
// back.
struct GlDevice::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = ~0ull;
    std::uint64_t lastUsed = 0;
};

struct GlDevice::GpuTexture {
    GLuint id = 0;
    std::uint64_t version = ~0ull;
    std::uint64_t lastUsed = 0;
};

// An fbo of 0 means that nothing is allocated yet, and depth stays 0 for a texture without depth
// bits. There is no lastUsed here: drawn pixels could not be uploaded again after a sweep, so the
// target lives until its RenderTexture is destroyed.
struct GlDevice::GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
    std::uint64_t texelVersion = ~0ull;  // the random-write texels uploaded last
};

namespace {

// The sky's clouds: three octaves of value noise on a lattice of `cells` per side that repeats, so
// the texture tiles; each texel holds the sum (0 to 0.875), as the sky shader thresholds it.
constexpr int kCloudTexels = 256;
// With 256 texels, a cell of the first octave is 32 texels wide and one of the third octave, which
// has 32 cells per side, is 8 wide.
constexpr int kCloudCells = 8;

// Hashes a lattice point to a fixed value from 0 to 1, so the clouds are the same on each run.
// Coordinates wrap by the period first, negative ones included: with period 8, x = -1 becomes 7
// and x = 8 becomes 0. The unsigned products wrap by design of the type, and the low 16 bits of
// the result are scaled by 65535.
float LatticeValue(int x, int y, int period) {
    std::uint32_t h = static_cast<std::uint32_t>(((x % period) + period) % period) * 374761393u +
                      static_cast<std::uint32_t>(((y % period) + period) % period) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, int period) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float ux = fx * fx * (3.0f - 2.0f * fx), uy = fy * fy * (3.0f - 2.0f * fy);
    const float a = LatticeValue(ix, iy, period), b = LatticeValue(ix + 1, iy, period);
    const float c = LatticeValue(ix, iy + 1, period), d = LatticeValue(ix + 1, iy + 1, period);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// Sums three octaves with amplitudes 0.5, 0.25 and 0.125. Each octave doubles the coordinates and
// the period together, so it still repeats exactly at the texture's edge. The largest possible
// sum, 0.875, is stored as 223.
std::vector<std::uint8_t> CloudNoise(int texels, int cells) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(texels) * texels);
    for (int y = 0; y < texels; ++y) {
        for (int x = 0; x < texels; ++x) {
            float value = 0.0f, amplitude = 0.5f;
            float px = static_cast<float>(x) * cells / texels, py = static_cast<float>(y) * cells / texels;
            for (int octave = 0, period = cells; octave < 3; ++octave, period *= 2) {
                value += amplitude * ValueNoise(px, py, period);
                px *= 2.0f;
                py *= 2.0f;
                amplitude *= 0.5f;
            }
            out[static_cast<std::size_t>(y) * texels + x] = Byte(value);
        }
    }
    return out;
}

// The version directive has to be the first thing in a shader, so this goes ahead of the defines
// and the shared code. ES fragment shaders have no default precision for floats or shadow samplers
// and would not compile without these lines.
std::string Prelude(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Compiles the prelude, then `common`, then the source as one text, so defines in `common` are
// seen by the whole source. On failure the shader object is deleted before the throw, and the
// message carries the start of the driver's log, up to 2047 characters.
GLuint Compile(const Functions& f, GLenum type, const char* source, bool es, const std::string& common = "") {
    const std::string text = Prelude(es) + common + source;
    const char* sources[] = {text.c_str()};
    GLuint shader = f.CreateShader(type);
    f.ShaderSource(shader, 1, sources, nullptr);
    f.CompileShader(shader);
    GLint ok = 0;
    f.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        f.DeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

// An OpenGL ES context (a phone, WebGL 2) names itself so in its version string.
bool IsEs(const Functions& f) {
    const char* version = reinterpret_cast<const char*>(f.GetString(GL_VERSION));
    // A missing version string counts as desktop GL.
    return version && std::string_view(version).starts_with("OpenGL ES");
}

// Both stages get the same defines, so the outputs of the vertex stage and the inputs of the
// fragment stage are switched together. The shared fragment code follows the defines and may test
// them.
GLuint Link(const Functions& f, const char* vertex, const char* fragment, const char* fragmentCommon,
            const std::string& defines = "") {
    const bool es = IsEs(f);
    GLuint vs = Compile(f, GL_VERTEX_SHADER, vertex, es, defines);
    GLuint fs = Compile(f, GL_FRAGMENT_SHADER, fragment, es, defines + fragmentCommon);
    GLuint program = f.CreateProgram();
    f.AttachShader(program, vs);
    f.AttachShader(program, fs);
    f.LinkProgram(program);
    // A shader still attached is only marked here; GL frees it together with the program, so this
    // is right whether linking succeeded or not.
    f.DeleteShader(vs);
    f.DeleteShader(fs);
    GLint ok = 0;
    f.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetProgramInfoLog(program, sizeof log, nullptr, log);
        f.DeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return program;
}

// A filtered, repeating texture of tightly packed rows, bound and filled.
void UploadRepeating(const Functions& f, GLuint id, GLint internalFormat, int w, int h, GLenum format,
                     const std::uint8_t* pixels) {
    // Binds to the unit active at the time and leaves the texture bound there.
    f.BindTexture(GL_TEXTURE_2D, id);
    // GL otherwise expects each row to start on a multiple of four bytes, which one-byte texels do
    // not give for every width.
    f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter reads mipmaps. None are made here, so without this the texture
    // would be incomplete and sample as black.
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

GlDevice::GlDevice(const Loader& loader) {
// Fills one member of f_ by asking the loader for "gl" plus the member's name. RACER_GL_FUNCTIONS
// applies it to the whole function list, so a context that lacks one entry point fails here at
// start-up and not in the middle of a frame.
#define RACER_GL_LOAD(type, name)                                      \
    f_.name = reinterpret_cast<type>(loader("gl" #name));              \
    if (!f_.name) {                                                    \
        throw std::runtime_error("the OpenGL context lacks gl" #name); \
    }
    RACER_GL_FUNCTIONS(RACER_GL_LOAD)
#undef RACER_GL_LOAD

    const char* renderer = reinterpret_cast<const char*>(f_.GetString(GL_RENDERER));
    capabilities_.deviceName = renderer ? renderer : "OpenGL";
    capabilities_.supportsInstancing = true;
    // Compute kernels run on the CPU (GL 3.3 / ES 3.0 / WebGL 2 have no compute); what they write to
    // random-write textures is uploaded before it is sampled.
    capabilities_.supportsComputeShaders = true;
    capabilities_.maxComputeWorkGroupSize = kCpuComputeWorkGroupSize;
    capabilities_.supportsRandomWriteRGBA8 = true;
    GLint maxTexture = 0;
    f_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    capabilities_.maxTextureSize = maxTexture;

    // Records the sources without touching GL; UseProgram compiles them later. A faulty shader
    // therefore throws at its first use, not in this constructor.
    auto make = [](const char* vs, const char* fs, const char* common = "", std::string defines = "") {
        auto program = std::make_unique<Program>();
        program->vertex = vs;
        program->fragment = fs;
        program->fragmentCommon = common;
        program->defines = std::move(defines);
        return program;
    };
    shadow_ = make(glsl::kShadowVertex, glsl::kShadowFragment);
    sky_ = make(glsl::kSkyVertex, glsl::kSkyFragment);
    blit_ = make(glsl::kFullScreenVertex, glsl::kBlitFragment);
    blitTint_ = make(glsl::kFullScreenVertex, glsl::kBlitFragment, "", "#define TINT\n");
    billboard_ = make(glsl::kBillboardVertex, glsl::kBillboardFragment, glsl::kFogFunctions);
    // Makes the eight combinations of three switches, indexed by their bits: 1 textured, 2 grey, 4
    // tinted. Index 5 is textured and tinted. UiProgram computes the same index, so the two must
    // change together.
    for (int bits = 0; bits < 8; ++bits) {
        ui_[bits] = make(glsl::k2DVertex, glsl::k2DFragment, "",
                         std::string((bits & 1) ? "#define TEXTURED\n" : "") + ((bits & 2) ? "#define GRAY\n" : "") +
                             ((bits & 4) ? "#define TINT\n" : ""));
    }
    drawDepth_ = make(glsl::kDrawDepthVertex, glsl::kDrawDepthFragment);
    combineDepth_ = make(glsl::kFullScreenVertex, glsl::kCombineDepthFragment);
    // Unlike the world variants, which name their samplers when they are linked, the depth
    // programs list them here; SetMaterialProperties binds them in this order.
    combineDepth_->samplers = {"_PrevTex"};
    depthOffset_ = make(glsl::kFullScreenVertex, glsl::kDepthOffsetFragment);
    depthOffset_->samplers = {"_BaseDepthTex", "_DepthTex"};

    // A core profile refuses to draw without a vertex array bound, so the draws that make their
    // vertices in the shader bind this one, which has no attributes.
    f_.GenVertexArrays(1, &emptyVao_);
    f_.GenBuffers(1, &instanceBuffer_);
    f_.GenVertexArrays(1, &dynamicVao_);
    f_.GenBuffers(1, &dynamicBuffer_);
    f_.GenBuffers(1, &quadIndexBuffer_);

    // Stands in where a draw has no texture: white leaves a colour unchanged when multiplied.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    f_.GenTextures(1, &whiteTexture_);
    f_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    f_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Bound for effect samplers the material leaves unset, which then read zero in all four
    // channels.
    const std::uint8_t black[4] = {0, 0, 0, 0};
    f_.GenTextures(1, &blackTexture_);
    f_.BindTexture(GL_TEXTURE_2D, blackTexture_);
    f_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const std::vector<std::uint8_t> clouds = CloudNoise(kCloudTexels, kCloudCells);
    f_.GenTextures(1, &cloudTexture_);
    UploadRepeating(f_, cloudTexture_, GL_R8, kCloudTexels, kCloudTexels, GL_RED, clouds.data());

    f_.FrontFace(GL_CW);  // meshes wind clockwise seen from the front
    f_.CullFace(GL_BACK);
}

// GL ignores deletion of the name 0, so targets without a depth buffer and programs that were
// never linked need no check of their own.
GlDevice::~GlDevice() {
    for (auto& [id, mesh] : meshes_) {
        f_.DeleteVertexArrays(1, &mesh->vao);
        f_.DeleteBuffers(1, &mesh->vbo);
        f_.DeleteBuffers(1, &mesh->ibo);
    }
    for (auto& [texture, gpu] : textures_) {
        f_.DeleteTextures(1, &gpu->id);
    }
    for (auto& [id, target] : targets_) {
        f_.DeleteFramebuffers(1, &target->fbo);
        f_.DeleteTextures(1, &target->color);
        f_.DeleteRenderbuffers(1, &target->depth);
    }
    for (Program* p : {shadow_.get(), sky_.get(), blit_.get(), blitTint_.get(), billboard_.get(), drawDepth_.get(),
                       combineDepth_.get(), depthOffset_.get()}) {
        if (p) f_.DeleteProgram(p->id);
    }
    for (const auto& p : ui_) {
        f_.DeleteProgram(p->id);
    }
    for (auto& [key, variant] : variants_) {
        f_.DeleteProgram(variant->id);
    }
    f_.DeleteTextures(1, &blackTexture_);
    f_.DeleteTextures(1, &cloudTexture_);
    f_.DeleteVertexArrays(1, &emptyVao_);
    f_.DeleteVertexArrays(1, &dynamicVao_);
    f_.DeleteBuffers(1, &instanceBuffer_);
    f_.DeleteBuffers(1, &dynamicBuffer_);
    f_.DeleteBuffers(1, &quadIndexBuffer_);
    f_.DeleteTextures(1, &whiteTexture_);
    if (shadowFbo_) {
        f_.DeleteFramebuffers(1, &shadowFbo_);
        f_.DeleteTextures(1, &shadowTexture_);
    }
    if (screenFbo_) {
        f_.DeleteFramebuffers(1, &screenFbo_);
        f_.DeleteTextures(1, &screenColor_);
        f_.DeleteRenderbuffers(1, &screenDepth_);
    }
}

void GlDevice::UseProgram(Program& program) {
    // Linking waits until here, so the first draw with a program pays for compiling it.
    if (program.id == 0) {
        program.id = Link(f_, program.vertex, program.fragment, program.fragmentCommon, program.defines);
    }
    // The mirror saves a GL call when draws in a row share a program. Uniform uploads go to the
    // program in use, so callers come here before setting any.
    if (current_ != &program) {
        f_.UseProgram(program.id);
        current_ = &program;
    }
}

// Counts the frame and fixes the time once, so that all draws of the frame animate from the same
// moment. The sizes are raised to one because later code divides by them.
void GlDevice::BeginFrame(int screenWidth, int screenHeight) {
    ++frame_;
    time_ = Time::time();
    screenWidth_ = std::max(1, screenWidth);
    screenHeight_ = std::max(1, screenHeight);
    // Another user of the context may have bound a program between frames, so the next UseProgram
    // binds afresh.
    current_ = nullptr;
    // Sweeping on each 60th frame means that a copy goes after 241 to 300 frames without use.
    if (frame_ % 60 == 0) {
        Sweep();
    }
}

// Frees meshes and textures by disuse, and targets by looking up their RenderTexture. Each loop
// steps on with the iterator erase returns, since the erased one is no longer valid.
void GlDevice::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second->lastUsed > kUnusedFrames) {
            f_.DeleteVertexArrays(1, &it->second->vao);
            f_.DeleteBuffers(1, &it->second->vbo);
            f_.DeleteBuffers(1, &it->second->ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second->lastUsed > kUnusedFrames) {
            f_.DeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        // The map holds instance ids and not pointers, so asking about a texture that is already
        // destroyed is harmless.
        if (!RenderTexture::Find(it->first)) {
            f_.DeleteFramebuffers(1, &it->second->fbo);
            f_.DeleteTextures(1, &it->second->color);
            f_.DeleteRenderbuffers(1, &it->second->depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the off-screen buffer that screen cameras use when the render scale gives a size other
// than the window's. EndFrame copies it to the window. A new size replaces the storage, so the old
// contents are lost; the same size returns at once.
void GlDevice::EnsureScreenBuffer(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (screenFbo_ && width == fboWidth_ && height == fboHeight_) {
        return;
    }
    if (!screenFbo_) {
        f_.GenFramebuffers(1, &screenFbo_);
        f_.GenTextures(1, &screenColor_);
        f_.GenRenderbuffers(1, &screenDepth_);
    }
    // A waiting clear belongs to the target bound now, so it has to go out before the framebuffer
    // binding below changes.
    IssueClear();
    fboWidth_ = width;
    fboHeight_ = height;
    f_.BindTexture(GL_TEXTURE_2D, screenColor_);
    f_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The copy to the window stretches this texture, so it is filtered, and clamping keeps the
    // opposite edge from bleeding in.
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f_.BindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    f_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    f_.BindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    f_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor_, 0);
    f_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    // The framebuffer was bound behind BindTarget's back. This value matches no real framebuffer,
    // so the next BindTarget binds again.
    boundFbo_ = ~0u;
}

// Returns the GPU side of a render texture, allocating it on first use or when its size or depth
// bits have changed. Sampling and drawing both come through here, so texels written on the CPU are
// uploaded before either. Each target has its own heap object, so the reference survives later
// insertions into the map.
GlDevice::GpuTarget& GlDevice::TargetOf(const RenderTexture& texture) {
    auto& slot = targets_[texture.GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<GpuTarget>();
    }
    GpuTarget& t = *slot;
    if (t.fbo && t.width == texture.width() && t.height == texture.height() && t.depthBits == texture.depth()) {
        UploadTexels(t, texture);
        return t;
    }
    // The allocation binds another framebuffer, so a recorded clear must reach the present one
    // first.
    IssueClear();
    if (!t.fbo) {
        f_.GenFramebuffers(1, &t.fbo);
        f_.GenTextures(1, &t.color);
    }
    t.width = texture.width();
    t.height = texture.height();
    t.depthBits = texture.depth();
    f_.BindTexture(GL_TEXTURE_2D, t.color);
    f_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    f_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (t.depthBits > 0) {
        // The renderbuffer name is kept across size changes and only its storage is replaced.
        if (!t.depth) f_.GenRenderbuffers(1, &t.depth);
        f_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        f_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        f_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    boundFbo_ = ~0u;
    // The new storage has undefined contents, so any texels must go up again even if their version
    // has not moved.
    t.texelVersion = ~0ull;
    UploadTexels(t, texture);
    return t;
}

// Copies the CPU texels of a random-write texture to the GPU if they changed since the last
// upload. Nothing happens for other textures, for an unchanged version, or while the texel array
// is too short, as it is before its first use. Rows already run from the bottom as GL wants, so
// they are not flipped as in TextureOf.
void GlDevice::UploadTexels(GpuTarget& target, const RenderTexture& texture) {
    const auto& texels = texture.randomWriteTexels();
    if (!texture.enableRandomWrite() || target.texelVersion == texture.texelVersion() ||
        texels.size() < static_cast<std::size_t>(target.width) * target.height * 4) {
        return;
    }
    f_.BindTexture(GL_TEXTURE_2D, target.color);
    f_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    target.texelVersion = texture.texelVersion();
}

// Makes a framebuffer current with a viewport in its own pixels, counted from the bottom left.
// Positions are rounded and sizes kept at one pixel or more. width and height are those of the
// whole buffer, which Draw2D uses to leave the camera's viewport.
void GlDevice::BindTarget(unsigned framebuffer, int width, int height, const Rect& viewport) {
    const int x = static_cast<int>(std::lround(viewport.x));
    const int y = static_cast<int>(std::lround(viewport.y));
    const int w = std::max(1, static_cast<int>(std::lround(viewport.width)));
    const int h = std::max(1, static_cast<int>(std::lround(viewport.height)));
    // Recorded clears apply to the old framebuffer and rectangle, so they go out while the members
    // still describe those. With nothing changed the clear keeps waiting.
    if (boundFbo_ != framebuffer || boundRect_[0] != x || boundRect_[1] != y || boundRect_[2] != w ||
        boundRect_[3] != h) {
        IssueClear();
    }
    if (boundFbo_ != framebuffer) {
        f_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        boundFbo_ = framebuffer;
    }
    boundWidth_ = width;
    boundHeight_ = height;
    boundRect_[0] = x;
    boundRect_[1] = y;
    boundRect_[2] = w;
    boundRect_[3] = h;
    // Set on each call, even for an unchanged rectangle, because Draw2D moves the viewport without
    // recording it.
    f_.Viewport(x, y, w, h);
    f_.Scissor(x, y, w, h);
}

// Chooses where the following draws go. For a render texture the viewport is already in its
// pixels. For the screen it is in window pixels and is scaled to the buffer: at scale 0.75 a 1080
// by 1920 window draws into 810 by 1440, and a viewport 540 wide becomes 405.
void GlDevice::SetTarget(RenderTexture* target, const Rect& pixelViewport, float renderScale) {
    if (target) {
        GpuTarget& t = TargetOf(*target);
        BindTarget(t.fbo, t.width, t.height, pixelViewport);
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(screenWidth_ * renderScale)));
    const int height = std::max(1, static_cast<int>(std::lround(screenHeight_ * renderScale)));
    // Taken from the rounded size and not from renderScale, so that a full viewport still covers
    // the buffer exactly: 1081 pixels at 0.5 round to 541, and 1081 times sx is 541 again.
    const float sx = static_cast<float>(width) / static_cast<float>(screenWidth_);
    const float sy = static_cast<float>(height) / static_cast<float>(screenHeight_);
    screenViewport_ =
        Rect(pixelViewport.x * sx, pixelViewport.y * sy, pixelViewport.width * sx, pixelViewport.height * sy);
    UseScreenBuffer(width, height, screenViewport_);
    BindTarget(screenFramebuffer_, width, height, screenViewport_);
}

// Picks the window or the off-screen buffer for the screen cameras and records its size for Blit,
// EndFrame and ReadScreenPixels. The caller binds the result.
void GlDevice::UseScreenBuffer(int width, int height, const Rect& viewport) {
    // At the window's own size the screen cameras draw straight into it: an off-screen buffer would
    // cost a full-screen copy every frame.
    if (width == screenWidth_ && height == screenHeight_) {
        screenFramebuffer_ = 0;
    } else {
        EnsureScreenBuffer(width, height);
        screenFramebuffer_ = screenFbo_;
    }
    bufferWidth_ = width;
    bufferHeight_ = height;
    // The half pixel of slack keeps rounding in the viewport from making a full one look partial.
    const bool partial = viewport.x > 0.5f || viewport.y > 0.5f || viewport.width < static_cast<float>(width) - 0.5f ||
                         viewport.height < static_cast<float>(height) - 0.5f;
    if (!screenDrawn_ && screenFramebuffer_ == 0 && partial) {
        // The window's pixels are undefined after a present: whatever no camera covers (the bars
        // beside a 9:16 column) is black, as the off-screen buffer was.
        screenDrawn_ = true;
        // The clear is only recorded, for the full window. The caller's BindTarget then sees a
        // different rectangle and issues it before the camera's own smaller viewport takes over.
        BindTarget(0, width, height, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
        Clear(true, true, Color::black());
    }
    screenDrawn_ = true;
}

// Records the clear without calling GL. Several requests merge: the last colour wins, and a depth
// request stays set until it is issued or dropped. Code that draws must call IssueClear first, or
// the clear would land on top of the drawing.
void GlDevice::Clear(bool clearDepth, bool clearColor, const Color& color) {
    if (clearColor) {
        pending_.color = true;
        pending_.value = color;
    }
    pending_.depth = pending_.depth || clearDepth;
}

// Sends the recorded clears to the bound target. The arguments choose which kinds may go; a kind
// held back stays recorded for a later call.
void GlDevice::IssueClear(bool color, bool depth) {
    GLbitfield mask = 0;
    if (color && pending_.color) {
        const Color& c = pending_.value;
        f_.ClearColor(c.r, c.g, c.b, c.a);
        // A clear obeys the write masks. Transparent draws leave depth writes off, so without
        // opening the masks a depth clear would do nothing.
        f_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
        pending_.color = false;
    }
    if (depth && pending_.depth) {
        f_.DepthMask(GL_TRUE);
        f_.ClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
        pending_.depth = false;
    }
    if (mask) {
        // Within the bound viewport: the clear was asked for it.
        f_.Scissor(boundRect_[0], boundRect_[1], boundRect_[2], boundRect_[3]);
        // A GL clear ignores the viewport, so the scissor test limits it. The test is switched off
        // again because draws rely on it being off outside clipped 2D batches.
        f_.Enable(GL_SCISSOR_TEST);
        f_.Clear(mask);
        f_.Disable(GL_SCISSOR_TEST);
    }
}

// The clear stays recorded, so a draw, a change of target or the end of the frame sends it. Depth
// is left out for a target without a depth buffer.
void GlDevice::ClearTexture(RenderTexture& texture, bool clearDepth, bool clearColor, const Color& color, float) {
    GpuTarget& t = TargetOf(texture);
    BindTarget(t.fbo, t.width, t.height, Rect(0, 0, static_cast<float>(t.width), static_cast<float>(t.height)));
    Clear(clearDepth && t.depthBits > 0, clearColor, color);
}

// Stores the camera and light for the draws that follow and marks the programs fed by
// SetWorldUniforms as stale, so that each uploads the new view when next used. The sky and shadow
// programs are not listed because they upload their values on each draw.
void GlDevice::SetView(const CameraView& view, const MainLightState& light) {
    view_ = view;
    light_ = light;
    billboard_->viewSerial = 0;
    drawDepth_->viewSerial = 0;
    for (auto& [key, variant] : variants_) {
        variant->viewSerial = 0;
    }
}

void GlDevice::SetInvertCulling(bool invert) {
    // A mirrored view turns clockwise triangles counter-clockwise; swapping the front face keeps
    // culling the backs.
    f_.FrontFace(invert ? GL_CCW : GL_CW);
}

// Finds or links the world shader variant for a draw. The low two bits of the key hold one vertex
// effect, and each higher bit adds one define: a textured, lit draw with fog and an HDR view,
// without shadows or vertex light, has key 16 + 64 + 128 = 208. Baking the choices into programs
// spares the shaders branches. Fog, HDR and light are read from the present state, so SetView has
// to come first.
GlDevice::Program& GlDevice::WorldProgramFor(const Material& material, bool textured, bool receiveShadows,
                                             bool faceNormals) {
    enum : std::uint32_t {
        kDeform = 1,
        kCrush = 2,
        kRipple = 3,
        kUnlit = 1 << 2,
        kWater = 1 << 3,
        kTextured = 1 << 4,
        kShadows = 1 << 5,
        kFog = 1 << 6,
        kToneMap = 1 << 7,
        kVertexLight = 1 << 8,
    };
    // The built-in program decides and not the shader's own name, so registered shaders share the
    // variants of the one they draw as.
    const std::string& program = material.shader()->program();
    std::uint32_t key = 0;
    if (program == shaders::kDeformableGround) {
        key = kDeform;
    } else if (program == shaders::kCrushable && material.IsKeywordEnabled("DEFORMABLEEFFECT")) {
        key = kCrush;
    } else if (program == shaders::kWater && material.IsKeywordEnabled("RIPPLEEFFECT")) {
        key = kRipple;
    }
    const bool unlit = program == shaders::kUnlit;
    key |= unlit ? kUnlit : 0u;
    key |= program == shaders::kWater ? kWater : 0u;
    key |= textured ? kTextured : 0u;
    // Shadows need a lit material, a receiving object, a light that casts and a map already
    // rendered; otherwise the variant has no shadow code.
    key |= !unlit && receiveShadows && light_.shadows && shadowTexture_ ? kShadows : 0u;
    key |= RenderSettings::fog() ? kFog : 0u;
    key |= view_.hdr ? kToneMap : 0u;
    // Vertex effects move vertices and water waves, so only the rest can be lit per vertex.
    key |= faceNormals && (key & (3u | kWater | kUnlit)) == 0 ? kVertexLight : 0u;
    // A new combination is linked on the spot, during the draw that first needs it.
    auto& slot = variants_[key];
    if (!slot) {
        static const char* const kEffects[] = {"", "#define DEFORM_GROUND\n", "#define DEFORMABLEEFFECT\n",
                                               "#define RIPPLEEFFECT\n"};
        static const char* const kSamplers[] = {"", "DeformTexture", "CrushedTexture", "RippleTexture"};
        // The effect number indexes both tables above, so their order must follow the enum: 2
        // selects the crush define and CrushedTexture.
        const std::uint32_t effect = key & 3u;
        std::string defines = kEffects[effect];
        const std::pair<std::uint32_t, const char*> flags[] = {
            {kUnlit, "#define UNLIT\n"},
            {kWater, "#define WATER\n"},
            {kTextured, "#define TEXTURED\n"},
            {kShadows, "#define SHADOWS\n"},
            {kFog, "#define FOG\n"},
            {kToneMap, "#define TONEMAP\n"},
            {kVertexLight, "#define VERTEX_LIGHT\n"},
        };
        for (const auto& [flag, define] : flags) {
            if (key & flag) defines += define;
        }
        slot = std::make_unique<Program>();
        slot->id = Link(f_, glsl::kWorldVertex, glsl::kWorldFragment, glsl::kFogFunctions, defines);
        if (effect != 0) {
            slot->samplers = {kSamplers[effect]};
        }
    }
    return *slot;
}

// An ordinary texture wins over a render texture under the same property. The lookup may upload
// pixels, or allocate the target. 0 means no texture, and Draw then picks the untextured variant.
GLuint GlDevice::MainTextureOf(const Material& material) {
    static const int mainTex = PropertyId("_MainTex");
    if (GpuTexture* texture = TextureOf(material.GetTexture(mainTex))) {
        return texture->id;
    }
    if (RenderTexture* target = material.GetRenderTexture(mainTex)) {
        return TargetOf(*target).color;
    }
    return 0;
}

GLuint GlDevice::SampledTexture(const Material& material, int propertyId) {
    if (GpuTexture* texture = TextureOf(material.GetTexture(propertyId))) {
        return texture->id;
    }
    if (RenderTexture* target = material.GetRenderTexture(propertyId)) {
        return TargetOf(*target).color;
    }
    return 0;
}

// Uploads a material's own values to uniforms that carry the property names, then binds the
// program's samplers from firstUnit on. Callers pass 2, because unit 0 holds the main texture and
// unit 1 the shadow map. Properties the program lacks are skipped. The program must already be in
// use.
void GlDevice::SetMaterialProperties(Program& p, const Material& material, int firstUnit) {
    for (int id : material.floatIds()) {
        const GLint at = p.Location(f_, Shader::PropertyName(id).c_str());
        if (at >= 0) f_.Uniform1f(at, material.GetFloat(id));
    }
    for (int id : material.vectorIds()) {
        const GLint at = p.Location(f_, Shader::PropertyName(id).c_str());
        const Vector4 v = material.GetVector(id);
        if (at >= 0) f_.Uniform4f(at, v.x, v.y, v.z, v.w);
    }
    for (int id : material.matrixIds()) {
        const GLint at = p.Location(f_, Shader::PropertyName(id).c_str());
        if (at >= 0) f_.UniformMatrix4fv(at, 1, GL_FALSE, material.GetMatrix(id).m);
    }
    int unit = firstUnit;
    for (const std::string& sampler : p.samplers) {
        const GLuint texture = SampledTexture(material, Shader::PropertyToID(sampler));
        f_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        f_.BindTexture(GL_TEXTURE_2D, texture ? texture : blackTexture_);
        f_.Uniform1i(p.Location(f_, sampler.c_str()), unit);
        ++unit;
    }
    // Other code binds to unit 0 without selecting it, so the active unit is put back.
    f_.ActiveTexture(GL_TEXTURE0);
}

// Uploads the camera, light, ambient, fog and shadow values that are the same for all draws of a
// view. Uniforms stay with their program, so a program needs them once per view; SetView's reset
// and the frame number in the serial tell when.
void GlDevice::SetWorldUniforms(Program& p) {
    if (p.viewSerial == frame_ * 64 + 1) {
        return;
    }
    // Applies the view first and then the projection to a column vector.
    const Matrix4x4 viewProj = view_.projection * view_.view;
    f_.UniformMatrix4fv(p.Location(f_, "u_viewProj"), 1, GL_FALSE, viewProj.m);
    f_.UniformMatrix4fv(p.Location(f_, "u_view"), 1, GL_FALSE, view_.view.m);
    f_.Uniform3f(p.Location(f_, "u_cameraPos"), view_.position.x, view_.position.y, view_.position.z);
    // The light's direction points away from the light, while shading needs the way towards it.
    const Vector3 toLight = -light_.direction;
    f_.Uniform3f(p.Location(f_, "u_lightDir"), toLight.x, toLight.y, toLight.z);
    // A disabled light turns black, which leaves the ambient colours.
    const Color sun = light_.enabled ? light_.color * light_.intensity : Color::black();
    f_.Uniform3f(p.Location(f_, "u_lightColor"), sun.r, sun.g, sun.b);
    const Color sky = RenderSettings::ambientSkyColor(), eq = RenderSettings::ambientEquatorColor(),
                ground = RenderSettings::ambientGroundColor(), fog = RenderSettings::fogColor();
    f_.Uniform3f(p.Location(f_, "u_ambientSky"), sky.r, sky.g, sky.b);
    f_.Uniform3f(p.Location(f_, "u_ambientEquator"), eq.r, eq.g, eq.b);
    f_.Uniform3f(p.Location(f_, "u_ambientGround"), ground.r, ground.g, ground.b);
    f_.Uniform4f(p.Location(f_, "u_fog"), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                 RenderSettings::fog() ? 1.0f : 0.0f, 0.0f);
    f_.Uniform3f(p.Location(f_, "u_fogColor"), fog.r, fog.g, fog.b);
    f_.UniformMatrix4fv(p.Location(f_, "u_shadowMatrix"), 1, GL_FALSE, light_.worldToShadow.m);
    // The four values are shadows on, soft edges on, strength and the width of one shadow texel in
    // uv, 1/2048 for a map of 2048. The lower bound of one avoids dividing by zero before a map
    // exists.
    f_.Uniform4f(p.Location(f_, "u_shadow"), light_.shadows && shadowTexture_ ? 1.0f : 0.0f,
                 light_.softShadows ? 1.0f : 0.0f, light_.shadowStrength,
                 1.0f / static_cast<float>(std::max(1, shadowSize_)));
    f_.Uniform1i(p.Location(f_, "u_shadowMap"), 1);
    f_.Uniform1i(p.Location(f_, "u_mainTex"), 0);
    f_.Uniform1f(p.Location(f_, "u_time"), time_);
    f_.Uniform1f(p.Location(f_, "u_exposure"), 1.0f);
    p.viewSerial = frame_ * 64 + 1;
}

// Returns the GPU copy of a mesh. The vertex layout is recorded once, when the copy is made; the
// vertex data goes up again whenever the mesh's version has moved. Each call also stamps the
// frame, which keeps the copy from being swept.
GlDevice::GpuMesh& GlDevice::MeshOf(const Mesh& mesh) {
    auto& slot = meshes_[mesh.uniqueId()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        f_.GenVertexArrays(1, &slot->vao);
        f_.GenBuffers(1, &slot->vbo);
        f_.GenBuffers(1, &slot->ibo);
        f_.BindVertexArray(slot->vao);
        f_.BindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        f_.EnableVertexAttribArray(0);
        f_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        f_.EnableVertexAttribArray(1);
        f_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        f_.EnableVertexAttribArray(2);
        f_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        f_.EnableVertexAttribArray(3);
        f_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The index buffer binding is part of the vertex array, so a draw needs to bind the array
        // alone.
        f_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        // An attribute remembers the buffer bound when it is described. All meshes therefore point
        // at the one instance buffer, and UploadInstances refills it under the same name.
        f_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A matrix attribute takes four locations, 4 to 7, one column of 16 bytes each, so column
        // 2 starts at byte 32. The divisor of 1 moves on once per instance and not per vertex.
        for (int column = 0; column < 4; ++column) {
            f_.EnableVertexAttribArray(4 + column);
            f_.VertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                   reinterpret_cast<void*>(sizeof(float) * 4 * column));
            f_.VertexAttribDivisor(4 + column, 1);
        }
    }
    GpuMesh& gpu = *slot;
    gpu.lastUsed = frame_;
    if (gpu.version != mesh.version()) {
        const auto& positions = mesh.vertices();
        const auto& normals = mesh.normals();
        const auto& colors = mesh.colors();
        const auto& uvs = mesh.uv();
        std::vector<MeshVertex> vertices(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            MeshVertex& v = vertices[i];
            v.position[0] = positions[i].x;
            v.position[1] = positions[i].y;
            v.position[2] = positions[i].z;
            // Short or missing arrays are filled in: normals point up, colours are white and uv is
            // (0, 0), so the buffer keeps one layout for all meshes.
            const Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            const Color c = i < colors.size() ? colors[i] : Color::white();
            v.color[0] = Byte(c.r);
            v.color[1] = Byte(c.g);
            v.color[2] = Byte(c.b);
            v.color[3] = Byte(c.a);
            const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2(0.0f, 0.0f);
            v.uv[0] = uv.x;
            v.uv[1] = uv.y;
        }
        std::vector<std::uint32_t> indices(mesh.triangles().begin(), mesh.triangles().end());
        const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // The index upload below goes to the element buffer of the bound vertex array; without
        // this bind it would overwrite another mesh's indices.
        f_.BindVertexArray(gpu.vao);
        f_.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        f_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                      usage);
        f_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                      indices.data(), usage);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        gpu.version = mesh.version();
    }
    return gpu;
}

// Returns the GPU copy of a texture, or nullptr when there is none to draw: no texture, an empty
// size, or fewer bytes than width × height × 4. That size check also keeps the row copy below
// inside the pixel array.
GlDevice::GpuTexture* GlDevice::TextureOf(const Texture2D* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() < static_cast<std::size_t>(texture->width()) * texture->height() * 4) {
        return nullptr;
    }
    auto& slot = textures_[texture];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        f_.GenTextures(1, &slot->id);
    }
    slot->lastUsed = frame_;
    if (slot->version != texture->version()) {
        // Texture rows run from the top; GL's from the bottom, where uv (0, 0) is.
        const int w = texture->width(), h = texture->height();
        std::vector<std::uint8_t> flipped(static_cast<std::size_t>(w) * h * 4);
        // With four rows, row 0 goes to row 3 and row 1 to row 2.
        for (int y = 0; y < h; ++y) {
            std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * w * 4],
                        &texture->pixels()[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4);
        }
        UploadRepeating(f_, slot->id, GL_RGBA8, w, h, GL_RGBA, flipped.data());
        slot->version = texture->version();
    }
    return slot.get();
}

// Sets what varies from one material to the next, so it runs for each draw. A material without a
// colour counts as white, and without a texture the white one is bound.
void GlDevice::SetMaterialUniforms(Program& p, const Material& material, GLuint mainTexture) {
    static const int color = PropertyId("_Color");
    static const int mainTex = PropertyId("_MainTex");
    const Color c = material.HasProperty(color) ? material.GetColor(color) : Color::white();
    f_.Uniform4f(p.Location(f_, "u_color"), c.r, c.g, c.b, c.a);
    const Vector2 scale = material.GetTextureScale(mainTex), offset = material.GetTextureOffset(mainTex);
    f_.Uniform4f(p.Location(f_, "u_mainTexST"), scale.x, scale.y, offset.x, offset.y);
    f_.ActiveTexture(GL_TEXTURE0);
    f_.BindTexture(GL_TEXTURE_2D, mainTexture ? mainTexture : whiteTexture_);
}

// Replaces the matrices the next instanced draw reads. The mesh vertex arrays share this buffer,
// so it must be filled after the last draw that needed the old contents and right before the new
// one.
void GlDevice::UploadInstances(const Matrix4x4* matrices, int count) {
    f_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Orphaning keeps the driver from waiting for the previous draw's matrices.
    f_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Matrix4x4) * count), matrices, GL_STREAM_DRAW);
}

// Draws the casters' depth as the light sees it, into a square map that the world programs sample.
// It changes the bound framebuffer and viewport, so SetTarget has to follow before the camera
// draws.
void GlDevice::RenderShadowMap(const MainLightState& light, const std::vector<DrawItem>& casters) {
    // The clear waiting here is for the earlier target, and the setup below may bind the shadow
    // framebuffer directly.
    IssueClear();
    const int size = std::clamp(light.shadowResolution, 256, capabilities_.maxTextureSize);
    if (!shadowFbo_ || shadowSize_ != size) {
        if (!shadowFbo_) {
            f_.GenFramebuffers(1, &shadowFbo_);
            f_.GenTextures(1, &shadowTexture_);
        }
        shadowSize_ = size;
        f_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
        f_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                      nullptr);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a sample return the result of comparing depths, 1 where the point is no farther
        // than the stored depth, instead of the depth itself. Shadow samplers need this mode.
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        f_.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        f_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour reads and writes are turned off to
        // make it complete.
        f_.DrawBuffers(1, &none);
        f_.ReadBuffer(GL_NONE);
        boundFbo_ = ~0u;
        // Matches the linear filter set just above, so a hard light switches the new map to
        // nearest in the next step.
        shadowSoft_ = true;
    }
    if (shadowSoft_ != light.softShadows) {
        // Soft: each comparison is filtered over 2x2 texels; hard: one texel.
        const GLint filter = light.softShadows ? GL_LINEAR : GL_NEAREST;
        f_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        f_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        shadowSoft_ = light.softShadows;
    }
    BindTarget(shadowFbo_, size, size, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
    // Cleared at once and not through Clear, because the draws follow directly. The write mask may
    // still be off after transparent draws and would block the clear.
    f_.DepthMask(GL_TRUE);
    f_.ClearDepth(1.0);
    f_.Clear(GL_DEPTH_BUFFER_BIT);
    f_.Enable(GL_DEPTH_TEST);
    f_.DepthFunc(GL_LESS);
    f_.Disable(GL_BLEND);
    // Both sides of a triangle cast, so open meshes throw a shadow whichever way they face the
    // light.
    f_.Disable(GL_CULL_FACE);
    // Pushes the stored depth slightly away from the light; without it, lit surfaces would shadow
    // themselves in stripes.
    f_.Enable(GL_POLYGON_OFFSET_FILL);
    f_.PolygonOffset(1.5f, 2.0f);
    UseProgram(*shadow_);
    // The world programs get the same matrix as u_shadowMatrix, so their lookups land where the
    // casters were drawn.
    f_.UniformMatrix4fv(shadow_->Location(f_, "u_viewProj"), 1, GL_FALSE, light.worldToShadow.m);
    for (const DrawItem& item : casters) {
        // Transparent shaders cast no shadow.
        if (!item.mesh || item.material->shader()->isTransparent()) continue;
        GpuMesh& mesh = MeshOf(*item.mesh);
        f_.BindVertexArray(mesh.vao);
        UploadInstances(item.matrices, item.count);
        f_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, item.count);
    }
    f_.Disable(GL_POLYGON_OFFSET_FILL);
    f_.ActiveTexture(GL_TEXTURE1);
    f_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    f_.ActiveTexture(GL_TEXTURE0);
}

// Draws one mesh with one material at each of the item's matrices, in a single instanced call. The
// target and view must be set already. Depth-drawing materials leave for DrawDepth, since they
// need other blending and no lighting variant.
void GlDevice::Draw(const DrawItem& item) {
    if (!item.mesh || !item.material || item.count < 1) return;
    IssueClear();
    GpuMesh& mesh = MeshOf(*item.mesh);
    if (mesh.indexCount == 0) return;
    if (item.material->shader()->program() == shaders::kDrawDepth) {
        DrawDepth(item, mesh);
        return;
    }
    // Comes before the program choice, because having a texture or not selects the variant.
    const GLuint mainTexture = MainTextureOf(*item.material);
    Program& program =
        WorldProgramFor(*item.material, mainTexture != 0, item.receiveShadows, item.mesh->hasFaceNormals());
    UseProgram(program);
    SetWorldUniforms(program);
    SetMaterialUniforms(program, *item.material, mainTexture);
    if (!program.samplers.empty()) {
        SetMaterialProperties(program, *item.material, 2);
    }
    // A material may move an opaque shader into a transparent queue, so its own queue counts as
    // well; 2500 itself is still opaque.
    const bool transparent = item.material->shader()->isTransparent() || item.material->renderQueue() > 2500;
    f_.Enable(GL_DEPTH_TEST);
    f_.DepthFunc(GL_LEQUAL);
    if (transparent) {
        f_.Enable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: alpha 0.5 drawn over 0.5 gives 0.75,
        // where the colour factors would give 0.5.
        f_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are hidden by nearer solid ones but write no depth, so they do not
        // hide each other. The order of the draws decides how they blend.
        f_.DepthMask(GL_FALSE);
        f_.Disable(GL_CULL_FACE);
    } else {
        f_.Disable(GL_BLEND);
        f_.DepthMask(GL_TRUE);
        f_.Enable(GL_CULL_FACE);
    }
    f_.ActiveTexture(GL_TEXTURE1);
    f_.BindTexture(GL_TEXTURE_2D, shadowTexture_ ? shadowTexture_ : 0);
    f_.ActiveTexture(GL_TEXTURE0);
    f_.BindVertexArray(mesh.vao);
    UploadInstances(item.matrices, item.count);
    f_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, item.count);
}

void GlDevice::DrawDepth(const DrawItem& item, GpuMesh& mesh) {
    UseProgram(*drawDepth_);
    SetWorldUniforms(*drawDepth_);
    SetMaterialProperties(*drawDepth_, *item.material, 2);
    // Without a depth buffer the nearest surface wins by blending to the maximum.
    f_.Disable(GL_DEPTH_TEST);
    f_.DepthMask(GL_FALSE);
    f_.Disable(GL_CULL_FACE);
    f_.Enable(GL_BLEND);
    f_.BlendFunc(GL_ONE, GL_ONE);
    // GL ignores the blend factors in this mode and keeps the larger value per channel.
    f_.BlendEquation(GL_MAX);
    f_.BindVertexArray(mesh.vao);
    UploadInstances(item.matrices, item.count);
    f_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, item.count);
    // The other draws set factors but no equation, so leaving the maximum in place would spoil all
    // later blending.
    f_.BlendEquation(GL_FUNC_ADD);
    f_.DepthMask(GL_TRUE);
}

// Fills the viewport with the sky of the current view, using the material's values or the defaults
// below. The inverse of the camera matrix lets the shader turn screen positions back into
// directions.
void GlDevice::DrawSky(const Material& skybox) {
    static const int rotation = PropertyId("_Rotation");
    static const int horizon = PropertyId("_HorizonColor");
    static const int zenith = PropertyId("_ZenithColor");
    static const int clouds = PropertyId("_CloudCover");
    IssueClear();
    UseProgram(*sky_);
    const Matrix4x4 inverse = (view_.projection * view_.view).inverse();
    f_.UniformMatrix4fv(sky_->Location(f_, "u_invViewProj"), 1, GL_FALSE, inverse.m);
    f_.ActiveTexture(GL_TEXTURE0);
    f_.BindTexture(GL_TEXTURE_2D, cloudTexture_);
    f_.Uniform1i(sky_->Location(f_, "u_cloudTex"), 0);
    f_.Uniform3f(sky_->Location(f_, "u_cameraPos"), view_.position.x, view_.position.y, view_.position.z);
    // Falling back to the fog colour makes the horizon match ground that has faded into the fog.
    const Color h = skybox.HasProperty(horizon) ? skybox.GetColor(horizon) : RenderSettings::fogColor();
    const Color z = skybox.HasProperty(zenith) ? skybox.GetColor(zenith) : Color(0.24f, 0.52f, 0.9f, 1.0f);
    f_.Uniform3f(sky_->Location(f_, "u_horizon"), h.r, h.g, h.b);
    f_.Uniform3f(sky_->Location(f_, "u_zenith"), z.r, z.g, z.b);
    const Vector3 toSun = -light_.direction;
    f_.Uniform3f(sky_->Location(f_, "u_sunDir"), toSun.x, toSun.y, toSun.z);
    const Color sun = light_.enabled ? light_.color : Color::black();
    f_.Uniform3f(sky_->Location(f_, "u_sunColor"), sun.r, sun.g, sun.b);
    // Degrees to radians: a rotation of 90 gives about 1.5708, so the shader receives a cosine of
    // 0 and a sine of 1.
    const float turn = skybox.GetFloat(rotation) * 0.017453292f;
    f_.Uniform2f(sky_->Location(f_, "u_spin"), std::cos(turn), std::sin(turn));
    f_.Uniform1f(sky_->Location(f_, "u_clouds"), skybox.HasProperty(clouds) ? skybox.GetFloat(clouds) : 0.45f);
    f_.Enable(GL_DEPTH_TEST);
    f_.DepthFunc(GL_LEQUAL);
    // The sky leaves the depth buffer as it is, so it cannot hide what is drawn after it.
    f_.DepthMask(GL_FALSE);
    f_.Disable(GL_BLEND);
    f_.Disable(GL_CULL_FACE);
    f_.BindVertexArray(emptyVao_);
    // Three vertices without attributes, placed by the vertex shader. One triangle over the whole
    // viewport has no diagonal seam, as two would.
    f_.DrawArrays(GL_TRIANGLES, 0, 3);
    f_.DepthMask(GL_TRUE);
}

// Makes sure the shared index buffer covers this many quads. Growth at least doubles: with room
// for 100, a request for 120 makes 200, so a slowly rising count does not rebuild it each frame.
// Draw2D sets the capacity to 0 when it overwrites the buffer.
void GlDevice::EnsureQuadIndices(int quads) {
    if (quads <= quadIndexCapacity_) return;
    quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(quadIndexCapacity_) * 6);
    for (int q = 0; q < quadIndexCapacity_; ++q) {
        const std::uint32_t b = static_cast<std::uint32_t>(q) * 4;
        // Two triangles per quad, from corners given in order round the edge: quad 1 uses 4, 5, 6
        // and 4, 6, 7.
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    // Bound first so that the index buffer attaches to this vertex array and not to the mesh drawn
    // last.
    f_.BindVertexArray(dynamicVao_);
    f_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    f_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
}

// Draws world-space quads, blended and tested against depth. Each four vertices make one quad; a
// remainder is left out, so 10 vertices draw two quads. They must come ready sorted, as nothing
// here orders them.
void GlDevice::DrawQuads(const std::vector<QuadVertex>& vertices, bool softDiscs, const Material* material) {
    const int quads = static_cast<int>(vertices.size() / 4);
    if (quads == 0) return;
    IssueClear();
    EnsureQuadIndices(quads);
    UseProgram(*billboard_);
    SetWorldUniforms(*billboard_);
    f_.Uniform1i(billboard_->Location(f_, "u_round"), softDiscs ? 1 : 0);
    (void)material;
    f_.BindVertexArray(dynamicVao_);
    f_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    f_.BindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    f_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                  GL_STREAM_DRAW);
    // Draw2D describes its own layout in the same vertex array, so the attributes are set again on
    // each call.
    f_.EnableVertexAttribArray(0);
    f_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                           reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    f_.EnableVertexAttribArray(2);
    f_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                           reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    f_.EnableVertexAttribArray(3);
    f_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                           reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    f_.Enable(GL_DEPTH_TEST);
    f_.DepthFunc(GL_LEQUAL);
    f_.DepthMask(GL_FALSE);
    f_.Disable(GL_CULL_FACE);
    f_.Enable(GL_BLEND);
    f_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f_.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    f_.DepthMask(GL_TRUE);
}

GlDevice::Program& GlDevice::UiProgram(bool textured, bool gray, bool tinted) {
    return *ui_[(textured ? 1 : 0) | (gray ? 2 : 0) | (tinted ? 4 : 0)];
}

// Draws the interface batches in list order over the whole bound target, ignoring the camera's
// viewport. targetWidth and targetHeight are the pixels the list was laid out for; the shader maps
// them to the buffer, whatever its real size.
void GlDevice::Draw2D(const DrawList2D& list, int targetWidth, int targetHeight) {
    static const int grayTint = PropertyId("_Color");
    // The interface tests no depth: a depth clear still waiting stays so.
    IssueClear(true, false);
    // 2D positions are target pixels; the bound buffer may be the scaled screen buffer.
    f_.Viewport(0, 0, boundWidth_, boundHeight_);
    f_.Disable(GL_DEPTH_TEST);
    f_.DepthMask(GL_FALSE);
    f_.Disable(GL_CULL_FACE);
    f_.Enable(GL_BLEND);
    f_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f_.BindVertexArray(dynamicVao_);
    f_.BindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    // Clip rectangles are in list pixels but the scissor works in buffer pixels: a list 1920 wide
    // on a buffer 960 wide has sx 0.5, so a clip edge at 100 moves to 50.
    const float sx = static_cast<float>(boundWidth_) / static_cast<float>(std::max(1, targetWidth));
    const float sy = static_cast<float>(boundHeight_) / static_cast<float>(std::max(1, targetHeight));
    std::vector<float> packed;
    // Kept apart from current_: a program may still be bound from an earlier list with another
    // target size, so each list sends the size when it switches to a program.
    const Program* used = nullptr;
    for (const DrawBatch2D& batch : list.batches) {
        if (batch.vertices.empty() || batch.indices.empty()) continue;
        packed.clear();
        packed.reserve(batch.vertices.size() * 5);
        for (const Vertex2D& v : batch.vertices) {
            packed.push_back(v.position.x);
            packed.push_back(v.position.y);
            std::uint32_t rgba = 0;
            // The four colour bytes travel unchanged in one float slot. A vertex is thus five
            // floats, 20 bytes, with the colour at byte 8 and uv at byte 12, and GL reads the slot
            // back as four bytes.
            std::memcpy(&rgba, &v.color, 4);
            float asFloat = 0.0f;
            std::memcpy(&asFloat, &rgba, 4);
            packed.push_back(asFloat);
            packed.push_back(v.uv.x);
            packed.push_back(v.uv.y);
        }
        f_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data(),
                      GL_STREAM_DRAW);
        f_.EnableVertexAttribArray(0);
        f_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        f_.EnableVertexAttribArray(2);
        f_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 5 * sizeof(float),
                               reinterpret_cast<void*>(2 * sizeof(float)));
        f_.EnableVertexAttribArray(3);
        f_.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        f_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
        f_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
                      batch.indices.data(), GL_STREAM_DRAW);
        // Makes EnsureQuadIndices rebuild them before the next DrawQuads.
        quadIndexCapacity_ = 0;  // the quad indices were overwritten
        f_.ActiveTexture(GL_TEXTURE0);
        GpuTexture* texture = TextureOf(batch.texture);
        f_.BindTexture(GL_TEXTURE_2D, texture ? texture->id : whiteTexture_);
        const bool gray = batch.material && batch.material->shader()->program() == shaders::kUIGray;
        const Color tint = batch.material && batch.material->HasProperty(grayTint) ? batch.material->GetColor(grayTint)
                                                                                   : Color::white();
        const bool tinted = tint != Color::white();
        Program& program = UiProgram(texture != nullptr, gray, tinted);
        if (used != &program) {
            used = &program;
            UseProgram(program);
            f_.Uniform2f(program.Location(f_, "u_targetSize"), static_cast<float>(std::max(1, targetWidth)),
                         static_cast<float>(std::max(1, targetHeight)));
            if (texture) f_.Uniform1i(program.Location(f_, "u_mainTex"), 0);
        }
        // Sent per batch, since batches in a row may share the program but not the tint.
        if (tinted) f_.Uniform4f(program.Location(f_, "u_tint"), tint.r, tint.g, tint.b, tint.a);
        if (batch.clipped) {
            f_.Enable(GL_SCISSOR_TEST);
            f_.Scissor(static_cast<GLint>(std::floor(batch.clipRect.x * sx)),
                       static_cast<GLint>(std::floor(batch.clipRect.y * sy)),
                       static_cast<GLsizei>(std::ceil(batch.clipRect.width * sx)),
                       static_cast<GLsizei>(std::ceil(batch.clipRect.height * sy)));
        }
        f_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
        if (batch.clipped) {
            f_.Disable(GL_SCISSOR_TEST);
        }
    }
    f_.DepthMask(GL_TRUE);
}

// Draws a texture over a viewport of a framebuffer, or over all of it when no viewport is given.
// The material may choose one of the two depth programs; otherwise a colour other than white
// selects the tinting copy, and the plain copy is left for the rest.
void GlDevice::CopyTexture(unsigned sourceTexture, unsigned framebuffer, int width, int height,
                           const Material* material, const Rect* viewport) {
    static const int color = PropertyId("_Color");
    BindTarget(framebuffer, width, height,
               viewport ? *viewport : Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    // Every pixel of the viewport is replaced: a colour clear still waiting is not needed.
    pending_.color = false;
    const std::string* program = material ? &material->shader()->program() : nullptr;
    const Color tint = material && material->HasProperty(color) ? material->GetColor(color) : Color::white();
    Program& p = program && *program == shaders::kCombineDepth  ? *combineDepth_
                 : program && *program == shaders::kDepthOffset ? *depthOffset_
                 : tint != Color::white()                       ? *blitTint_
                                                                : *blit_;
    UseProgram(p);
    // These two programs are chosen through the material, so it cannot be null here.
    if (&p == combineDepth_.get() || &p == depthOffset_.get()) {
        SetMaterialProperties(p, *material, 2);
    }
    f_.ActiveTexture(GL_TEXTURE0);
    f_.BindTexture(GL_TEXTURE_2D, sourceTexture);
    f_.Uniform1i(p.Location(f_, "u_source"), 0);
    if (&p == blitTint_.get()) {
        f_.Uniform4f(p.Location(f_, "u_tint"), tint.r, tint.g, tint.b, tint.a);
    }
    // With the test off GL writes no depth either, so the target's depth survives the copy.
    f_.Disable(GL_DEPTH_TEST);
    f_.Disable(GL_BLEND);
    f_.Disable(GL_CULL_FACE);
    f_.BindVertexArray(emptyVao_);
    f_.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Copies a render texture to another one or, with no destination, to the screen. A null source
// does nothing.
void GlDevice::Blit(const RenderTexture* source, RenderTexture* destination, const Material* material) {
    if (!source) return;
    const GLuint from = TargetOf(*source).color;
    if (destination) {
        GpuTarget& to = TargetOf(*destination);
        CopyTexture(from, to.fbo, to.width, to.height, material);
    } else {
        // The screen target: the camera being drawn, within its viewport (a centred column on a
        // wide screen must not be stretched over the whole window).
        if (!screenDrawn_) {
            screenViewport_ = Rect(0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
            UseScreenBuffer(screenWidth_, screenHeight_, screenViewport_);
        }
        CopyTexture(from, screenFramebuffer_, bufferWidth_, bufferHeight_, material, &screenViewport_);
    }
}

// Finishes the window's picture: sends the clears still waiting, blackens a screen nobody drew to
// and copies the off-screen buffer to the window if one was used. Presenting is left to the
// caller.
void GlDevice::EndFrame() {
    // The window's depth is undefined once presented: a depth clear nothing needed is dropped.
    if (boundFbo_ == 0) {
        pending_.depth = false;
    }
    // A depth clear waiting on an off-screen target is sent here, as its contents last beyond the
    // frame.
    IssueClear();
    if (!screenDrawn_) {
        // No camera drew the screen: black, not last frame's pixels.
        UseScreenBuffer(screenWidth_, screenHeight_,
                        Rect(0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)));
        BindTarget(screenFramebuffer_, bufferWidth_, bufferHeight_,
                   Rect(0, 0, static_cast<float>(bufferWidth_), static_cast<float>(bufferHeight_)));
        Clear(true, true, Color::black());
    }
    // The copy stretches a scaled buffer to the window's size, here 810 by 1440 back to 1080 by
    // 1920 at a scale of 0.75.
    if (screenFramebuffer_ != 0) {
        CopyTexture(screenColor_, 0, screenWidth_, screenHeight_, nullptr);
    }
    // The black clear or the copy above may have left the window bound with a depth clear waiting,
    // which is as needless now as before.
    if (boundFbo_ == 0) {
        pending_.depth = false;
    }
    IssueClear();
    // The next frame starts with an untouched screen, so its first partial viewport blackens the
    // window again.
    screenDrawn_ = false;
    current_ = nullptr;
}

// Reads the screen cameras' last picture as RGBA rows from the top. The size returned is that of
// the buffer drawn into, which differs from the window's at another render scale. Returns false
// before the first frame.
bool GlDevice::ReadScreenPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (frame_ == 0) return false;
    IssueClear();
    width = bufferWidth_;
    height = bufferHeight_;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The window's back buffer keeps the presented frame on the drivers we run on (the swap copies it).
    f_.BindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    // Records the direct bind, so that the next BindTarget does not trust an old value.
    boundFbo_ = screenFramebuffer_;
    f_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    f_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Rows from the top, as image files want them.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    // Swaps rows from both ends towards the middle: with five rows, 0 and 4 change places, then 1
    // and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    // Blending leaves alpha below 255 in places, which would make a saved picture partly
    // see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Reads a render texture as RGBA rows from the top, with its alpha kept, unlike the screen's.
// TargetOf allocates the target if it was never drawn and uploads texels that compute kernels have
// written, so they are part of the result.
bool GlDevice::ReadTexturePixels(const RenderTexture& texture, std::vector<std::uint8_t>& rgba) {
    // Clears still waiting may be for this very texture, and the read must see them.
    IssueClear();
    GpuTarget& t = TargetOf(texture);
    rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    f_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    boundFbo_ = t.fbo;
    f_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    f_.ReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::size_t row = static_cast<std::size_t>(t.width) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < t.height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(t.height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return true;
}

}  // namespace engine::gl
