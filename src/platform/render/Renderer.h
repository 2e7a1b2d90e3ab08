#pragma once
// The frame API the component layer feeds. A frame is recorded between BeginFrame and EndFrame
// (meshes, blob shadows, debug lines, then 2D/UI drawing in submission order) and executed in
// EndFrame: the sun's shadow map where a caster moved, opaque meshes, the sky (last, only where
// nothing covers it), blob shadows, blended meshes back to front, debug lines and world-space
// UI make the 3D view, drawn at the settings' render scale and scaled up; the screen UI goes
// on top at full resolution. Recording keeps pointers to meshes: they must outlive EndFrame.
// Captures requested during a frame replay the same recording off-screen at a scale factor,
// with the full-resolution 3D view.
//
// 2D coordinates are the viewport's pixels, origin top-left, y down.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/Environment.h"
#include "platform/render/FillMethod.h"
#include "platform/render/FontCache.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rect.h"
#include "platform/render/ShaderSource.h"
#include "platform/render/ShadowMapPlanner.h"
#include "platform/render/TextStyle.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatcher.h"

namespace rs {

class Shader;
class RenderTarget;

// Milliseconds each stage of the last frame took, measured with glFinish at every boundary
// (so the stages run one after another instead of overlapping); filled only while pass
// timing is on, for profiling.
struct PassTimes {
    enum Pass { ShadowMap, UiBuild, Clear, Opaque, Sky, BlobShadows, Blended, Effects, WorldUi, Upscale, ScreenUi, kCount };
    static const char* Name(int pass);
    double ms[kCount] = {};
};

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int triangles = 0;
    int blobShadows = 0;
    int lines = 0;
    int uiQuads = 0;
    int shadowMapUpdates = 0;
    int shadowMapCasters = 0;  // casters drawn into the shadow map: those over what changed, or all
    int culled = 0;  // meshes left out because they lie outside the camera's view
    PassTimes passes;
};

class Renderer {
public:
    // Needs a current GL context; null (logged) when a built-in shader fails.
    static std::unique_ptr<Renderer> Create(GlslDialect dialect = GlslDialect::Core330);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- recording ---
    void BeginFrame(glm::ivec2 viewport);
    // Without a camera the frame draws no sky or 3D, only the clear colour and 2D.
    void SetCamera(const glm::mat4& view, const glm::mat4& projection);
    void ClearCamera();
    Environment& Env() { return env_; }
    const Environment& Env() const { return env_; }

    // `castsShadow` puts the mesh into the sun's shadow map (when the settings keep one).
    void DrawMesh(Mesh& mesh, const glm::mat4& model, const Material& material, bool castsShadow = true);
    // A soft dark disc lying on the ground at `groundPoint`.
    void DrawBlobShadow(glm::vec3 groundPoint, float radius, float opacity = 0.5f);
    void DrawLine(glm::vec3 a, glm::vec3 b, glm::vec4 colour);
    // A flat-coloured square of side `size` facing the camera (particles); after SetCamera.
    void DrawBillboard(glm::vec3 centre, float size, glm::vec4 colour);

    void DrawRect(const Rect& r, glm::vec4 colour, float cornerRadius = 0.0f);
    void DrawImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint = glm::vec4(1.0f),
                   float cornerRadius = 0.0f, Rect uv = {0, 0, 1, 1});
    void DrawFillImage(const Rect& r, std::shared_ptr<Texture> texture, glm::vec4 tint, FillMethod method, float amount,
                       FillOrigin origin = FillOrigin::Left, bool clockwise = true, float cornerRadius = 0.0f);
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);
    void PushClip(const Rect& r);
    void PopClip();
    // Maps the corners of the 2D drawing that follows (affine on (x, y, 1), same space as its
    // rectangles: pixels y down, or a world UI plane's units); identity turns it off. Clip
    // regions are not transformed.
    void SetUiTransform(const glm::mat3& m);
    void BeginWorldUi(const glm::mat4& worldFromUi);
    void EndWorldUi();

    // --- execution ---
    // Draws the recording into the window's back buffer, then runs pending captures.
    void EndFrame();
    // Writes a PNG of this frame at `scale` times the viewport size, during EndFrame.
    void RequestCapture(std::string path, int scale = 1);
    // Captures written by the last EndFrame (paths); failed ones are logged and left out.
    const std::vector<std::string>& LastCaptures() const { return lastCaptures_; }
    // The back buffer after EndFrame and before the window presents it.
    Bitmap ReadFrame() const;
    // Executes the recording so far off-screen at `scale` times the viewport and returns the
    // pixels (empty, logged, when the target cannot be made). The recording stays open.
    Bitmap RenderOffscreen(int scale);

    // Render scale, multisampling and shadows of the window's frames (captures keep full scale).
    void SetSettings(const RenderSettings& settings);
    const RenderSettings& Settings() const { return settings_; }
    // The context draws on the CPU (llvmpipe and kin), where every pixel counts.
    bool SoftwareRasteriser() const { return software_; }
    // The 3D view's size in pixels for the window's frame.
    glm::ivec2 SceneSize() const;

    const RenderStats& Stats() const { return lastStats_; }
    // Times each stage of the window's frames into Stats().passes; slows the frame down.
    void SetPassTiming(bool on) { passTiming_ = on; }
    glm::ivec2 Viewport() const { return viewport_; }
    const glm::mat4& View() const { return view_; }
    const glm::mat4& Projection() const { return projection_; }
    FontCache& Fonts() { return fonts_; }

private:
    struct MeshItem {
        Mesh* mesh;
        glm::mat4 model;
        glm::vec4 color;
        glm::vec3 emission;
        std::shared_ptr<Texture> texture;
        bool flat, unlit, doubleSided, castsShadow;
        float specular, reflectivity;
        float viewDepth;
        glm::vec3 centre, halfExtents;  // world-space box around the mesh
    };
    struct ShadowItem {
        glm::vec3 point;
        float radius, opacity;
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    struct Capture {
        std::string path;
        int scale;
    };

    explicit Renderer(GlslDialect dialect);
    bool Init();
    // `sceneTarget` (may be null) takes the 3D view at `sceneSize` before it is scaled onto
    // the bound framebuffer of `target` pixels.
    void Execute(glm::ivec2 target, float scale, RenderStats& stats, RenderTarget* sceneTarget, glm::ivec2 sceneSize);
    void DrawScene(glm::ivec2 size, float uiScale, RenderStats& stats);
    void DrawSky(RenderStats& stats);
    void DrawMeshes(bool blended, RenderStats& stats);
    void DrawShadows(RenderStats& stats);
    void DrawLines(RenderStats& stats);
    // World-space batches (part of the 3D view) or the screen's.
    void DrawUi(glm::ivec2 target, float scale, bool world, RenderStats& stats);
    void UpdateShadowMap(RenderStats& stats);
    Shader* LitVariant(unsigned features);
    // A software rasteriser turns a program into machine code at its first draw (~10 ms there):
    // the untextured variants the settings can pick are drawn once, covering nothing, with the
    // opaque pass's state, so a car first seen later does not stall its frame.
    void WarmPlainVariants(unsigned shared);
    void DrawQuads(RenderStats& stats);
    // Depth-tested, blended, unlit vertices with a colour each: debug lines and particle quads.
    void DrawColouredVertices(const std::vector<LineVertex>& vertices, unsigned glMode);
    void SetLightingUniforms(Shader& s);
    bool FogOn() const;
    bool ShadowMapOn() const;
    RenderTarget* SceneTarget(glm::ivec2 size, int samples);
    void RunCapture(const Capture& c);
    int FitScale(int scale) const;

    GlslDialect dialect_;
    std::unique_ptr<Shader> sky_, skyClouds_, shadow_, line_, depth_;
    std::unique_ptr<Shader> ui_[4];  // by UiBatch::shape, then plain colour
    std::unique_ptr<Shader> lit_[512];  // by feature bits, compiled on first use
    bool litFailed_[512] = {};
    bool litWarmed_[512] = {};
    std::shared_ptr<Texture> clouds_;
    RenderSettings settings_;
    bool software_ = false;
    bool skipDecode_ = false;  // textures can be sampled without their sRGB decode
    std::unique_ptr<RenderTarget> sceneTarget_;
    int sceneSamples_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowTexSize_ = 0;
    ShadowMapPlanner shadowPlan_;
    std::vector<ShadowMapPlanner::Caster> shadowCasters_;  // this frame's, reused
    bool shadowValid_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    unsigned emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
    std::shared_ptr<Texture> white_;
    FontCache fonts_;
    UiBatcher uiBatcher_;
    Environment env_;

    glm::ivec2 viewport_{0};
    bool hasCamera_ = false;
    glm::mat4 view_{1.0f}, projection_{1.0f};
    glm::vec3 cameraPos_{0.0f};
    std::vector<MeshItem> meshes_;
    std::vector<ShadowItem> shadows_;
    std::vector<LineVertex> lines_;
    std::vector<LineVertex> quads_;
    std::vector<Capture> captures_;
    std::vector<std::string> lastCaptures_;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiBatch> uiBatches_;
    RenderStats lastStats_;
    bool inFrame_ = false;
    bool passTiming_ = false;
    // Ends the stage running since the last mark (when timing): waits for it and books its time.
    void MarkPass(RenderStats& stats, int pass);
    double passStart_ = 0.0;
};

}  // namespace rs
