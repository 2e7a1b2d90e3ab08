/*
 * Records a frame as lists of meshes, shadows, lines, quads and UI, then replays them through
 * OpenGL. BeginFrame empties the lists, the Draw calls fill them, and EndFrame runs Execute:
 * shadow map, 3D scene, copy to the window, screen UI. The lists outlive EndFrame, so
 * RenderOffscreen can replay the same frame at another size for captures. Lit shaders come from
 * one source pair compiled per combination of feature bits and cached by LitVariant. Every GL step
 * needs the context current, and Execute draws into whichever framebuffer is bound when it starts.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include <epoxy/gl.h>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/Log.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Noise.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/TextLayout.h"

namespace rs {
namespace {

// Lighting is done in linear space (colour uniforms arrive linear, converted once on the CPU;
// material textures are sampled as sRGB); fog and sky blend in display space so their colours
// match the values set in Environment. Each feature is a compile-time switch, so a fragment
// pays only for what its material uses.
// Shared by both stages. Where a CPU rasteriser runs them, pow is a dozen instructions or more,
// so whole-number powers are multiplied out and the sky's two gradient arms take one pow.
constexpr const char* kLitCommon = R"(
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x10 = x4 * x4 * x2, x20 = x10 * x10;
    return x20 * x20;
}
// The sky's gradient seen along r (as the sky draws it) and its fresnel weight at n.v.
vec4 Reflection(vec3 r, float ndv, float reflectivity, vec3 zenith, vec3 horizon, vec3 ground) {
    float up = step(0.0, r.y), g = 1.0 - max(ndv, 0.0);
    vec3 sky = mix(horizon, mix(ground, zenith, up), pow(abs(r.y), mix(0.35, 0.55, up)));
    return vec4(sky, reflectivity * (0.3 + 0.7 * g * g * g));
}
)";

// Two designs share this stage. With VERTEX_LIT it does all the lighting and outputs a shadowed
// and a sunlit colour for the fragment stage to mix; without it, it only hands on the normal and
// occlusion. The outputs must match the inputs of kLitFs under the same defines, which holds
// because LitVariant passes one feature set to both.
constexpr const char* kLitVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aOcclusion;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec2 vUv;
#ifdef SHADOW
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
#ifdef VERTEX_LIT
// Light worked out at the corners and carried in display space: the colour in the sun's
// shadow, and fully lit with its highlight (pow distributes over a product, so a texture can
// multiply the interpolated light afterwards).
uniform vec4 uColor;
uniform float uSpecular;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vShaded;
out vec3 vLit;
#ifdef REFLECT
uniform float uReflectivity;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 vSky;  // reflected sky, fresnel weight
#endif
// x^(1/2.2) from two square roots: within 1.2/255 of the power on 0..1 and closer above it.
vec3 toDisplay(vec3 c) {
    vec3 x = max(c, vec3(0.0)), r = sqrt(x);
    return 0.935 * r + 0.102505 * sqrt(r) - 0.036891 * x;
}
#else
out vec3 vNormal;
out float vOcclusion;
#endif
void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vec3 normal = uNormalMatrix * aNormal;
    vUv = aUv;
#ifdef SHADOW
    // Pushed out along the normal so a surface does not shadow itself.
    vShadow = (uShadowMatrix * vec4(w.xyz + normalize(normal) * 0.05, 1.0)).xyz;
#endif
#ifdef VERTEX_LIT
    vec3 n = normalize(normal);
    vec3 v = normalize(uCameraPos - w.xyz);
    if (dot(n, v) < 0.0) n = -n;
    float ndl = dot(n, uToSun);
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * aOcclusion;
    vec3 h = normalize(v + uToSun);
    float spec = uSpecular * Pow40(max(dot(n, h), 0.0)) * step(0.0, ndl);
    vShaded = toDisplay(uColor.rgb * ambient);
    vLit = toDisplay(uColor.rgb * (ambient + uSunColor * diffuse * (0.5 + 0.5 * aOcclusion))) + toDisplay(uSunColor * spec * diffuse);
#ifdef REFLECT
    vSky = Reflection(reflect(-v, n), dot(n, v), uReflectivity, uSkyZenith, uSkyHorizon, uSkyGround);
#endif
#else
    vNormal = normal;
    vOcclusion = aOcclusion;
#endif
    gl_Position = uViewProj * w;
}
)";

// Light is encoded for display first, then emission, reflection and fog are applied in that order,
// so emission is untouched by shadow and fog covers everything. The wrapped diffuse term is 0.15 /
// 1.15, about 0.13, where the surface is edge-on to the sun, and reaches zero at a cosine of
// -0.15. Points outside the shadow map count as sunlit. With strength 0.6, a fully shadowed point
// still keeps 0.4 of the sun.
constexpr const char* kLitFs = R"(
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec3 uCameraPos;
#ifdef VERTEX_LIT
in vec3 vShaded;
in vec3 vLit;
#ifdef REFLECT
in vec4 vSky;
#endif
#else
in vec3 vNormal;
in float vOcclusion;
uniform float uSpecular;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#ifdef REFLECT
uniform float uReflectivity;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
#endif
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, max amount
#endif
#ifdef SHADOW
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowParams;  // texel size, strength
float SunVisible() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef SOFT
    float t = uShadowParams.x;
    float s = 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                      texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
#else
    float s = texture(uShadowMap, p);
#endif
    return 1.0 - uShadowParams.y * (1.0 - s);
}
#endif
layout(location = 0) out vec4 oColor;
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
void main() {
#ifdef VERTEX_LIT
#ifdef SHADOW
    float sun = SunVisible();
    vec3 col = mix(vShaded, vLit, sun);
#else
    vec3 col = vLit;
#endif
    float alpha = uColor.a;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#ifdef RAW_TEXELS
    col *= texel.rgb;  // stored in display space already
#else
    col *= toDisplay(texel.rgb);
#endif
    alpha *= texel.a;
#endif
    col += uEmission;
#ifdef REFLECT
    col = mix(col, vSky.rgb, vSky.a);
#endif
#ifdef FOG
    col = mix(col, uFogColor, uFog.z * smoothstep(uFog.x, uFog.y, length(uCameraPos - vWorld)));
#endif
    oColor = vec4(col, alpha);
#else
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
#ifdef TEXTURED
    vec3 col = toDisplay(base.rgb) + uEmission;
#else
    vec3 col = base.rgb + uEmission;
#endif
#else
#ifdef FLAT
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    float ndl = dot(n, uToSun);
    // A little wrap keeps the shaded side soft instead of flat ambient.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
#ifdef SHADOW
    diffuse *= SunVisible();
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * vOcclusion;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v + uToSun);
    float spec = uSpecular * Pow40(max(dot(n, h), 0.0)) * step(0.0, ndl);
#ifdef SHADOW
    spec *= diffuse;
#endif
    vec3 lit = base.rgb * (ambient + uSunColor * diffuse * (0.5 + 0.5 * vOcclusion)) + uSunColor * spec;
    vec3 col = toDisplay(lit) + uEmission;
#ifdef REFLECT
    // The sky's own gradient seen in the surface, strongest at grazing angles.
    vec4 sky = Reflection(reflect(-v, n), dot(n, v), uReflectivity, uSkyZenith, uSkyHorizon, uSkyGround);
    col = mix(col, sky.rgb, sky.a);
#endif
#ifdef FOG
    float f = uFog.z * smoothstep(uFog.x, uFog.y, length(uCameraPos - vWorld));
    col = mix(col, uFogColor, f);
#endif
#endif
    oColor = vec4(col, base.a);
#endif
}
)";

// Drawn after the opaque meshes on the far plane, so it shades only the pixels they left.
constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Before the divide by w the ray is linear across the screen, so it interpolates exactly.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz - uCameraPos * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Adding 0.06 to the height keeps the cloud lookup finite at the horizon, where the deck would
// otherwise stretch without end. A cover of 0.5 starts clouds at noise 0.5 and makes them solid at
// 0.85; more cover lowers both edges. Full cloud leaves a fifth of the sun factor, which the high
// powers then reduce to almost nothing. The powers add up as 512 + 256 + 128 + 4 = 900 and 16 + 8
// = 24.
constexpr const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
#ifdef CLOUDS
uniform sampler2D uClouds;
uniform vec3 uCloudColor;
uniform float uCloudCover;
#endif
layout(location = 0) out vec4 oColor;
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    // One pow a pixel: above and below the horizon differ only in exponent and far colour.
    bool up = h >= 0.0;
    vec3 col = mix(uHorizon, up ? uZenith : uGround, pow(abs(h), up ? 0.55 : 0.35));
    float s = max(dot(dir, uToSun), 0.0);
#ifdef CLOUDS
    if (h > 0.0) {
        // A flat cloud deck seen in perspective, thinning into the haze at the horizon.
        vec2 uv = dir.xz / (h + 0.06) * 0.08;
        float c = texture(uClouds, uv).r;
        float a = smoothstep(1.0 - uCloudCover, 1.15 - uCloudCover * 0.6, c) * smoothstep(0.0, 0.3, h);
        col = mix(col, uCloudColor * (0.86 + 0.14 * c), a);
        s *= 1.0 - 0.8 * a;
    }
#endif
    // The sun's disc and glow, s^900 and s^24, by squaring instead of two more pows.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32, s128 = s64 * s64;
    float s256 = s128 * s128, s512 = s256 * s256;
    col += uSunColor * (0.9 * (s512 * s256 * s128 * s4) + 0.18 * (s16 * s8));
    oColor = vec4(col, 1.0);
}
)";

// Reads only the position, and takes light and model transforms as one matrix, so the shadow pass
// sets a single uniform per mesh.
constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

// Depth is written by the fixed pipeline, and the shadow framebuffer has no colour to output.
constexpr const char* kDepthFs = R"(
void main() {}
)";

// The bits are combined into an index for the lit shader caches. All nine together make 511, the
// mask in LitVariant, so a new bit needs that mask and the caches enlarged, plus an entry in
// WithDefines.
enum LitFeature : unsigned {
    kTextured = 1, kFlat = 2, kUnlit = 4, kFog = 8, kShadow = 16, kSoft = 32, kReflect = 64, kVertexLit = 128, kRawTexels = 256
};

// GLSL requires the version line ahead of everything else, so the defines go between it and the
// body. Features 9, for example, gives TEXTURED and FOG.
std::string WithDefines(std::string_view body, unsigned features) {
    std::string out = "#version 330 core\n";
    const std::pair<unsigned, const char*> names[] = {{kTextured, "TEXTURED"}, {kFlat, "FLAT"}, {kUnlit, "UNLIT"},
                                                      {kFog, "FOG"},           {kShadow, "SHADOW"}, {kSoft, "SOFT"}, {kReflect, "REFLECT"},
                                                      {kVertexLit, "VERTEX_LIT"}, {kRawTexels, "RAW_TEXELS"}};
    for (const auto& [bit, name] : names)
        if (features & bit) out += std::string("#define ") + name + " 1\n";
    out += body;
    return out;
}

// The counterpart of toDisplay in the shaders: 0.5 becomes about 0.22. Negative components are
// raised to zero because a fractional power of a negative number is not defined.
glm::vec3 ToLinear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

// Corners arrive in world space, so no model matrix is needed. The local xy runs from -1 to 1
// across the quad and lets the fragment stage measure the distance from its centre.
constexpr const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aData;  // local xy, opacity, unused
uniform mat4 uViewProj;
out vec4 vData;
out vec3 vWorld;
void main() {
    vData = aData;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The shadow is at full strength out to a quarter of the radius and gone at the rim; the quad's
// corners, at distance 1.41, are discarded. It also fades with fog, so a distant shadow does not
// darken ground that the fog has already hidden.
constexpr const char* kShadowFs = R"(#version 330 core
in vec4 vData;
in vec3 vWorld;
uniform vec4 uShadowColor;
uniform vec3 uCameraPos;
uniform vec3 uFog;
layout(location = 0) out vec4 oColor;
void main() {
    float d = length(vData.xy);
    float a = vData.z * (1.0 - smoothstep(0.25, 1.0, d));
    a *= 1.0 - uFog.z * smoothstep(uFog.x, uFog.y, length(uCameraPos - vWorld));
    if (a <= 0.002) discard;
    oColor = vec4(uShadowColor.rgb, a * uShadowColor.a);
}
)";

// Serves both debug lines and billboards, whose vertices are already in world space with a colour
// each.
constexpr const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFs = R"(#version 330 core
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor; }
)";

// aShape holds the offset from the quad's centre in xy and its half size in zw. aParams holds the
// corner radius, the fill direction, the filled fraction and the start angle. They travel per
// vertex, so quads with different shapes can share one draw call.
constexpr const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// The corner test is a signed distance, negative inside. For a half size of 50 by 20 and radius
// 10, the point (50, 0) gives q = (10, -10) and d = 0, so the edge gets half coverage. Dividing by
// fwidth keeps the soft edge about a pixel wide at any scale. The radial part measures the angle
// from the start in the fill's direction, wraps it to one turn, and fades by the arc length left
// to the edge of the fill.
constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
const float TWO_PI = 6.2831853;
void main() {
#ifdef PLAIN
    vec4 c = vColor;
#else
    vec4 c = texture(uTexture, vUv) * vColor;
#endif
#if defined(ROUNDED) || defined(RADIAL)
    float radius = vParams.x;
    if (radius > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
#endif
#ifdef RADIAL
    if (vParams.y > 0.5) {
        float a = atan(vShape.y, vShape.x);
        float rel = vParams.y < 1.5 ? a - vParams.w : vParams.w - a;
        rel = mod(rel + 4.0 * TWO_PI, TWO_PI);
        float edge = (vParams.z * TWO_PI - rel) * length(vShape.xy);
        c.a *= clamp(edge / max(fwidth(vShape.x), 1e-4) + 0.5, 0.0, 1.0);
    }
#endif
    oColor = c;
}
)";

// A zero, NaN or infinite vector fails the test and gives the fallback, so a badly set sun
// direction cannot spread NaN through the lighting.
glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
    float l = glm::length(v);
    return (l > 1e-6f && std::isfinite(l)) ? v / l : fallback;
}

bool FiniteMatrix(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace

// The order of the names must follow the pass numbers used by MarkPass.
const char* PassTimes::Name(int pass) {
    static const char* const names[kCount] = {"shadow map", "UI build", "clear", "opaque", "sky", "blob shadows",
                                              "blended", "lines and particles", "world UI", "upscale", "screen UI"};
    return pass >= 0 && pass < kCount ? names[pass] : "?";
}

// Charges the time since the previous mark to the given pass, so each pass is marked after its
// work. glFinish waits for the GPU; without it, only the queuing of commands would be timed. Pass
// -1 restarts the clock without charging anything.
void Renderer::MarkPass(RenderStats& stats, int pass) {
    if (!passTiming_) return;
    glFinish();
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (pass >= 0 && pass < PassTimes::kCount) stats.passes.ms[pass] += now - passStart_;
    passStart_ = now;
}

std::unique_ptr<Renderer> Renderer::Create(GlslDialect dialect) {
    if (!GpuContext::Current()) {
        Log::Error("renderer: no GL context is current");
        return nullptr;
    }
    auto r = std::unique_ptr<Renderer>(new Renderer(dialect));
    // When Init fails, the half-built renderer is destroyed here. Its destructor copes, since GL
    // ignores deletion of name 0.
    if (!r->Init()) return nullptr;
    return r;
}

Renderer::Renderer(GlslDialect dialect) : dialect_(dialect) {}

// Compiles the fixed shaders, lays out the UI vertex array and makes the built-in textures. Any
// fixed shader that fails to build fails the whole renderer, so later code dereferences them
// without checking.
bool Renderer::Init() {
    software_ = GraphicsQualities::IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    skipDecode_ = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    // The common lit variant up front proves the shader builds; the others follow on first use.
    sky_ = Shader::Compile("sky", WithDefines(kSkyVs, 0), WithDefines(kSkyFs, 0), dialect_);
    skyClouds_ = Shader::Compile("sky with clouds", WithDefines(kSkyVs, 0), "#version 330 core\n#define CLOUDS 1\n" + std::string(kSkyFs), dialect_);
    shadow_ = Shader::Compile("blob shadow", kShadowVs, kShadowFs, dialect_);
    line_ = Shader::Compile("debug line", kLineVs, kLineFs, dialect_);
    // The index matters to DrawUi: 0 to 2 match the batch's shape number, and 3 is for unshaped
    // batches without a texture.
    ui_[0] = Shader::Compile("ui", kUiVs, "#version 330 core\n" + std::string(kUiFs), dialect_);
    ui_[1] = Shader::Compile("ui, rounded", kUiVs, "#version 330 core\n#define ROUNDED 1\n" + std::string(kUiFs), dialect_);
    ui_[2] = Shader::Compile("ui, radial", kUiVs, "#version 330 core\n#define RADIAL 1\n" + std::string(kUiFs), dialect_);
    ui_[3] = Shader::Compile("ui, plain colour", kUiVs, "#version 330 core\n#define PLAIN 1\n" + std::string(kUiFs), dialect_);
    depth_ = Shader::Compile("shadow depth", WithDefines(kDepthVs, 0), WithDefines(kDepthFs, 0), dialect_);
    if (!LitVariant(kFog) || !sky_ || !skyClouds_ || !shadow_ || !line_ || !ui_[0] || !ui_[1] || !ui_[2] || !ui_[3] || !depth_)
        return false;

    // The core profile refuses to draw without a vertex array bound, even when the shader makes
    // its corners from gl_VertexID; the empty one exists for those draws.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);

    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // glVertexAttribPointer records the buffer bound at the time, so uiVbo_ must be bound first.
    // The layout stays in uiVao_, and DrawUi only has to refill the buffer.
    auto attrib = [](GLuint i, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, position));
    attrib(1, 2, offsetof(UiVertex, uv));
    attrib(2, 4, offsetof(UiVertex, color));
    attrib(3, 4, offsetof(UiVertex, shape));
    attrib(4, 4, offsetof(UiVertex, params));
    glBindVertexArray(0);

    // Sampling white leaves the vertex colour unchanged, so untextured rounded or radial quads can
    // use the textured shaders.
    white_ = Texture::Create(Bitmap(1, 1, {255, 255, 255, 255}), TextureOptions{false, false, false});

    constexpr int kCloudSize = 128;
    // Four cells doubled over four octaves give 4, 8, 16 and 32, each fitting the 128 pixels a
    // whole number of times, so the cloud deck can repeat without seams.
    const std::vector<float> noise = TilingNoise::Fractal(kCloudSize, 4, 4, 7u);
    Bitmap clouds(kCloudSize, kCloudSize);
    for (int y = 0; y < kCloudSize; ++y)
        for (int x = 0; x < kCloudSize; ++x) {
            auto v = static_cast<std::uint8_t>(std::clamp(noise[static_cast<std::size_t>(y) * kCloudSize + x], 0.0f, 1.0f) * 255.0f);
            clouds.Set(x, y, {v, v, v, 255});
        }
    clouds_ = Texture::Create(std::move(clouds), TextureOptions{true, true, true});
    return true;
}

// Returns the shader for a feature set, compiling it on first use, or null if it does not build.
// The pointer stays owned by the cache.
Shader* Renderer::LitVariant(unsigned features) {
    features &= 511u;
    if (!lit_[features] && !litFailed_[features]) {
        lit_[features] = Shader::Compile("lit", WithDefines(std::string(kLitCommon) + kLitVs, features),
                                         WithDefines(std::string(kLitCommon) + kLitFs, features), dialect_);
        // A failure is remembered, otherwise each mesh using that variant would compile and log it
        // again every frame.
        litFailed_[features] = !lit_[features];
    }
    return lit_[features].get();
}

// Builds the variants that untextured opaque meshes can need before one is needed, with and
// without fog, so a mesh crossing the fog distance does not trigger a compile in mid-view. Each
// variant is warmed once; later calls skip it.
void Renderer::WarmPlainVariants(unsigned shared) {
    const unsigned lit = shared | (settings_.vertexLighting ? kVertexLit : 0u), near = lit & ~kFog;
    const unsigned variants[] = {kUnlit, lit, lit | kReflect, near, near | kReflect, lit | kFlat, lit | kFlat | kReflect, near | kFlat, near | kFlat | kReflect};
    bool bound = false;
    // The last four variants use kFlat, which DrawMeshes never sets under vertex lighting, so only
    // the first five are built then.
    for (unsigned v : std::span(variants, settings_.vertexLighting ? 5 : 9)) {
        if (litWarmed_[v]) continue;
        litWarmed_[v] = true;
        Shader* s = LitVariant(v);
        if (!s) continue;
        if (!bound) glBindVertexArray(emptyVao_);
        bound = true;
        s->Use();
        s->Set("uTexture", 0);
        // An ordinary sampler and a shadow sampler may not point at the same texture unit when
        // drawing, and both start at 0.
        if (v & kShadow) s->Set("uShadowMap", 1);
        glDrawArrays(GL_TRIANGLES, 0, 3);  // one point three times: nothing is drawn
    }
}

// Stores the settings limited to workable ranges, so the rest of the class can use them unchecked.
void Renderer::SetSettings(const RenderSettings& settings) {
    const int oldMap = settings_.shadowMapSize;
    settings_ = settings;
    // The finite test comes first because clamp would let NaN through.
    settings_.renderScale = std::isfinite(settings.renderScale) ? std::clamp(settings.renderScale, 0.25f, 1.0f) : 1.0f;
    settings_.msaaSamples = std::clamp(settings.msaaSamples, 0, 16);
    // Zero or less turns the map off; any other size is brought into range, so 100 becomes 256.
    settings_.shadowMapSize = settings.shadowMapSize > 0 ? std::clamp(settings.shadowMapSize, 256, 4096) : 0;
    // A map drawn at another size cannot be patched region by region, so the next update starts
    // over.
    if (settings_.shadowMapSize != oldMap) shadowValid_ = false;
}

glm::ivec2 Renderer::SceneSize() const {
    if (settings_.renderScale >= 0.999f) return viewport_;
    // A scale of 0.75 turns 1920x1080 into 1440x810. The floor of one pixel keeps a tiny window
    // from producing an empty target.
    return glm::max(glm::ivec2(glm::round(glm::vec2(viewport_) * settings_.renderScale)), glm::ivec2(1));
}

// Keeps one target and replaces it only when the size or sample count changes. Null makes the
// caller draw straight to the window.
RenderTarget* Renderer::SceneTarget(glm::ivec2 size, int samples) {
    // Compares the requested sample count, not the target's own, which the driver's limit may have
    // lowered; comparing that would rebuild the target every frame.
    if (!sceneTarget_ || sceneTarget_->Size() != size || sceneSamples_ != samples) {
        sceneSamples_ = samples;
        sceneTarget_ = RenderTarget::Create(size, samples);
        if (!sceneTarget_) Log::Warning("renderer: no {}x{} target for the 3D view; drawing it at full size", size.x, size.y);
    }
    return sceneTarget_.get();
}

Renderer::~Renderer() {
    // With no context current there is nothing to delete from, and the GL calls would be invalid.
    if (!GpuContext::Current()) return;
    GLuint vaos[3] = {emptyVao_, dynVao_, uiVao_};
    GLuint vbos[2] = {dynVbo_, uiVbo_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(2, vbos);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

void Renderer::BeginFrame(glm::ivec2 viewport) {
    // A minimised window can report zero; at least 1 keeps later divisions and targets valid.
    viewport_ = glm::max(viewport, glm::ivec2(1));
    // The camera has to be set again each frame; without it EndFrame draws only the screen UI over
    // the clear colour.
    hasCamera_ = false;
    meshes_.clear();
    shadows_.clear();
    lines_.clear();
    quads_.clear();
    uiBatcher_.Clear();
    fonts_.Trim();
    inFrame_ = true;
}

void Renderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    // One NaN here would reach every vertex and the culling test, so the 3D view is dropped for
    // the frame and the UI goes on.
    if (!FiniteMatrix(view) || !FiniteMatrix(projection)) {
        Log::Warning("renderer: camera matrix is not finite; the 3D view is skipped this frame");
        hasCamera_ = false;
        return;
    }
    view_ = view;
    projection_ = projection;
    // The view matrix maps world to camera, so the last column of its inverse is the camera's
    // world position.
    cameraPos_ = glm::vec3(glm::inverse(view)[3]);
    hasCamera_ = true;
}

void Renderer::ClearCamera() { hasCamera_ = false; }

// Queues a mesh with the material's values copied, so later material changes do not affect this
// frame. The mesh itself is kept by pointer and must live until the frame, including any captures,
// has been drawn.
void Renderer::DrawMesh(Mesh& mesh, const glm::mat4& model, const Material& m, bool castsShadow) {
    if (mesh.IndexCount() == 0 || !FiniteMatrix(model)) return;
    glm::vec4 colour = m.BaseColor();
    // Lit surfaces take their colour linear; unlit ones show it as given.
    if (!m.unlit) colour = glm::vec4(ToLinear(glm::vec3(colour)), colour.a);
    const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    const glm::vec3 e = (hi - lo) * 0.5f;
    glm::vec3 half(0.0f);
    // Finds the half size of the world-axis box around the transformed one. Half sizes (2, 1, 1)
    // turned 90 degrees about Y become (1, 1, 2). Absolute values are needed so that opposite
    // signs do not cancel and shrink the box.
    for (int c = 0; c < 3; ++c) half += glm::abs(glm::vec3(model[c])) * e[c];
    // Translucent meshes never cast into the shadow map, which stores only depth and would give
    // them a solid shadow.
    MeshItem item{&mesh, model, colour, glm::vec3(m.Emission()), m.GetTexture(), m.flatShading, m.unlit,
                  m.doubleSided, castsShadow && colour.a >= 0.999f, m.specular, std::clamp(m.reflectivity, 0.0f, 1.0f), 0.0f,
                  glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f)), half};
    meshes_.push_back(std::move(item));
}

void Renderer::DrawBlobShadow(glm::vec3 p, float radius, float opacity) {
    // The comparisons are written negated so that NaN is rejected as well. The sum is non-finite
    // as soon as one coordinate is.
    if (!(radius > 0.0f) || !(opacity > 0.0f) || !std::isfinite(p.x + p.y + p.z)) return;
    shadows_.push_back({p, radius, std::min(opacity, 1.0f)});
}

void Renderer::DrawLine(glm::vec3 a, glm::vec3 b, glm::vec4 colour) {
    // Two entries per line, as GL_LINES and the line count in DrawLines expect.
    lines_.push_back({a, colour});
    lines_.push_back({b, colour});
}

// Builds a world-space square facing the current camera straight away, so SetCamera has to come
// first and a later camera change would not turn it.
void Renderer::DrawBillboard(glm::vec3 centre, float size, glm::vec4 colour) {
    if (!hasCamera_ || !(size > 0.0f) || !std::isfinite(centre.x + centre.y + centre.z)) return;
    // The camera's right and up axes are the first two rows of the view matrix.
    const glm::vec3 right = glm::vec3(view_[0][0], view_[1][0], view_[2][0]) * (size * 0.5f);
    const glm::vec3 up = glm::vec3(view_[0][1], view_[1][1], view_[2][1]) * (size * 0.5f);
    const glm::vec3 corner[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) quads_.push_back({corner[i], colour});
}

void Renderer::DrawRect(const Rect& r, glm::vec4 colour, float cornerRadius) { uiBatcher_.AddRect(r, colour, cornerRadius); }

void Renderer::DrawImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, float cornerRadius, Rect uv) {
    uiBatcher_.AddImage(r, std::move(texture), tint, cornerRadius, uv);
}

void Renderer::DrawFillImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, FillMethod method,
                             float amount, FillOrigin origin, bool clockwise, float cornerRadius) {
    uiBatcher_.AddFillImage(r, std::move(texture), tint, method, amount, origin, clockwise, cornerRadius);
}

void Renderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) { uiBatcher_.AddText(text, box, style); }

glm::vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    Font* f = fonts_.Get(style.size, style.bold);
    // Without a usable font the text measures as zero, so layouts collapse instead of failing.
    return f ? TextLayout::Measure(*f, text, wrapWidth, style.lineSpacing) : glm::vec2(0.0f);
}

void Renderer::PushClip(const Rect& r) { uiBatcher_.PushClip(r); }
void Renderer::PopClip() { uiBatcher_.PopClip(); }
void Renderer::SetUiTransform(const glm::mat3& m) { uiBatcher_.SetTransform(m); }
void Renderer::BeginWorldUi(const glm::mat4& worldFromUi) { uiBatcher_.BeginWorld(worldFromUi); }
void Renderer::EndWorldUi() { uiBatcher_.EndWorld(); }

// Only queues the request. EndFrame carries it out after the visible frame, when the lists are
// complete.
void Renderer::RequestCapture(std::string path, int scale) {
    if (path.empty()) {
        Log::Error("screenshot: no file name given");
        return;
    }
    captures_.push_back({std::move(path), std::clamp(scale, 1, 16)});
}

// Draws the recorded frame to the window's back buffer, then runs the queued captures. Presenting
// is left to the caller. The flag makes a second call without BeginFrame a logged no-op.
void Renderer::EndFrame() {
    if (!inFrame_) {
        Log::Warning("renderer: EndFrame without BeginFrame");
        return;
    }
    inFrame_ = false;
    RenderStats stats;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 scene = SceneSize();
    // GL does not allow a multisampled framebuffer to be resolved and stretched in one blit, so
    // multisampling is used only when the 3D view has the window's size.
    const int samples = scene == viewport_ ? settings_.msaaSamples : 0;
    // Null means the scene goes directly to the window: no camera, nothing to scale or resolve, or
    // no target could be made.
    RenderTarget* target = hasCamera_ && (scene != viewport_ || samples > 0) ? SceneTarget(scene, samples) : nullptr;
    Execute(viewport_, 1.0f, stats, target, target ? scene : viewport_);
    lastStats_ = stats;
    lastCaptures_.clear();
    std::vector<Capture> pending;
    // Emptying the queue first means each request is tried once, even if it fails.
    pending.swap(captures_);
    for (const Capture& c : pending) RunCapture(c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
}

Bitmap Renderer::ReadFrame() const { return RenderTarget::ReadDefault(viewport_); }

// Lowers the scale until both sides fit. With a 1920-pixel-wide view and a limit of 8192, 5x needs
// 9600 and is refused, while 4x needs 7680 and is used.
int Renderer::FitScale(int scale) const {
    int limit = RenderTarget::MaxSize();
    int fitted = std::clamp(scale, 1, 16);
    while (fitted > 1 && (viewport_.x * fitted > limit || viewport_.y * fitted > limit)) --fitted;
    if (fitted != scale) Log::Warning("screenshot: {}x scale exceeds the driver's {} px limit; using {}x", scale, limit, fitted);
    return fitted;
}

// Replays the recorded lists into a temporary target. The result ignores renderScale, since no
// scene target is passed and the 3D view is drawn at the full capture size. An empty bitmap means
// failure.
Bitmap Renderer::RenderOffscreen(int requested) {
    int scale = FitScale(requested);
    glm::ivec2 size = viewport_ * scale;
    // Supersampled captures need no multisampling of their own.
    auto target = RenderTarget::Create(size, scale == 1 ? 4 : 0);
    if (!target) {
        Log::Error("screenshot: cannot make a {}x{} off-screen target", size.x, size.y);
        return {};
    }
    // Execute reads the current binding to learn where to draw, so the target must be bound before
    // the call.
    target->Bind();
    RenderStats ignored;
    Execute(size, static_cast<float>(scale), ignored, nullptr, size);
    Bitmap pixels = target->Read();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
    return pixels;
}

void Renderer::RunCapture(const Capture& c) {
    Bitmap pixels = RenderOffscreen(c.scale);
    if (pixels.Empty()) return;
    // Only files that were really written are listed in lastCaptures_.
    if (pixels.SavePng(c.path)) {
        Log::Info("screenshot: saved {} ({}x{})", c.path, pixels.Width(), pixels.Height());
        lastCaptures_.push_back(c.path);
    }
}

// Sets what the lit and blob shadow shaders share, on the program already in use. Light colours
// are multiplied by their intensity and then made linear. Sky and fog colours stay in display
// space, because the shaders mix them in after encoding.
void Renderer::SetLightingUniforms(Shader& s) {
    glm::vec3 toSun = -SafeNormalize(env_.sunDirection, glm::vec3(0, -1, 0));
    s.Set("uCameraPos", cameraPos_);
    s.Set("uToSun", toSun);
    s.Set("uSunColor", ToLinear(env_.sunColor * env_.sunIntensity));
    s.Set("uAmbientSky", ToLinear(env_.ambientSky * env_.ambientIntensity));
    s.Set("uAmbientGround", ToLinear(env_.ambientGround * env_.ambientIntensity));
    s.Set("uSkyZenith", env_.skyZenith);
    s.Set("uSkyHorizon", env_.skyHorizon);
    s.Set("uSkyGround", env_.skyGround);
    s.Set("uFogColor", env_.fogColor);
    // smoothstep is undefined when its edges meet, so the end stays at least 0.01 beyond the
    // start. Fog that is switched off becomes an amount of zero, which suits the blob shadow
    // shader that has no fog switch.
    s.Set("uFog", glm::vec3(env_.fogStart, std::max(env_.fogEnd, env_.fogStart + 0.01f), env_.fog ? env_.fogMaxAmount : 0.0f));
}

bool Renderer::FogOn() const { return settings_.fog && env_.fog && env_.fogMaxAmount > 0.0f; }

bool Renderer::ShadowMapOn() const { return settings_.shadowMapSize > 0 && env_.shadowRadius > 0.0f && std::isfinite(env_.shadowRadius); }

// Brings the sun's depth map up to date with this frame's casters, redrawing as little as the
// planner allows. It leaves the shadow framebuffer bound and the viewport changed; Execute
// restores both.
void Renderer::UpdateShadowMap(RenderStats& stats) {
    if (!ShadowMapOn()) return;
    const int size = settings_.shadowMapSize;
    if (shadowTexSize_ != size) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns how much of the sample passes the depth test, as
        // sampler2DShadow needs; linear filtering then smooths the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so drawing and reading colour are turned off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: the shadow map framebuffer is incomplete; blob shadows only");
            // Zero makes ShadowMapOn false, so neither this setup nor the shadow variants are
            // tried again until new settings arrive.
            settings_.shadowMapSize = 0;
            return;
        }
        shadowTexSize_ = size;
        shadowValid_ = false;
    }

    const glm::vec3 dir = SafeNormalize(env_.sunDirection, glm::vec3(0, -1, 0));
    const float r = env_.shadowRadius;
    // lookAt breaks down when the view direction is parallel to up, so a nearly vertical sun uses
    // Z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(env_.shadowCentre - dir * (r * 2.0f), env_.shadowCentre, up);
    // The eye stands two radii back and the range ends at four, so casters up to two radii behind
    // or in front of the centre are kept. A radius of 50 puts the eye 100 away and the far plane
    // at 200.
    const glm::mat4 lightProj = glm::ortho(-r, r, -r, r, 0.1f, r * 4.0f);
    const glm::mat4 lightViewProj = lightProj * lightView;

    // Only the texels under casters that moved (or the whole map, when the sun, the covered
    // square or the size changed) are drawn again.
    if (!shadowValid_) shadowPlan_.Invalidate();
    shadowCasters_.clear();
    // Filled in the order of meshes_, skipping non-casters. The drawing loop below walks both
    // lists in step and relies on this order.
    for (const MeshItem& m : meshes_)
        if (m.castsShadow) shadowCasters_.push_back({CasterKey(m.mesh, m.model), LightTexels(m.centre, m.halfExtents, lightViewProj, size)});
    const ShadowMapPlanner::Plan& plan = shadowPlan_.Update(LightKey(lightViewProj, size), shadowCasters_, size);
    // Nothing changed, so the depth texture and shadowMatrix_ from the last update remain in use.
    if (!plan.full && plan.regions.empty()) return;

    // Moves clip coordinates from -1..1 to the 0..1 used for texture lookups and stored depth: -1
    // becomes 0 and 1 becomes 1.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = bias * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both faces, offset back: thin planes cast too and lit faces keep clear of acne.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    depth_->Use();
    const TexelRect whole{0, 0, size, size};
    for (std::size_t region = 0; region < (plan.full ? 1 : plan.regions.size()); ++region) {
        const TexelRect& area = plan.full ? whole : plan.regions[region];
        if (plan.full) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            // The scissor limits the clear as well as the drawing, so depth outside the region
            // survives.
            glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        std::size_t caster = 0;
        for (const MeshItem& m : meshes_) {
            if (!m.castsShadow) continue;
            // The counter advances before either test can skip the mesh; otherwise later casters
            // would be checked against another mesh's texels.
            if (!shadowCasters_[caster++].texels.Overlaps(area) || !m.mesh->Bind()) continue;
            depth_->Set("uLightMvp", lightViewProj * m.model);
            glDrawElements(GL_TRIANGLES, m.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            ++stats.shadowMapCasters;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set only after a completed draw; DrawMeshes leaves shadows out until then.
    shadowValid_ = true;
    ++stats.shadowMapUpdates;
}

// Draws the recorded lists into the bound framebuffer. Here target is the output size, scale
// converts logical UI units to output pixels, and sceneTarget, when given, receives the 3D view at
// sceneSize before it is copied over.
void Renderer::Execute(glm::ivec2 target, float scale, RenderStats& stats, RenderTarget* sceneTarget, glm::ivec2 sceneSize) {
    GLint bound = 0;
    // The shadow pass and the scene target both change the binding, so the caller's framebuffer is
    // remembered and put back.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    MarkPass(stats, -1);
    if (hasCamera_) {
        UpdateShadowMap(stats);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }
    MarkPass(stats, PassTimes::ShadowMap);
    // Built once for both UI passes: the world part is drawn inside the scene and the screen part
    // at the end, from the same vertices.
    uiBatcher_.Build(fonts_, scale, uiVertices_, uiBatches_);
    MarkPass(stats, PassTimes::UiBuild);
    glViewport(0, 0, target.x, target.y);
    // Clears obey the scissor and write masks, so state left by an earlier pass could leave part
    // of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glm::vec4 clear = hasCamera_ ? glm::vec4(env_.skyHorizon, 1.0f) : env_.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    if (hasCamera_ && sceneTarget) {
        sceneTarget->Bind();
        // The sky covers every pixel the meshes leave, so the colour needs no clear.
        glClear(GL_DEPTH_BUFFER_BIT);
        MarkPass(stats, PassTimes::Clear);
        // World UI clips must shrink with the scene: a window 1920 wide with a 1440-wide scene at
        // scale 1 gives 0.75.
        DrawScene(sceneSize, scale * static_cast<float>(sceneSize.x) / static_cast<float>(target.x), stats);
        // Scaled up (or resolved) onto the framebuffer the UI then draws over at full size.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
        glDisable(GL_SCISSOR_TEST);
        // Equal sizes map pixel to pixel, so there is nothing to filter.
        const bool nearest = sceneSize == target || settings_.blockyUpscale;
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, target.x, target.y, GL_COLOR_BUFFER_BIT, nearest ? GL_NEAREST : GL_LINEAR);
        // The screen UI that follows draws without depth, so the window's depth buffer is left alone.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        glViewport(0, 0, target.x, target.y);
        ++stats.drawCalls;
        MarkPass(stats, PassTimes::Upscale);
    } else {
        // As with the scene target, the sky fills the colour when there is a camera; without one
        // the colour must be cleared too.
        glClear(hasCamera_ ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MarkPass(stats, PassTimes::Clear);
        if (hasCamera_) DrawScene(target, scale, stats);
    }
    // Comes after any upscale, so the UI keeps the sharpness of the output size.
    DrawUi(target, scale, false, stats);
    MarkPass(stats, PassTimes::ScreenUi);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The order matters: blended meshes need the opaque scene and the sky already behind them, and
// blob shadows must lie on the ground before translucent surfaces cover them. Every pass after the
// opaque one tests depth but leaves it unchanged.
void Renderer::DrawScene(glm::ivec2 size, float uiScale, RenderStats& stats) {
    DrawMeshes(false, stats);
    MarkPass(stats, PassTimes::Opaque);
    DrawSky(stats);
    MarkPass(stats, PassTimes::Sky);
    DrawShadows(stats);
    MarkPass(stats, PassTimes::BlobShadows);
    DrawMeshes(true, stats);
    MarkPass(stats, PassTimes::Blended);
    DrawLines(stats);
    DrawQuads(stats);
    MarkPass(stats, PassTimes::Effects);
    DrawUi(size, uiScale, true, stats);
    MarkPass(stats, PassTimes::WorldUi);
}

void Renderer::DrawSky(RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly at the cleared depth of 1, so a strict less-than test would reject all
    // of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // If the cloud texture cannot be bound, the plain sky is drawn instead.
    const bool clouds = settings_.clouds && env_.cloudCover > 0.0f && clouds_->Bind(0);
    Shader& sky = clouds ? *skyClouds_ : *sky_;
    sky.Use();
    sky.Set("uInvViewProj", glm::inverse(projection_ * view_));
    sky.Set("uCameraPos", cameraPos_);
    sky.Set("uZenith", env_.skyZenith);
    sky.Set("uHorizon", env_.skyHorizon);
    sky.Set("uGround", env_.skyGround);
    sky.Set("uToSun", -SafeNormalize(env_.sunDirection, glm::vec3(0, -1, 0)));
    sky.Set("uSunColor", env_.sunColor);
    if (clouds) {
        sky.Set("uClouds", 0);
        sky.Set("uCloudColor", env_.cloudColor);
        sky.Set("uCloudCover", std::clamp(env_.cloudCover, 0.0f, 1.0f));
    }
    glBindVertexArray(emptyVao_);
    // The shader places the three corners at (-1, -1), (3, -1) and (-1, 3), one oversized triangle
    // that covers the screen without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Called twice a frame with the list split by alpha, so each mesh belongs to exactly one call.
// Meshes outside the view are counted and dropped before sorting.
void Renderer::DrawMeshes(bool blended, RenderStats& stats) {
    std::vector<MeshItem*> items;
    const Frustum view(projection_ * view_);
    for (MeshItem& m : meshes_) {
        if ((m.color.a < 0.999f) != blended) continue;
        if (view.Outside(m.centre, m.halfExtents)) ++stats.culled;
        else items.push_back(&m);
    }
    if (items.empty()) return;
    if (blended) {
        // Depth is taken at the model's origin, so large or interlocking translucent meshes are
        // ordered only as wholes.
        for (MeshItem* m : items) m->viewDepth = (view_ * m->model[3]).z;
        // View space looks down -z: the most negative z is the farthest.
        std::stable_sort(items.begin(), items.end(), [](const MeshItem* a, const MeshItem* b) { return a->viewDepth < b->viewDepth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Writing depth here would let a near translucent surface hide one drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        // Nearest first, so the depth test turns away hidden fragments before they are shaded. A
        // floor (flat, below the eye) hides only what lies under it, so it goes by its centre and
        // follows most of what stands on it instead of being shaded under all of it.
        for (MeshItem* m : items) {
            // Measures from the eye to the nearest point of the mesh's box, zero when the eye is
            // inside. With the centre 10 away along X and a half size of 2, the distance is 8 and
            // the key 64; squares sort the same, so no root is needed.
            const glm::vec3 outside = glm::max(glm::abs(cameraPos_ - m->centre) - m->halfExtents, glm::vec3(0.0f));
            m->viewDepth = glm::dot(outside, outside);
            const glm::vec3 h = m->halfExtents;
            // A plane 20 wide has a half size of 10, so it counts as flat while its half height is
            // at most 0.201.
            if (h.y <= 0.02f * std::max(h.x, h.z) + 1e-3f && m->centre.y + h.y < cameraPos_.y) {
                const glm::vec3 d = cameraPos_ - m->centre;
                m->viewDepth = std::max(m->viewDepth, glm::dot(d, d));
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const MeshItem* a, const MeshItem* b) { return a->viewDepth < b->viewDepth; });
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // These bits are common to all lit meshes of the call. Shadows also need a map that was really
    // drawn, and soft filtering means nothing without them.
    const unsigned shared = (FogOn() ? kFog : 0u) | (ShadowMapOn() && shadowValid_ ? kShadow | (settings_.softShadows ? kSoft : 0u) : 0u);
    if (shared & kShadow) {
        // The map stays on unit 1 for the whole loop, leaving unit 0 to the material textures.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glActiveTexture(GL_TEXTURE0);
    }
    // Done after the shadow map is bound, so the warming draws sample a proper depth texture.
    if (!blended) WarmPlainVariants(shared);
    // Items are drawn in recorded order; a program switch happens only where the variant changes.
    Shader* current = nullptr;
    for (MeshItem* m : items) {
        // Lit at the corners, an sRGB texture's texels multiply the display-space light as stored
        // (no decode and re-encode per pixel), and faceted meshes take their vertex normals.
        const bool raw = settings_.vertexLighting && !m->unlit && skipDecode_ && m->texture && m->texture->Srgb();
        const bool textured = m->texture && m->texture->Bind(0, !raw);
        // Fog begins at fogStart, so a mesh wholly nearer than that takes the variant without it.
        const bool fogged = (shared & kFog) && glm::length(glm::abs(cameraPos_ - m->centre) + m->halfExtents) >= env_.fogStart;
        // Unlit meshes take neither fog, shadow nor reflection, which keeps them to two variants.
        const unsigned features = m->unlit ? (kUnlit | (textured ? kTextured : 0u))
                                           : ((fogged ? shared : shared & ~kFog) | (textured ? kTextured : 0u) | (textured && raw ? kRawTexels : 0u) |
                                              (m->flat && !settings_.vertexLighting ? kFlat : 0u) |
                                              (m->reflectivity > 0.0f ? kReflect : 0u) | (settings_.vertexLighting ? kVertexLit : 0u));
        Shader* lit = LitVariant(features);
        if (!lit || !m->mesh->Bind()) continue;
        // Uniforms belong to a program, so camera and light values are sent only on a switch,
        // while the values that differ per mesh are sent below for each one.
        if (lit != current) {
            current = lit;
            lit->Use();
            lit->Set("uViewProj", projection_ * view_);
            lit->Set("uTexture", 0);
            SetLightingUniforms(*lit);
            if (features & kShadow) {
                lit->Set("uShadowMap", 1);
                lit->Set("uShadowMatrix", shadowMatrix_);
                // The four soft samples sit 0.75 of a texel from the centre on each axis, so their
                // filtered footprints overlap into one smooth edge.
                lit->Set("uShadowParams", glm::vec2(0.75f / static_cast<float>(shadowTexSize_), std::clamp(env_.shadowStrength, 0.0f, 1.0f)));
            }
        }
        if (m->doubleSided) glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // A mirrored transform turns front faces around.
        glFrontFace(glm::determinant(glm::mat3(m->model)) < 0 ? GL_CW : GL_CCW);
        lit->Set("uModel", m->model);
        // The inverse transpose keeps normals perpendicular under uneven scaling, where the model
        // matrix itself would tilt them.
        lit->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(m->model))));
        lit->Set("uColor", m->color);
        lit->Set("uEmission", m->emission);
        lit->Set("uSpecular", m->specular);
        if (features & kReflect) lit->Set("uReflectivity", m->reflectivity);
        glDrawElements(GL_TRIANGLES, m->mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshes;
        stats.triangles += m->mesh->IndexCount() / 3;
    }
    // Winding goes back to GL's default. Depth writes go back on because a later depth clear obeys
    // the mask.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

// Draws all blob shadows as horizontal quads in one call, blended over the opaque scene.
void Renderer::DrawShadows(RenderStats& stats) {
    if (shadows_.empty()) return;
    struct V {
        glm::vec3 p;
        glm::vec4 d;
    };
    std::vector<V> verts;
    verts.reserve(shadows_.size() * 6);
    for (const ShadowItem& s : shadows_) {
        // Raised a centimetre-sized step of 0.01 and, with the negative polygon offset below,
        // drawn towards the viewer, so the quad does not flicker against the ground.
        glm::vec3 c = s.point + glm::vec3(0.0f, 0.01f, 0.0f);
        glm::vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 2, 1, 0, 3, 2}) {
            glm::vec2 q = corner[i];
            verts.push_back({c + glm::vec3(q.x, 0.0f, q.y) * s.radius, glm::vec4(q, s.opacity, 0.0f)});
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    shadow_->Use();
    shadow_->Set("uViewProj", projection_ * view_);
    shadow_->Set("uShadowColor", env_.blobShadowColor);
    SetLightingUniforms(*shadow_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    // New storage each time lets the driver keep the old contents for draws still in progress, so
    // refilling the buffer does not have to wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
    glEnableVertexAttribArray(1);
    // dynVao_ is shared with DrawColouredVertices, whose vertices have another layout, so both
    // functions set the pointers before every draw.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, d)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.blobShadows += static_cast<int>(shadows_.size());
}

void Renderer::DrawLines(RenderStats& stats) {
    if (lines_.empty()) return;
    DrawColouredVertices(lines_, GL_LINES);
    ++stats.drawCalls;
    stats.lines += static_cast<int>(lines_.size() / 2);
}

void Renderer::DrawQuads(RenderStats& stats) {
    if (quads_.empty()) return;
    glDisable(GL_CULL_FACE);  // particles face the camera from either winding
    DrawColouredVertices(quads_, GL_TRIANGLES);
    ++stats.drawCalls;
}

// Shared by lines and billboards. They are hidden by nearer meshes but write no depth, so
// overlapping particles do not cut holes in each other. They are blended in recorded order,
// without sorting.
void Renderer::DrawColouredVertices(const std::vector<LineVertex>& vertices, unsigned glMode) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    line_->Use();
    line_->Set("uViewProj", projection_ * view_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)), vertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glDrawArrays(static_cast<GLenum>(glMode), 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(GL_TRUE);
}

// Draws either the world-space batches or the screen batches, keeping their order, since later
// quads must cover earlier ones.
void Renderer::DrawUi(glm::ivec2 target, float scale, bool world, RenderStats& stats) {
    if (uiBatches_.empty()) return;
    bool any = false;
    for (const UiBatch& b : uiBatches_) any = any || ((b.space >= 0) == world);
    // Returning early saves uploading the vertices for a pass with nothing to draw.
    if (!any) return;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The whole array is uploaded for either pass, because each batch's first index counts from
    // its start.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The logical viewport maps onto the whole target, so a scaled capture scales the UI.
    glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y), 0.0f, -1.0f, 1.0f);
    // World batches go from UI units to the world by their own matrix, then through the camera,
    // and are tested against the scene's depth.
    glm::mat4 viewProj = projection_ * view_;
    const auto& spaces = uiBatcher_.WorldSpaces();
    for (const UiBatch& b : uiBatches_) {
        if ((b.space >= 0) != world) continue;
        // Untextured quads with nothing to shape skip the texture too.
        Shader& ui = *ui_[b.shape == 0 && !b.texture ? 3 : std::clamp(b.shape, 0, 2)];
        ui.Use();
        ui.Set("uTexture", 0);
        if (b.space >= 0) {
            if (!hasCamera_) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            ui.Set("uMatrix", viewProj * spaces[b.space]);
        } else {
            glDisable(GL_DEPTH_TEST);
            ui.Set("uMatrix", screen);
        }
        if (b.clipped) {
            Rect c = b.clip.Scaled(scale);
            // Rounded outwards so a fractional clip never cuts a partly covered pixel: 10.3 to
            // 20.6 becomes 10 to 21.
            int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
            int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
            glEnable(GL_SCISSOR_TEST);
            // GL measures the scissor from the bottom edge, the UI from the top. In a target 600
            // high, a clip ending at 100 starts at 500. Negative sizes are a GL error, hence the
            // floor of zero.
            glScissor(x0, target.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        Texture* tex = b.texture ? b.texture : white_.get();
        if (!tex->Bind(0)) continue;
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        // Each quad is two triangles, so six vertices.
        stats.uiQuads += b.count / 6;
    }
    // Leaves scissor and depth test off, so the last batch's clip cannot limit what is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace rs
