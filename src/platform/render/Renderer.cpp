#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/Log.h"
#include "platform/render/GpuContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"
#include "platform/render/TextLayout.h"

namespace rs {
namespace {

// Lighting is done in linear space on sRGB inputs; fog and sky blend in display space so their
// colours match the values set in Environment.
constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kLitFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uFlat;
uniform int uUnlit;
uniform float uSpecular;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, max amount (0 = off)
layout(location = 0) out vec4 oColor;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
void main() {
    vec4 base = uColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv);
    vec3 col;
    if (uUnlit == 1) {
        col = base.rgb + uEmission;
    } else {
        vec3 n = uFlat == 1 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
        if (uFlat == 0 && !gl_FrontFacing) n = -n;
        vec3 albedo = toLinear(base.rgb);
        float ndl = dot(n, uToSun);
        // A little wrap keeps the shaded side soft instead of flat ambient.
        float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
        vec3 ambient = mix(toLinear(uAmbientGround), toLinear(uAmbientSky), n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(v + uToSun);
        float spec = uSpecular * pow(max(dot(n, h), 0.0), 40.0) * step(0.0, ndl);
        vec3 sun = toLinear(uSunColor);
        vec3 lit = albedo * (ambient + sun * diffuse) + sun * spec;
        col = toDisplay(lit) + uEmission;
        float d = length(uCameraPos - vWorld);
        float f = uFog.z * smoothstep(uFog.x, uFog.y, d);
        col = mix(col, uFogColor, f);
    }
    oColor = vec4(col, base.a);
}
)";

constexpr const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float h = dir.y;
    vec3 col = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.55)) : mix(uHorizon, uGround, pow(-h, 0.35));
    float s = max(dot(dir, uToSun), 0.0);
    col += uSunColor * (0.9 * pow(s, 900.0) + 0.18 * pow(s, 24.0));
    oColor = vec4(col, 1.0);
}
)";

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

constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
const float TWO_PI = 6.2831853;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float radius = vParams.x;
    if (radius > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    if (vParams.y > 0.5) {
        float a = atan(vShape.y, vShape.x);
        float rel = vParams.y < 1.5 ? a - vParams.w : vParams.w - a;
        rel = mod(rel + 4.0 * TWO_PI, TWO_PI);
        float edge = (vParams.z * TWO_PI - rel) * length(vShape.xy);
        c.a *= clamp(edge / max(fwidth(vShape.x), 1e-4) + 0.5, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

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

std::unique_ptr<Renderer> Renderer::Create(GlslDialect dialect) {
    if (!GpuContext::Current()) {
        Log::Error("renderer: no GL context is current");
        return nullptr;
    }
    auto r = std::unique_ptr<Renderer>(new Renderer(dialect));
    if (!r->Init()) return nullptr;
    return r;
}

Renderer::Renderer(GlslDialect dialect) : dialect_(dialect) {}

bool Renderer::Init() {
    lit_ = Shader::Compile("lit", kLitVs, kLitFs, dialect_);
    sky_ = Shader::Compile("sky", kSkyVs, kSkyFs, dialect_);
    shadow_ = Shader::Compile("blob shadow", kShadowVs, kShadowFs, dialect_);
    line_ = Shader::Compile("debug line", kLineVs, kLineFs, dialect_);
    ui_ = Shader::Compile("ui", kUiVs, kUiFs, dialect_);
    if (!lit_ || !sky_ || !shadow_ || !line_ || !ui_) return false;

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);

    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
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

    white_ = Texture::Create(Bitmap(1, 1, {255, 255, 255, 255}), TextureOptions{false, false, false});
    return true;
}

Renderer::~Renderer() {
    if (!GpuContext::Current()) return;
    GLuint vaos[3] = {emptyVao_, dynVao_, uiVao_};
    GLuint vbos[2] = {dynVbo_, uiVbo_};
    glDeleteVertexArrays(3, vaos);
    glDeleteBuffers(2, vbos);
}

void Renderer::BeginFrame(glm::ivec2 viewport) {
    viewport_ = glm::max(viewport, glm::ivec2(1));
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
    if (!FiniteMatrix(view) || !FiniteMatrix(projection)) {
        Log::Warning("renderer: camera matrix is not finite; the 3D view is skipped this frame");
        hasCamera_ = false;
        return;
    }
    view_ = view;
    projection_ = projection;
    cameraPos_ = glm::vec3(glm::inverse(view)[3]);
    hasCamera_ = true;
}

void Renderer::ClearCamera() { hasCamera_ = false; }

void Renderer::DrawMesh(Mesh& mesh, const glm::mat4& model, const Material& m) {
    if (mesh.IndexCount() == 0 || !FiniteMatrix(model)) return;
    MeshItem item{&mesh, model, m.BaseColor(), glm::vec3(m.Emission()), m.GetTexture(), m.flatShading, m.unlit,
                  m.doubleSided, m.specular, 0.0f};
    meshes_.push_back(std::move(item));
}

void Renderer::DrawBlobShadow(glm::vec3 p, float radius, float opacity) {
    if (!(radius > 0.0f) || !(opacity > 0.0f) || !std::isfinite(p.x + p.y + p.z)) return;
    shadows_.push_back({p, radius, std::min(opacity, 1.0f)});
}

void Renderer::DrawLine(glm::vec3 a, glm::vec3 b, glm::vec4 colour) {
    lines_.push_back({a, colour});
    lines_.push_back({b, colour});
}

void Renderer::DrawBillboard(glm::vec3 centre, float size, glm::vec4 colour) {
    if (!hasCamera_ || !(size > 0.0f) || !std::isfinite(centre.x + centre.y + centre.z)) return;
    // The camera's right and up axes are the first two rows of the view matrix.
    const glm::vec3 right = glm::vec3(view_[0][0], view_[1][0], view_[2][0]) * (size * 0.5f);
    const glm::vec3 up = glm::vec3(view_[0][1], view_[1][1], view_[2][1]) * (size * 0.5f);
    const glm::vec3 corner[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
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
    return f ? TextLayout::Measure(*f, text, wrapWidth, style.lineSpacing) : glm::vec2(0.0f);
}

void Renderer::PushClip(const Rect& r) { uiBatcher_.PushClip(r); }
void Renderer::PopClip() { uiBatcher_.PopClip(); }
void Renderer::SetUiTransform(const glm::mat3& m) { uiBatcher_.SetTransform(m); }
void Renderer::BeginWorldUi(const glm::mat4& worldFromUi) { uiBatcher_.BeginWorld(worldFromUi); }
void Renderer::EndWorldUi() { uiBatcher_.EndWorld(); }

void Renderer::RequestCapture(std::string path, int scale) {
    if (path.empty()) {
        Log::Error("screenshot: no file name given");
        return;
    }
    captures_.push_back({std::move(path), std::clamp(scale, 1, 16)});
}

void Renderer::EndFrame() {
    if (!inFrame_) {
        Log::Warning("renderer: EndFrame without BeginFrame");
        return;
    }
    inFrame_ = false;
    RenderStats stats;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Execute(viewport_, 1.0f, stats);
    lastStats_ = stats;
    lastCaptures_.clear();
    std::vector<Capture> pending;
    pending.swap(captures_);
    for (const Capture& c : pending) RunCapture(c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
}

Bitmap Renderer::ReadFrame() const { return RenderTarget::ReadDefault(viewport_); }

int Renderer::FitScale(int scale) const {
    int limit = RenderTarget::MaxSize();
    int fitted = std::clamp(scale, 1, 16);
    while (fitted > 1 && (viewport_.x * fitted > limit || viewport_.y * fitted > limit)) --fitted;
    if (fitted != scale) Log::Warning("screenshot: {}x scale exceeds the driver's {} px limit; using {}x", scale, limit, fitted);
    return fitted;
}

Bitmap Renderer::RenderOffscreen(int requested) {
    int scale = FitScale(requested);
    glm::ivec2 size = viewport_ * scale;
    // Supersampled captures need no multisampling of their own.
    auto target = RenderTarget::Create(size, scale == 1 ? 4 : 0);
    if (!target) {
        Log::Error("screenshot: cannot make a {}x{} off-screen target", size.x, size.y);
        return {};
    }
    target->Bind();
    RenderStats ignored;
    Execute(size, static_cast<float>(scale), ignored);
    Bitmap pixels = target->Read();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport_.x, viewport_.y);
    return pixels;
}

void Renderer::RunCapture(const Capture& c) {
    Bitmap pixels = RenderOffscreen(c.scale);
    if (pixels.Empty()) return;
    if (pixels.SavePng(c.path)) {
        Log::Info("screenshot: saved {} ({}x{})", c.path, pixels.Width(), pixels.Height());
        lastCaptures_.push_back(c.path);
    }
}

void Renderer::SetLightingUniforms(Shader& s) {
    glm::vec3 toSun = -SafeNormalize(env_.sunDirection, glm::vec3(0, -1, 0));
    s.Set("uCameraPos", cameraPos_);
    s.Set("uToSun", toSun);
    s.Set("uSunColor", env_.sunColor * env_.sunIntensity);
    s.Set("uAmbientSky", env_.ambientSky * env_.ambientIntensity);
    s.Set("uAmbientGround", env_.ambientGround * env_.ambientIntensity);
    s.Set("uFogColor", env_.fogColor);
    s.Set("uFog", glm::vec3(env_.fogStart, std::max(env_.fogEnd, env_.fogStart + 0.01f), env_.fog ? env_.fogMaxAmount : 0.0f));
}

void Renderer::Execute(glm::ivec2 target, float scale, RenderStats& stats) {
    glViewport(0, 0, target.x, target.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glm::vec4 clear = hasCamera_ ? glm::vec4(env_.skyHorizon, 1.0f) : env_.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hasCamera_) {
        DrawSky(stats);
        DrawMeshes(false, stats);
        DrawShadows(stats);
        DrawMeshes(true, stats);
        DrawLines(stats);
        DrawQuads(stats);
    }
    DrawUi(target, scale, stats);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::DrawSky(RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    sky_->Set("uInvViewProj", glm::inverse(projection_ * view_));
    sky_->Set("uCameraPos", cameraPos_);
    sky_->Set("uZenith", env_.skyZenith);
    sky_->Set("uHorizon", env_.skyHorizon);
    sky_->Set("uGround", env_.skyGround);
    sky_->Set("uToSun", -SafeNormalize(env_.sunDirection, glm::vec3(0, -1, 0)));
    sky_->Set("uSunColor", env_.sunColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void Renderer::DrawMeshes(bool blended, RenderStats& stats) {
    std::vector<MeshItem*> items;
    for (MeshItem& m : meshes_)
        if ((m.color.a < 0.999f) == blended) items.push_back(&m);
    if (items.empty()) return;
    if (blended) {
        for (MeshItem* m : items) m->viewDepth = (view_ * m->model[3]).z;
        // View space looks down -z: the most negative z is the farthest.
        std::stable_sort(items.begin(), items.end(), [](const MeshItem* a, const MeshItem* b) { return a->viewDepth < b->viewDepth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    lit_->Use();
    lit_->Set("uViewProj", projection_ * view_);
    lit_->Set("uTexture", 0);
    SetLightingUniforms(*lit_);
    for (MeshItem* m : items) {
        if (!m->mesh->Bind()) continue;
        if (m->doubleSided) glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // A mirrored transform turns front faces around.
        glFrontFace(glm::determinant(glm::mat3(m->model)) < 0 ? GL_CW : GL_CCW);
        lit_->Set("uModel", m->model);
        lit_->Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(m->model))));
        lit_->Set("uColor", m->color);
        lit_->Set("uEmission", m->emission);
        lit_->Set("uFlat", m->flat ? 1 : 0);
        lit_->Set("uUnlit", m->unlit ? 1 : 0);
        lit_->Set("uSpecular", m->specular);
        bool textured = m->texture && m->texture->Bind(0);
        lit_->Set("uUseTexture", textured ? 1 : 0);
        glDrawElements(GL_TRIANGLES, m->mesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshes;
        stats.triangles += m->mesh->IndexCount() / 3;
    }
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void Renderer::DrawShadows(RenderStats& stats) {
    if (shadows_.empty()) return;
    struct V {
        glm::vec3 p;
        glm::vec4 d;
    };
    std::vector<V> verts;
    verts.reserve(shadows_.size() * 6);
    for (const ShadowItem& s : shadows_) {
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, d)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.blobShadows += static_cast<int>(shadows_.size());
}

void Renderer::DrawLines(RenderStats& stats) {
    if (lines_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    line_->Use();
    line_->Set("uViewProj", projection_ * view_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines_.size() * sizeof(LineVertex)), lines_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.lines += static_cast<int>(lines_.size() / 2);
}

void Renderer::DrawQuads(RenderStats& stats) {
    if (quads_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    line_->Use();
    line_->Set("uViewProj", projection_ * view_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(LineVertex)), quads_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void Renderer::DrawUi(glm::ivec2 target, float scale, RenderStats& stats) {
    uiBatcher_.Build(fonts_, scale, uiVertices_, uiBatches_);
    if (uiBatches_.empty()) return;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    ui_->Use();
    ui_->Set("uTexture", 0);
    // The logical viewport maps onto the whole target, so a scaled capture scales the UI.
    glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y), 0.0f, -1.0f, 1.0f);
    glm::mat4 viewProj = projection_ * view_;
    const auto& spaces = uiBatcher_.WorldSpaces();
    for (const UiBatch& b : uiBatches_) {
        if (b.space >= 0) {
            if (!hasCamera_) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            ui_->Set("uMatrix", viewProj * spaces[b.space]);
        } else {
            glDisable(GL_DEPTH_TEST);
            ui_->Set("uMatrix", screen);
        }
        if (b.clipped) {
            Rect c = b.clip.Scaled(scale);
            int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
            int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, target.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        Texture* tex = b.texture ? b.texture : white_.get();
        if (!tex->Bind(0)) continue;
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        stats.uiQuads += b.count / 6;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace rs
