#pragma once

namespace engine::gl::glsl {

// Every shader is written in the part of GLSL that 3.30 core and ES 3.00 share; the device puts the
// version line (and the ES precision lines) in front.

// Distance fog towards the horizon colour; put in front of the fragment shaders that use it.
inline constexpr const char* kFogFunctions = R"(
uniform vec3 u_cameraPos;
uniform vec4 u_fog;  // start, end, enabled, unused
uniform vec3 u_fogColor;
vec3 ApplyFog(vec3 rgb, vec3 world) {
    if (u_fog.z < 0.5) return rgb;
    float f = clamp((length(u_cameraPos - world) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    return mix(rgb, u_fogColor, f);
}
)";

// World geometry: flat-shaded from screen-space derivatives, so any mesh reads as faceted low-poly.
// A software renderer runs every line of a shader for every pixel, so the device compiles one
// variant per combination it draws (UNLIT, WATER, TEXTURED, SHADOWS, FOG, TONEMAP) instead of
// branching on uniforms.
inline constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform float u_time;
uniform vec4 u_mainTexST;
out vec3 v_world;
out vec4 v_color;
out vec2 v_uv;
#ifdef SHADOWS
// The sun's view is orthographic, so the shadow map position is exact when interpolated.
uniform mat4 u_shadowMatrix;
out vec3 v_shadow;
#endif
#ifdef VERTEX_LIGHT
// A faceted mesh's vertices carry their face's normal, so lighting them lights the face exactly.
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
out vec3 v_ambient;
out vec3 v_diffuse;
#endif
#ifdef DEFORM_GROUND
// The ground sinks by the deform texture's depth (a share of MaxDepth metres).
uniform sampler2D DeformTexture;
uniform mat4 WorldToDeformTextureUv;
uniform float MaxDepth;
out vec2 v_deformUv;
#endif
#ifdef DEFORMABLEEFFECT
// Vertices above the lowest point a car passed at (the crushed texture, in the volume's height) are
// pressed down to it; a crushed body keeps a sliver of its height.
uniform sampler2D CrushedTexture;
uniform mat4 WorldToCrushedTextureUv;
uniform mat4 WorldToVolumeNormalized;
uniform mat4 VolumeNormalizedToWorld;
#endif
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
#ifdef WATER
    world.y += sin(world.x * 0.45 + u_time * 1.9) * 0.07 + cos(world.z * 0.31 + u_time * 1.3) * 0.09;
#endif
#ifdef DEFORM_GROUND
    v_deformUv = (WorldToDeformTextureUv * world).xy;
    world.y -= textureLod(DeformTexture, v_deformUv, 0.0).r * MaxDepth;
#endif
#ifdef DEFORMABLEEFFECT
    vec2 crushUv = (WorldToCrushedTextureUv * world).xy;
    vec4 crushed = textureLod(CrushedTexture, crushUv, 0.0);
    if (crushed.a > 0.5 && all(greaterThan(crushUv, vec2(0.0))) && all(lessThan(crushUv, vec2(1.0)))) {
        vec4 n = WorldToVolumeNormalized * world;
        float top = max(1.0 - crushed.r, 0.16);
        if (n.y > top) {
            n.y = top + (n.y - top) * 0.1;
            world = VolumeNormalizedToWorld * n;
        }
    }
#endif
    v_world = world.xyz;
#if defined(SHADOWS) || defined(VERTEX_LIGHT)
    vec3 normal = normalize(transpose(inverse(mat3(a_model))) * a_normal);
#endif
#ifdef VERTEX_LIGHT
    // Lit from the side the eye sees, as the per-pixel normal is; a plane's points all agree.
    vec3 lit = dot(normal, u_cameraPos - world.xyz) < 0.0 ? -normal : normal;
    v_ambient = mix(u_ambientEquator, lit.y >= 0.0 ? u_ambientSky : u_ambientGround, abs(lit.y));
    v_diffuse = u_lightColor * max(dot(lit, u_lightDir), 0.0);
#endif
#ifdef SHADOWS
    // Pushed off the surface along its normal, and a little towards the sun, against shadow acne.
    vec4 shadowClip = u_shadowMatrix * vec4(world.xyz + normal * 0.06, 1.0);
    v_shadow = shadowClip.xyz / shadowClip.w * 0.5 + 0.5;
    v_shadow.z -= 0.0015;
#endif
    v_color = a_color;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kWorldFragment = R"(
in vec3 v_world;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;  // colour times intensity; zero without a sun
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform vec4 u_shadow;  // enabled, soft, strength, texel size
uniform sampler2DShadow u_shadowMap;
uniform float u_exposure;
out vec4 o_color;
#ifdef SHADOWS
in vec3 v_shadow;
#endif
#ifdef VERTEX_LIGHT
in vec3 v_ambient;
in vec3 v_diffuse;
#endif
#ifdef DEFORM_GROUND
uniform sampler2D DeformTexture;
uniform float DeformColorMaxDepthPercent;
in vec2 v_deformUv;
#endif
#ifdef RIPPLEEFFECT
// The ripple texture: slope along X and Z around 0.5 in red and green, foam in blue, alpha 1 where
// written.
uniform sampler2D RippleTexture;
uniform mat4 WorldToRippleTextureUV;
#endif

#ifdef SHADOWS
float ShadowAt() {
    // One comparison tap: the sampler filters it over 2x2 texels when the shadows are soft.
    float lit = texture(u_shadowMap, v_shadow);
    // Shadows fade out towards the map's edge instead of ending in a line; nothing beyond the map
    // or behind its far plane is shadowed.
    vec2 border = min(v_shadow.xy, 1.0 - v_shadow.xy);
    float edge = smoothstep(0.0, 0.08, min(border.x, border.y)) * step(v_shadow.z, 0.9985);
    return mix(1.0, lit, u_shadow.z * edge);
}
#endif

#ifdef TONEMAP
vec3 ToneMap(vec3 c) {
    // Linear below 0.8, then a soft shoulder to 1: designed colours stay as they are, highlights do
    // not clip to flat white. A rational shoulder: one division instead of an exponential, which a
    // software renderer pays dearly for.
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * over / (over + 0.2);
}
#endif

void main() {
    vec4 albedo = v_color * u_color;
#ifdef TEXTURED
    albedo *= texture(u_mainTex, v_uv);
#endif
#ifdef DEFORM_GROUND
    // Tracks darken with their depth, fully at DeformColorMaxDepthPercent of the depth range.
    float sunk = texture(DeformTexture, v_deformUv).r;
    albedo.rgb *= mix(1.0, 0.58, clamp(sunk / max(DeformColorMaxDepthPercent, 0.001), 0.0, 1.0));
#endif
    vec3 rgb = albedo.rgb;
#if defined(VERTEX_LIGHT)
#ifdef SHADOWS
    rgb = albedo.rgb * (v_ambient + v_diffuse * ShadowAt());
#else
    rgb = albedo.rgb * (v_ambient + v_diffuse);
#endif
#elif !defined(UNLIT)
    vec3 toEye = u_cameraPos - v_world;
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    if (dot(n, toEye) < 0.0) n = -n;
#ifdef RIPPLEEFFECT
    float foam = 0.0;
    vec2 rippleUv = (WorldToRippleTextureUV * vec4(v_world, 1.0)).xz;
    if (all(greaterThan(rippleUv, vec2(0.0))) && all(lessThan(rippleUv, vec2(1.0)))) {
        // A texel never written (no simulator) is transparent and leaves the water flat.
        vec4 ripple = texture(RippleTexture, rippleUv);
        vec2 slope = (ripple.rg - 0.5) * 2.0 * ripple.a;
        n = normalize(n + vec3(slope.x, 0.0, slope.y) * 1.6);
        foam = ripple.b * ripple.a;
    }
#endif
    vec3 ambient = mix(u_ambientEquator, n.y >= 0.0 ? u_ambientSky : u_ambientGround, abs(n.y));
    float ndl = max(dot(n, u_lightDir), 0.0);
#ifdef SHADOWS
    float shadow = ShadowAt();
#else
    float shadow = 1.0;
#endif
    rgb = albedo.rgb * (ambient + u_lightColor * (ndl * shadow));
#ifdef WATER
    vec3 v = normalize(toEye);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 h = normalize(v + u_lightDir);
    float spec = pow(max(dot(n, h), 0.0), 60.0) * shadow;
    rgb = mix(rgb, u_ambientSky * 1.1, fresnel * 0.5) + u_lightColor * spec * 0.6;
#ifdef RIPPLEEFFECT
    rgb = mix(rgb, vec3(0.92, 0.97, 1.0), foam * 0.75);
    albedo.a = mix(albedo.a, 1.0, max(fresnel * 0.6, foam));
#else
    albedo.a = mix(albedo.a, 1.0, fresnel * 0.6);
#endif
#endif
#endif
#ifdef FOG
    rgb = ApplyFog(rgb, v_world);
#endif
#ifdef TONEMAP
    rgb = ToneMap(rgb * u_exposure);
#endif
    o_color = vec4(rgb, albedo.a);
}
)";

// Uses the same locations for position and instance matrix as the world shader, so the same
// buffers can feed both. The mat4 takes locations 4 to 7, one per column. Here u_viewProj has to
// be the light's matrix.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * a_model * vec4(a_position, 1.0); }
)";

// The constant colour carries no information; the pipeline writes the depth that shadow lookups
// compare against.
inline constexpr const char* kShadowFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The distance along the view axis as a share of MaxDepth, stored as 1 - share in red: nearer is
// larger, so blending by maximum keeps the nearest surface without a depth buffer, and a cleared
// (zero) texel means nothing was drawn there.
inline constexpr const char* kDrawDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 a_model;
uniform mat4 u_viewProj;
uniform mat4 u_view;
out float v_depth;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_depth = -(u_view * world).z;
    gl_Position = u_viewProj * world;
}
)";

inline constexpr const char* kDrawDepthFragment = R"(
in float v_depth;
uniform float MaxDepth;
out vec4 o_color;
void main() { o_color = vec4(1.0 - clamp(v_depth / max(MaxDepth, 0.0001), 0.0, 1.0), 0.0, 0.0, 1.0); }
)";

// The nearer of this frame's depth and the kept one.
inline constexpr const char* kCombineDepthFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D _PrevTex;
out vec4 o_color;
void main() { o_color = max(texture(u_source, v_uv), texture(_PrevTex, v_uv)); }
)";

// How far the kept depth reaches past the undisturbed one.
inline constexpr const char* kDepthOffsetFragment = R"(
in vec2 v_uv;
uniform sampler2D _BaseDepthTex;
uniform sampler2D _DepthTex;
out vec4 o_color;
void main() {
    float offset = max(texture(_DepthTex, v_uv).r - texture(_BaseDepthTex, v_uv).r, 0.0);
    o_color = vec4(offset, 0.0, 0.0, 1.0);
}
)";

// A full-screen triangle; the sky and the copies draw with it.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky: a full-screen triangle behind everything. The far plane is flat, so the unnormalised view
// direction varies linearly over the screen and is interpolated, not computed per pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec4 ndc = vec4(p * 2.0 - 1.0, 1.0, 1.0);
    vec4 far = u_invViewProj * ndc;
    v_dir = far.xyz / far.w - u_cameraPos;
    gl_Position = ndc;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec2 u_spin;     // cosine and sine of the sky's turn
uniform float u_clouds;  // 0..1 cover
uniform sampler2D u_cloudTex;  // cloud noise, one period of 8 noise cells, repeating
out vec4 o_color;

void main() {
    vec3 dir = normalize(v_dir);
    float up = max(dir.y, 0.0);
    vec3 sky = mix(u_horizon, u_zenith, pow(up, 0.6));
    if (up > 0.01) {
        vec2 turned = vec2(u_spin.x * dir.x - u_spin.y * dir.z, u_spin.y * dir.x + u_spin.x * dir.z);
        vec2 uv = turned / (dir.y + 0.12) * 1.4 + vec2(3.1, 1.7);
        float noise = texture(u_cloudTex, uv * 0.125).r;
        float cloud = smoothstep(1.0 - u_clouds, 1.05 - u_clouds * 0.6, noise + 0.06) * smoothstep(0.0, 0.25, up);
        sky = mix(sky, vec3(1.0), cloud * 0.85);
    }
    float sun = pow(max(dot(dir, u_sunDir), 0.0), 400.0);
    o_color = vec4(sky + u_sunColor * sun * 0.6, 1.0);
}
)";

// A copy; TINT multiplies it by a colour. The plain copy is one texture read per pixel, which a
// software renderer runs on its fastest path.
inline constexpr const char* kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;
#ifdef TINT
uniform vec4 u_tint;
void main() { o_color = texture(u_source, v_uv) * u_tint; }
#else
void main() { o_color = texture(u_source, v_uv); }
#endif
)";

// Particles and ribbons: positions already in world space.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_world;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_world = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// For discs, v_uv must be centred on zero: alpha is full up to radius 0.35, half at 0.675 and zero
// from 1.0, which hides the quad's corners. Nearly transparent fragments are discarded, so they
// write neither colour nor depth.
inline constexpr const char* kBillboardFragment = R"(
in vec4 v_color;
in vec2 v_uv;
in vec3 v_world;
uniform int u_round;  // soft discs for particles, plain for ribbons
out vec4 o_color;
void main() {
    float a = v_color.a;
    if (u_round != 0) a *= 1.0 - smoothstep(0.35, 1.0, length(v_uv));
    if (a < 0.004) discard;
    o_color = vec4(ApplyFog(v_color.rgb, v_world), a);
}
)";

// Maps target pixels to clip space: on a target 800 wide, x = 200 becomes -0.5. Since y = 0 lands
// at -1, the origin is the bottom left in GL terms. Neither side of u_targetSize may be zero.
inline constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform vec2 u_targetSize;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_targetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One variant per combination (TEXTURED, GRAY, TINT): a software renderer runs both sides of a
// branch on a uniform for every pixel of the interface.
inline constexpr const char* k2DFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
#ifdef TEXTURED
uniform sampler2D u_mainTex;
#endif
#ifdef TINT
uniform vec4 u_tint;
#endif
void main() {
    vec4 c = v_color;
#ifdef TINT
    c *= u_tint;
#endif
#ifdef TEXTURED
    c *= texture(u_mainTex, v_uv);
#endif
#ifdef GRAY
    c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    o_color = c;
}
)";

}  // namespace engine::gl::glsl
