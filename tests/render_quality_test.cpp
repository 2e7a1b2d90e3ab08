// Graphics quality: the saved choice, what each level costs, and that the cheaper paths
// (scaled 3D view, shadow map) draw what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "log_expectations_support.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Environment.h"
#include "platform/render/Frustum.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Mesh.h"
#include "platform/render/RasteriserThreads.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "render_window_support.h"

namespace rs {
namespace {

// For gives two threads a core, never fewer than 2 nor more than 16: 15 cores would make 30 and
// are held to 16, and an unknown count of 0 still gives 2. Prepare fills in LP_NUM_THREADS only
// when it is unset, so the 5 set here must survive it. The variable belongs to the whole process,
// so the test puts back what it found.
TEST(RasteriserThreads, TwoPerCoreWithinTheDriversLimitAndTheUsersChoiceStands) {
    for (auto [cores, threads] : {std::pair{1, 2}, {2, 4}, {3, 6}, {8, 16}, {15, 16}, {0, 2}}) EXPECT_EQ(RasteriserThreads::For(cores), threads) << cores;
    const char* before = std::getenv("LP_NUM_THREADS");
    // The value is copied because setenv and unsetenv can invalidate the pointer getenv returned;
    // afterwards `before` is only tested for null.
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "5", 1);
    RasteriserThreads::Prepare();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "5");
    unsetenv("LP_NUM_THREADS");
    RasteriserThreads::Prepare();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_GE(std::atoi(std::getenv("LP_NUM_THREADS")), 2);
    if (before) setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
}

// Parse ignores case but not stray characters: "MEDIUM" is accepted, while "Low " with its
// trailing space gives no value, just as an unknown or empty name does.
TEST(GraphicsQuality, NamesAndRenderersAreRecognised) {
    struct Case {
        const char* text;
        std::optional<GraphicsQuality> quality;
    };
    for (const Case& c : {Case{"Low", GraphicsQuality::Low}, Case{"MEDIUM", GraphicsQuality::Medium}, Case{"high", GraphicsQuality::High},
                          Case{"Ultra", std::nullopt}, Case{"", std::nullopt}, Case{"Low ", std::nullopt}})
        EXPECT_EQ(GraphicsQualities::Parse(c.text), c.quality) << c.text;
    // Name writes the text that is saved in the preferences, so Parse has to read each of its
    // results back to the same level.
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        EXPECT_EQ(GraphicsQualities::Parse(GraphicsQualities::Name(q)), q);

    // The Intel string holds the word Mesa, yet it is real hardware. Matching on Mesa instead of
    // on the rasteriser's own name would wrongly put such machines on the software settings.
    EXPECT_TRUE(GraphicsQualities::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(GraphicsQualities::IsSoftwareRenderer("Google SwiftShader"));
    EXPECT_FALSE(GraphicsQualities::IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(GraphicsQualities::IsSoftwareRenderer("Adreno (TM) 640"));
}

// Neighbouring levels may share a value, so most checks allow equality. The strict ones are the
// step from no shadow map at Low to some map at Medium, and the reduced scale at Medium on a
// software renderer.
TEST(GraphicsQuality, EachStepUpCostsMoreAndSoftwareNeverMultisamples) {
    for (bool software : {true, false}) {
        const RenderSettings low = GraphicsQualities::For(GraphicsQuality::Low, software);
        const RenderSettings medium = GraphicsQualities::For(GraphicsQuality::Medium, software);
        const RenderSettings high = GraphicsQualities::For(GraphicsQuality::High, software);
        EXPECT_LE(low.renderScale, medium.renderScale);
        EXPECT_LE(medium.renderScale, high.renderScale);
        EXPECT_EQ(low.shadowMapSize, 0) << "low quality keeps blob shadows only";
        EXPECT_GT(medium.shadowMapSize, 0);
        EXPECT_LE(medium.shadowMapSize, high.shadowMapSize);
        if (software) {
            EXPECT_EQ(high.msaaSamples, 0);
            EXPECT_LT(medium.renderScale, 1.0f) << "the automatic choice on a CPU rasteriser draws a smaller 3D view";
        }
    }
    // These two answers are also what CurrentQuality falls back to when no usable choice is saved.
    EXPECT_EQ(GraphicsQualities::Automatic(true), GraphicsQuality::Medium);
    EXPECT_EQ(GraphicsQualities::Automatic(false), GraphicsQuality::High);
}

// ChooseQuality stores the level's name and CurrentQuality reads it back. "Ultra" is written
// straight into the store, past ChooseQuality, as a hand-edited file might hold it; reading it
// logs the line announced at the top and gives the same Medium as an empty store.
TEST(GraphicsQuality, ChoiceIsSavedAndABadSavedValueFallsBackToAutomatic) {
    rs::testing::ExpectLogLine("is not Low, Medium or High; choosing automatically");
    Engine engine(EngineOptions{true, true, 1});
    PreferenceStore& prefs = PrefsService::Of(engine).store;
    EXPECT_EQ(RenderModule::CurrentQuality(engine), GraphicsQuality::Medium) << "headless assumes a software renderer";
    RenderModule::ChooseQuality(engine, GraphicsQuality::Low);
    EXPECT_EQ(prefs.GetString(RenderModule::kQualityKey), "Low");
    EXPECT_EQ(RenderModule::CurrentQuality(engine), GraphicsQuality::Low);
    prefs.SetString(RenderModule::kQualityKey, "Ultra");
    EXPECT_EQ(RenderModule::CurrentQuality(engine), GraphicsQuality::Medium);
}

TEST(Frustum, BoxesOutsideAnyPlaneAreTurnedAway) {
    // Looking down -z from the origin, 60 degrees high, square, 1 to 100 units deep.
    const Frustum f(glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f));
    struct Case {
        glm::vec3 centre, half;
        bool outside;
        const char* what;
    };
    // At 10 units deep the view reaches 10 * tan(30 degrees), about 5.8, to each side. The box at
    // x = 7 with half width 2 starts at 5 and so counts as visible, while the one at x = 30 starts
    // at 29 and is outside. A box is turned away only when all of it lies beyond one plane, which
    // is why the boxes around the eye stay.
    for (const Case& c : {Case{{0, 0, -10}, {1, 1, 1}, false, "straight ahead"},
                          Case{{0, 0, 10}, {1, 1, 1}, true, "behind"},
                          Case{{0, 0, 0.5f}, {2, 2, 2}, false, "around the eye"},
                          Case{{30, 0, -10}, {1, 1, 1}, true, "far to the right"},
                          Case{{7, 0, -10}, {2, 1, 1}, false, "straddling the right edge"},
                          Case{{0, -30, -10}, {1, 1, 1}, true, "below"},
                          Case{{0, 0, -150}, {1, 1, 1}, true, "beyond the far plane"},
                          Case{{0, -1, 0}, {200, 0.1f, 200}, false, "a ground plane the eye stands on"}})
        EXPECT_EQ(f.Outside(c.centre, c.half), c.outside) << c.what;
}

// Size of both the window and the frame read back, so a position computed by ToPixel can be used
// directly as a bitmap index.
constexpr glm::ivec2 kSize{320, 240};

// Draws one fixed scene under different settings and hands back the pixels, so a test can compare
// two frames that differ only in the setting it is about.
class QualityFrame : public test::RenderWindowTest {
protected:
    // A skip or failure inside OpenWindow returns from that function only, so the empty renderer
    // has to be caught here before meshes and textures are created. GoogleTest then leaves out the
    // test body.
    void SetUp() override {
        OpenWindow("quality test", kSize);
        if (!renderer_) return;
        ground_ = Mesh::Create(MeshData::Plane({40, 40}), "ground");
        box_ = Mesh::Create(MeshData::Box({1.5f, 1.5f, 1.5f}), "box");
        // A colour texture, as the station's surfaces have: its texels are stored in sRGB.
        Bitmap tiles(8, 8);
        // Neighbouring texels alternate between a warm and a cool tone by the parity of x + y,
        // which gives the ground some detail for the comparisons.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) tiles.Set(x, y, (x + y) % 2 ? glm::u8vec4{190, 170, 150, 255} : glm::u8vec4{120, 130, 140, 255});
        groundMaterial_ = Material(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
        groundMaterial_.SetTexture(Texture::Create(std::move(tiles), TextureOptions{false, false, true, true}));
    }

    // Projects a world point to the pixel Draw puts it on. Bitmap rows count downwards while y in
    // clip space points up, hence the flipped sign: the centre of the view lands on (160, 120).
    // The point must be in front of the camera and inside the view, as nothing is clamped.
    glm::ivec2 ToPixel(glm::vec3 p) const {
        glm::vec4 c = Proj() * View() * glm::vec4(p, 1.0f);
        glm::vec3 ndc = glm::vec3(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * kSize.x), int((0.5f - ndc.y * 0.5f) * kSize.y)};
    }
    // Draw and ToPixel share this projection and the view below; changing the camera in only one
    // of them would sample the wrong pixels. The cast keeps the aspect at 1.33, where integer
    // division would give 1.
    static glm::mat4 Proj() { return glm::perspective(glm::radians(50.0f), float(kSize.x) / kSize.y, 0.1f, 200.0f); }
    static glm::mat4 View() { return glm::lookAt(glm::vec3(0, 5, 9), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)); }

    // A box on a plane under a sun falling steeply toward +x, with an opaque labelled panel.
    Bitmap Draw(const RenderSettings& settings, float shadowRadius) {
        Renderer& r = *renderer_;
        // Settings go in before the frame begins, then the camera and environment before the first
        // mesh. The other tests here that draw frames keep the same order.
        r.SetSettings(settings);
        r.BeginFrame(kSize);
        r.SetCamera(View(), Proj());
        // The vector points the way the light travels. At 45 degrees the top edge of the box, 1.5
        // high and 0.75 to the side, throws its shadow out to x = 2.25.
        r.Env().sunDirection = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
        r.Env().shadowRadius = shadowRadius;
        r.Env().fog = false;
        r.DrawMesh(*ground_, glm::mat4(1.0f), groundMaterial_);
        // Raised by half its height so that the box stands on the ground.
        r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}), Material({0.9f, 0.3f, 0.25f, 1.0f}));
        // Alpha is 1, so nothing of the 3D view shows through the panel and its pixels can be
        // compared exactly between render scales.
        r.DrawRect(kPanel, {0.1f, 0.1f, 0.15f, 1.0f}, 0);
        TextStyle label;
        label.size = 20;
        r.DrawText("Quality 12", kPanel, label);
        r.EndFrame();
        return r.ReadFrame();
    }

    static constexpr Rect kPanel{10, 10, 150, 36};
    std::shared_ptr<Mesh> ground_, box_;
    Material groundMaterial_;
};

// Perceived brightness on the 0 to 255 scale; the weights add up to 1, so white stays 255.
float Luma(glm::u8vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Mean absolute difference of the colour channels, 0 to 255.
double MeanDifference(const Bitmap& a, const Bitmap& b) {
    // Alpha is left out. The loops run over the size of `a`, so `b` must be at least as large and
    // neither may be empty. Being an average, the figure judges the picture as a whole: one pixel
    // in a hundred off by 255 in each channel adds only 2.55, so details are checked at chosen
    // pixels instead.
    double diff = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int ch = 0; ch < 3; ++ch) diff += std::abs(int(a.At(x, y)[ch]) - int(b.At(x, y)[ch]));
    return diff / (double(a.Width()) * a.Height() * 3);
}

TEST_F(QualityFrame, ShadowMapDarkensTheGroundBehindTheBoxOnly) {
    RenderSettings blobOnly;
    RenderSettings mapped;
    mapped.shadowMapSize = 512;
    const Bitmap plain = Draw(blobOnly, 10.0f);
    const Bitmap shadowed = Draw(mapped, 10.0f);
    EXPECT_EQ(renderer_->Stats().shadowMapUpdates, 1);
    // The sun falls toward +x, so the box's shadow lies on the ground at +x.
    const glm::ivec2 inShadow = ToPixel({1.9f, 0.0f, 0.0f});
    // Open ground on the side the sun comes from, where the box's shadow cannot fall; it shows
    // that the map leaves lit ground alone.
    const glm::ivec2 open = ToPixel({-2.5f, 0.0f, 2.0f});
    // Both frames are read at the same pixel, so texture and lighting cancel out and the shadow is
    // what remains. x = 1.9 lies between the box's side at 0.75 and the shadow's end at 2.25.
    EXPECT_LT(Luma(shadowed.At(inShadow.x, inShadow.y)), Luma(plain.At(inShadow.x, inShadow.y)) - 25.0f);
    EXPECT_NEAR(Luma(shadowed.At(open.x, open.y)), Luma(plain.At(open.x, open.y)), 2.0f);

    // Nothing moved: the next frame reuses the map.
    Draw(mapped, 10.0f);
    // The counter describes the latest frame only: 1 when the map was first drawn, 0 now that
    // light, casters and size are the same.
    EXPECT_EQ(renderer_->Stats().shadowMapUpdates, 0);
    // A map without a covered square is no map.
    const Bitmap none = Draw(mapped, 0.0f);
    // With radius 0 the ground must return to the look without a map, although the settings still
    // ask for 512 texels.
    EXPECT_NEAR(Luma(none.At(inShadow.x, inShadow.y)), Luma(plain.At(inShadow.x, inShadow.y)), 2.0f);
}

TEST_F(QualityFrame, ScaledViewLooksTheSameUnderAnIdenticalUi) {
    RenderSettings full;
    const Bitmap a = Draw(full, 0.0f);
    for (bool blocky : {false, true}) {
        SCOPED_TRACE(blocky ? "pixels repeated" : "pixels filtered");
        RenderSettings half;
        half.renderScale = 0.5f;
        half.blockyUpscale = blocky;
        const Bitmap b = Draw(half, 0.0f);
        EXPECT_LT(MeanDifference(a, b), 4.0) << "the half-resolution view is the same picture";
        // The UI is drawn at full resolution over it: the opaque panel and its text match exactly.
        int differing = 0;
        // The outermost pixel on each side is left out, since there the panel meets the scaled
        // scene. What is compared is x from 11 to 158 and y from 11 to 44.
        for (int y = int(kPanel.y) + 1; y < int(kPanel.y + kPanel.h) - 1; ++y)
            for (int x = int(kPanel.x) + 1; x < int(kPanel.x + kPanel.w) - 1; ++x)
                differing += a.At(x, y) != b.At(x, y);
        EXPECT_EQ(differing, 0);
        // The 3D view really was drawn at 160 by 120; otherwise the comparison above would pass
        // without testing any scaling.
        EXPECT_EQ(renderer_->SceneSize(), kSize / 2);
    }
}

TEST_F(QualityFrame, LightAtTheCornersLooksLikeLightPerPixelAndKeepsTheShadow) {
    RenderSettings perPixel;
    perPixel.shadowMapSize = 512;
    // Each settings object starts as a copy of the one before, so `a` and `b` differ only in where
    // light is computed, and `b` and `plain` only in the shadow map.
    RenderSettings perVertex = perPixel;
    perVertex.vertexLighting = true;
    const Bitmap a = Draw(perPixel, 10.0f);
    const Bitmap b = Draw(perVertex, 10.0f);
    EXPECT_LT(MeanDifference(a, b), 4.0) << "the same picture, give or take the highlights";
    RenderSettings unshadowed = perVertex;
    unshadowed.shadowMapSize = 0;
    const Bitmap plain = Draw(unshadowed, 10.0f);
    const glm::ivec2 inShadow = ToPixel({1.9f, 0.0f, 0.0f});
    EXPECT_LT(Luma(b.At(inShadow.x, inShadow.y)), Luma(plain.At(inShadow.x, inShadow.y)) - 25.0f) << "the shadow map still darkens";
    // Centre of the box's face toward the camera. The material has red 0.9 against green 0.3, so a
    // clear lead of red shows that lighting at the vertices still takes the material's colour.
    const glm::ivec2 box = ToPixel({0.0f, 0.75f, 0.75f});
    EXPECT_GT(int(b.At(box.x, box.y).r), int(b.At(box.x, box.y).g) + 60) << "the box keeps its colour";
}

TEST_F(QualityFrame, FogFadesWhatReachesPastItsStartAndNothingNearer) {
    // From 2 m up down a strip reaching from under the eye to far past the fog's start, with a
    // box well inside the start and one past it.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 1.2f, -20), glm::vec3(0, 1, 0));
    const auto strip = Mesh::Create(MeshData::Plane({6, 150}), "strip");
    // The environment asks for fog in both cases; only the flag in the settings changes. The test
    // therefore also proves that the quality setting can switch off fog the scene wants.
    auto draw = [&](bool fog, bool perVertex) {
        Renderer& r = *renderer_;
        RenderSettings s;
        s.fog = fog;
        s.vertexLighting = perVertex;
        r.SetSettings(s);
        r.BeginFrame(kSize);
        r.SetCamera(view, Proj());
        r.Env().fog = true;
        r.Env().fogStart = 30.0f;
        r.Env().fogEnd = 160.0f;
        r.DrawMesh(*strip, glm::translate(glm::mat4(1.0f), {0, 0, -76}), Material({0.5f, 0.5f, 0.5f, 1.0f}));
        for (float z : {-8.0f, -70.0f}) r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, z}), Material({0.9f, 0.3f, 0.25f, 1.0f}));
        r.EndFrame();
        return r.ReadFrame();
    };
    // The same mapping as ToPixel, repeated because that one is tied to the fixture's own camera.
    auto pixel = [&](glm::vec3 p) {
        const glm::vec4 c = Proj() * view * glm::vec4(p, 1.0f);
        return glm::ivec2(int((c.x / c.w * 0.5f + 0.5f) * kSize.x), int((0.5f - c.y / c.w * 0.5f) * kSize.y));
    };
    // The largest change in one channel rather than the mean, so a shift confined to a single
    // colour still counts.
    auto diff = [](glm::u8vec4 a, glm::u8vec4 b) {
        return std::max({std::abs(int(a.r) - int(b.r)), std::abs(int(a.g) - int(b.g)), std::abs(int(a.b) - int(b.b))});
    };
    struct Spot {
        glm::vec3 at;
        bool fogged;
        const char* what;
    };
    // The box spots lie on the faces toward the eye, 0.75 in front of the centres at -8 and -70.
    // By the smoothstep from 30 to 160 that the next test works out, fog has reached about 0.22 of
    // its full amount at the far box and 0.77 on the strip 120 m out.
    const Spot spots[] = {{{0, 0.75f, -7.25f}, false, "the near box"}, {{1.5f, 0, -15}, false, "the strip 15 m out"},
                          {{1.5f, 0, -120}, true, "the strip 120 m out"}, {{0, 0.75f, -69.25f}, true, "the box 70 m out"}};
    for (bool perVertex : {false, true}) {
        SCOPED_TRACE(perVertex ? "lit at the corners" : "lit per pixel");
        const Bitmap clear = draw(false, perVertex);
        const Bitmap hazy = draw(true, perVertex);
        for (const Spot& s : spots) {
            const glm::ivec2 p = pixel(s.at);
            // Before the start a difference of 1 is allowed for rounding; past it the change must
            // be plainly larger than that.
            if (s.fogged) EXPECT_GT(diff(clear.At(p.x, p.y), hazy.At(p.x, p.y)), 12) << s.what;
            else EXPECT_LE(diff(clear.At(p.x, p.y), hazy.At(p.x, p.y)), 1) << s.what;
        }
    }
}

TEST_F(QualityFrame, SunlitFoggedGroundMatchesTheLightingWorkedOutByHand) {
    // Matte ground under the default sun and sky, near and deep in the fog, against the same
    // light worked out here with exact powers: the cheaper curves on the GPU stay within 2/255.
    const glm::vec3 eye(0, 3, 6);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0, 0, -30), glm::vec3(0, 1, 0));
    const auto ground = Mesh::Create(MeshData::Plane({40, 200}), "ground");
    const glm::vec3 base(0.55f, 0.6f, 0.42f);
    Material matte(glm::vec4(base, 1.0f));
    // The sum worked out below has no highlight term, so the material must not have one either.
    matte.specular = 0.0f;
    Renderer& r = *renderer_;
    // A reference to the renderer's own environment, so fog switched on later is seen through it.
    // The fixture makes a new renderer for each test, so these are the defaults, untouched by the
    // suns other tests set.
    const Environment& env = r.Env();
    auto linear = [](glm::vec3 c) { return glm::pow(c, glm::vec3(2.2f)); };
    const glm::vec3 toSun = -glm::normalize(env.sunDirection);
    // Flat ground faces straight up, so the cosine to the sun is simply toSun.y. The light wraps a
    // little past the edge: overhead gives 1.15 / 1.15 = 1, a sun on the horizon still 0.15 /
    // 1.15, about 0.13, and nothing is left from -0.15 down.
    const float diffuse = std::clamp((toSun.y + 0.15f) / 1.15f, 0.0f, 1.0f);
    // Intensities are multiplied in before the conversion to linear light, so they pass through
    // the power as well: an intensity of 0.5 leaves about 0.22 of the light.
    const glm::vec3 light = linear(env.ambientSky * env.ambientIntensity) + linear(env.sunColor * env.sunIntensity) * diffuse;
    const glm::vec3 lit = glm::pow(linear(base) * light, glm::vec3(1.0f / 2.2f));
    for (bool perVertex : {false, true}) {
        SCOPED_TRACE(perVertex ? "lit at the corners" : "lit per pixel");
        RenderSettings s;
        s.vertexLighting = perVertex;
        r.SetSettings(s);
        r.BeginFrame(kSize);
        r.SetCamera(view, Proj());
        r.Env().fog = true;
        r.DrawMesh(*ground, glm::translate(glm::mat4(1.0f), {0, 0, -80}), matte);
        r.EndFrame();
        const Bitmap frame = r.ReadFrame();
        // The rows climb from near the bottom edge toward the horizon, which lies near row 98. Row
        // 235 meets the ground about 6 units from the eye and row 103 about 157. A row above the
        // horizon would have a ray that never comes down to the ground.
        for (int row : {235, 160, 112, 106, 103}) {
            // Where the pixel's centre meets the ground, read back from its ray.
            const glm::vec2 ndc((170.5f / kSize.x) * 2.0f - 1.0f, 1.0f - ((row + 0.5f) / kSize.y) * 2.0f);
            const glm::vec4 far = glm::inverse(Proj() * view) * glm::vec4(ndc, 1.0f, 1.0f);
            const glm::vec3 ray = glm::vec3(far) / far.w - eye;
            // Stretches the ray until it has dropped the eye's height of 3, which is where it
            // crosses y = 0. This needs ray.y to be negative.
            const glm::vec3 at = eye + ray * (-eye.y / ray.y);
            // Fog goes by the straight distance from the eye, not by depth along the view, and is
            // mixed in below after the lit colour has been turned back from linear light.
            const float fog = env.fogMaxAmount * glm::smoothstep(env.fogStart, env.fogEnd, glm::length(eye - at));
            const glm::vec3 want = glm::mix(lit, env.fogColor, fog) * 255.0f;
            const glm::u8vec4 got = frame.At(170, row);
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 2.0f) << "channel " << ch << " of row " << row << ", fog " << fog;
        }
    }
}

TEST_F(QualityFrame, MeshesOutOfViewAreNotDrawn) {
    Renderer& r = *renderer_;
    r.SetSettings(RenderSettings{});
    r.BeginFrame(kSize);
    r.SetCamera(View(), Proj());
    r.DrawMesh(*ground_, glm::mat4(1.0f), Material({0.6f, 0.6f, 0.6f, 1.0f}));
    r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}), Material({0.9f, 0.3f, 0.25f, 1.0f}));
    r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, 30}), Material({0.9f, 0.3f, 0.25f, 1.0f}));  // behind the camera
    // A blended mesh must be culled just as the opaque ones are.
    r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {-40, 0.75f, 0}), Material({0.2f, 0.3f, 0.9f, 0.5f}));  // blended, off to the left
    r.EndFrame();
    // `meshes` counts what was drawn and `culled` what was turned away, so the four calls split
    // into two and two.
    EXPECT_EQ(r.Stats().meshes, 2);
    EXPECT_EQ(r.Stats().culled, 2);
    // A box swung into view by its transform alone is drawn.
    r.BeginFrame(kSize);
    r.SetCamera(View(), Proj());
    // The scale applies first, stretching the box to 30 units either side of the origin, and then
    // it is lifted. Both ends lie far outside the view, yet the box crosses it and must be drawn.
    // The counts of 1 and 0 also show that the statistics start afresh with each frame.
    r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}) * glm::scale(glm::mat4(1.0f), {40.0f, 1.0f, 1.0f}),
               Material({0.9f, 0.3f, 0.25f, 1.0f}));
    r.EndFrame();
    EXPECT_EQ(r.Stats().meshes, 1);
    EXPECT_EQ(r.Stats().culled, 0);
}

}  // namespace
}  // namespace rs
