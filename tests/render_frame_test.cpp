// Frames drawn through the real GL path (Mesa llvmpipe under Xvfb) and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "log_expectations_support.h"
#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "render_window_support.h"
#include "scenes/IconGenerator.h"

namespace rs {
namespace {

constexpr glm::ivec2 kSize{320, 240};

using test::Keep;

// Perceived brightness on the same 0 to 255 scale as the channels, since the weights add up to 1.
float Luma(glm::u8vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Holds one camera, one scene and the meshes they need, so the tests can find a world point in the
// image with ToPixel. SetUp passes the GL or GLES choice to Open, which lets a derived fixture
// rerun the same scene on the other path.
class RenderFrame : public test::RenderWindowTest {
protected:
    void SetUp() override { Open(false); }

    // Without a renderer this returns before creating meshes, so the three pointers stay null.
    void Open(bool gles) {
        OpenWindow("render test", kSize, gles);
        if (!renderer_) return;
        ground_ = Mesh::Create(MeshData::Plane({40, 40}), "ground");
        box_ = Mesh::Create(MeshData::RoundedBox({1.5f, 1.5f, 1.5f}, 0.15f), "box");
        ball_ = Mesh::Create(MeshData::Sphere(0.6f), "ball");
    }

    glm::mat4 Proj() const { return glm::perspective(glm::radians(50.0f), float(kSize.x) / kSize.y, 0.1f, 200.0f); }
    glm::mat4 View() const { return glm::lookAt(glm::vec3(0, 3, 8), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0)); }

    // Where a world point lands in the read-back image (top row first).
    glm::ivec2 ToPixel(glm::vec3 p) const {
        // Dividing by w gives coordinates from -1 to 1; y is then flipped because image rows count
        // downwards. The point the camera looks at, (0, 0.5, 0), has x and y of 0 there and so
        // maps to about (160, 120). Points behind the camera or off screen are not rejected, so
        // callers must pick visible ones.
        glm::vec4 c = Proj() * View() * glm::vec4(p, 1.0f);
        glm::vec3 ndc = glm::vec3(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * kSize.x), int((0.5f - ndc.y * 0.5f) * kSize.y)};
    }

    // The panel reaches 8 pixels past the label box at the left and right and 4 above and below,
    // which leaves dark pixels around the text for the label test to sample.
    static constexpr Rect kLabelBox{16, 12, 220, 40};
    static constexpr Rect kPanel{8, 8, 236, 48};

    // Begins the frame but leaves EndFrame to the caller, so a capture can be requested in
    // between. The box is lifted by 0.75, half its height of 1.5, to stand on the ground.
    void RecordScene() {
        Renderer& r = *renderer_;
        r.BeginFrame(kSize);
        r.SetCamera(View(), Proj());
        Material grass({0.55f, 0.80f, 0.42f, 1.0f});
        Material red({0.92f, 0.30f, 0.25f, 1.0f});
        Material blue({0.30f, 0.55f, 0.95f, 1.0f});
        blue.flatShading = true;
        r.DrawMesh(*ground_, glm::mat4(1.0f), grass);
        r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}), red);
        r.DrawMesh(*ball_, glm::translate(glm::mat4(1.0f), {2.2f, 0.6f, 0.5f}), blue);
        r.DrawBlobShadow({0, 0, 0}, 1.6f, 0.6f);
        r.DrawBlobShadow({2.2f, 0, 0.5f}, 0.8f, 0.6f);
        r.DrawRect(kPanel, {0.08f, 0.10f, 0.14f, 0.85f}, 10);
        TextStyle label;
        label.size = 24;
        label.bold = true;
        r.DrawText("Roadside 42", kLabelBox, label);
    }

    std::shared_ptr<Mesh> ground_, box_, ball_;
};

TEST_F(RenderFrame, LitSceneWithLabelReadsBackWhereDrawn) {
    RecordScene();
    renderer_->EndFrame();
    Bitmap frame = renderer_->ReadFrame();
    Keep(frame, "render_scene.png");
    ASSERT_EQ(frame.Width(), kSize.x);
    ASSERT_EQ(frame.Height(), kSize.y);

    // Not blank: a lit scene has many distinct colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kSize.y; y += 2)
        for (int x = 0; x < kSize.x; x += 2) {
            glm::u8vec4 c = frame.At(x, y);
            // Packs the three channels into one integer so the set compares whole colours; alpha
            // is left out.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 200u);

    glm::u8vec4 sky = frame.At(280, 4);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    // z = 0.76 is just in front of the box's front face at 0.75, so the projected point falls on
    // that face.
    glm::u8vec4 box = frame.At(ToPixel({0, 0.9f, 0.76f}).x, ToPixel({0, 0.9f, 0.76f}).y);
    EXPECT_GT(box.r, box.g * 1.5f) << "red box in the middle";
    glm::u8vec4 ground = frame.At(ToPixel({-2.0f, 0, 3}).x, ToPixel({-2.0f, 0, 3}).y);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    // z = 1.05 is clear of the box's face yet within the 1.6 given to its shadow, while z = 3.2 is
    // well outside it. Both lie on the same grass, so the shadow accounts for the darker reading.
    glm::ivec2 shaded = ToPixel({0, 0, 1.05f}), open = ToPixel({0, 0, 3.2f});
    EXPECT_LT(Luma(frame.At(shaded.x, shaded.y)), 0.9f * Luma(frame.At(open.x, open.y))) << "blob shadow darkens the ground";

    // The label's white pixels sit inside the box its measured size gives, and only there.
    TextStyle label;
    // Size and weight must match the label in RecordScene, or the measured width would describe
    // different text.
    label.size = 24;
    label.bold = true;
    glm::vec2 measured = renderer_->MeasureText("Roadside 42", label);
    // The bounds start inside out, so the first white pixel sets all four. If none is found x1
    // stays -1, which the assertion after the loop catches before the bounds are used.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    for (int y = int(kPanel.y); y < int(kPanel.y + kPanel.h); ++y)
        for (int x = int(kPanel.x); x < int(kPanel.x + kPanel.w); ++x) {
            glm::u8vec4 c = frame.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, 0) << "label drawn";
    EXPECT_GE(x0, kLabelBox.x - 1);
    EXPECT_LE(x0, kLabelBox.x + 4);
    EXPECT_GE(y0, kLabelBox.y);
    EXPECT_LE(x1, kLabelBox.x + measured.x + 1);
    EXPECT_GE(x1, kLabelBox.x + measured.x - 6);
    EXPECT_LE(y1, kLabelBox.y + measured.y);
    // Six pixels in from the panel's right edge is x = 238, past the label box's end at 236, so no
    // glyph can cover the sample.
    glm::u8vec4 panel = frame.At(int(kPanel.x + kPanel.w - 6), int(kPanel.y + kPanel.h / 2));
    EXPECT_LT(Luma(panel), 70) << "dark panel behind the label";

    const RenderStats& s = renderer_->Stats();
    EXPECT_EQ(s.meshes, 3);
    EXPECT_EQ(s.blobShadows, 2);
}

// The sky as the game defines it: a gradient from the horizon up to the zenith (down to the
// ground colour below), and the sun as a sharp disc in a wide glow.
glm::vec3 ExpectedSky(const Environment& env, glm::vec3 ray) {
    const glm::vec3 dir = glm::normalize(ray);
    // For a unit vector, y is the sine of the angle above the horizon. Exponents below 1 make the
    // colour leave the horizon quickly: at h = 0.1 the mix is already about 0.28 of the way to the
    // zenith.
    const float h = dir.y;
    glm::vec3 col = h >= 0.0f ? glm::mix(env.skyHorizon, env.skyZenith, std::pow(h, 0.55f))
                              : glm::mix(env.skyHorizon, env.skyGround, std::pow(-h, 0.35f));
    // sunDirection points from the sun towards the scene, hence the minus; the clamp keeps rays
    // facing away from adding light. Five degrees off the sun, the 900 power has dropped to about
    // 0.03 while the 24 power is still about 0.91, which separates disc from glow.
    const float s = std::max(glm::dot(dir, -glm::normalize(env.sunDirection)), 0.0f);
    return col + env.sunColor * (0.9f * std::pow(s, 900.0f) + 0.18f * std::pow(s, 24.0f));
}

TEST_F(RenderFrame, SkyFillsEveryPixelTheMeshesLeaveWithItsGradientAndSun) {
    Renderer& r = *renderer_;
    RenderSettings clear;
    // ExpectedSky has no cloud term, so clouds would count as differences from the formula.
    clear.clouds = false;
    r.SetSettings(clear);
    // Looking at a low sun across the horizon, so the frame holds sky above and below it.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 2, 0), glm::vec3(0, 2.35f, -1), glm::vec3(0, 1, 0));
    const glm::mat4 proj = Proj();
    auto frame = [&](bool withBox) {
        r.BeginFrame(kSize);
        r.SetCamera(view, proj);
        // Reversed, this puts the sun towards (-0.1, 0.45, -1), close to the view direction. The
        // comparison loop reads the environment back from the renderer, so the expected colours
        // use the same sun.
        r.Env().sunDirection = glm::normalize(glm::vec3(0.1f, -0.45f, 1.0f));
        if (withBox) r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), {-1.0f, 2.2f, -4}), Material({0.9f, 0.1f, 0.1f, 1.0f}));
        r.EndFrame();
        return r.ReadFrame();
    };
    // A box drawn the frame before leaves nothing behind where the sky now shows.
    frame(true);
    const Bitmap sky = frame(false);
    Keep(sky, "render_sky.png");
    const glm::mat4 inv = glm::inverse(proj * view);
    int worst = 0, sunPixels = 0;
    for (int y = 0; y < kSize.y; y += 3)
        for (int x = 0; x < kSize.x; x += 3) {
            // Adding 0.5 samples the pixel's centre, and y is flipped because row 0 is the top.
            // Pixel (0, 0) becomes about (-0.997, 0.996).
            const glm::vec2 ndc((x + 0.5f) / kSize.x * 2 - 1, 1 - (y + 0.5f) / kSize.y * 2);
            // Unprojects the pixel on the far plane; after the division by w, subtracting the eye
            // at (0, 2, 0) leaves the viewing ray.
            const glm::vec4 far = inv * glm::vec4(ndc, 1.0f, 1.0f);
            // The sum can pass 1 near the sun, and an 8-bit channel cannot, so the expected colour
            // is clamped before scaling.
            const glm::vec3 want = glm::clamp(ExpectedSky(r.Env(), glm::vec3(far) / far.w - glm::vec3(0, 2, 0)), 0.0f, 1.0f) * 255.0f;
            const glm::u8vec4 got = sky.At(x, y);
            for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(int(got[ch]) - int(std::lround(want[ch]))));
            sunPixels += got.r == 255 && got.g == 255 && got.b > 240;
        }
    EXPECT_LE(worst, 3) << "largest difference from the sky's formula, of 255";
    EXPECT_GT(sunPixels, 2) << "the sun's disc is in view";
}

TEST_F(RenderFrame, ScaledCaptureMatchesTheScreen) {
    // The process id keeps simultaneous runs apart, and clearing the directory first means a file
    // found later came from this run. The test does not create the "shots" folder, so the capture
    // has to; the space in the file name is exercised too.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("roadside_capture_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string path = (dir / "shots" / "scene x2.png").string();
    RecordScene();
    // Requested while the frame is still open, so the saved picture and the read-back screen come
    // from the same recorded scene.
    renderer_->RequestCapture(path, 2);
    renderer_->EndFrame();
    Bitmap screen = renderer_->ReadFrame();
    ASSERT_EQ(renderer_->LastCaptures(), std::vector<std::string>{path});
    Bitmap shot = Bitmap::LoadFile(path);
    Keep(shot, "render_capture_x2.png");
    ASSERT_EQ(shot.Width(), kSize.x * 2);
    ASSERT_EQ(shot.Height(), kSize.y * 2);
    // Box-filtered down, the capture shows the same picture, label included.
    double diff = 0;
    for (int y = 0; y < kSize.y; ++y)
        for (int x = 0; x < kSize.x; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                float sum = 0;
                // k walks the 2 by 2 block behind one screen pixel: k % 2 is the column and k / 2
                // the row. Screen pixel (5, 3) averages capture pixels (10, 6), (11, 6), (10, 7)
                // and (11, 7).
                for (int k = 0; k < 4; ++k) sum += shot.At(2 * x + k % 2, 2 * y + k / 2)[ch];
                diff += std::abs(sum / 4 - screen.At(x, y)[ch]);
            }
    // The mean over 320 * 240 * 3 channel values tolerates differences along edges, where the
    // larger render resolves more detail, but not a shifted or missing picture.
    EXPECT_LT(diff / (kSize.x * kSize.y * 3), 6.0);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderFrame, FillImagesRevealFromTheirOrigin) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        glm::vec2 filled, empty;  // sample points in the cell, 0..1
    };
    // Sample y grows downwards, so 0.9 is near the bottom. A clockwise quarter from the top covers
    // the upper right quadrant, and anticlockwise it covers the upper left, so those two cases
    // swap their points. At 0.75 clockwise just the upper left stays empty; a quarter from the
    // right covers the lower right.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, FillOrigin::Top, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {FillMethod::Radial360, FillOrigin::Top, false, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.75f, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {FillMethod::Radial360, FillOrigin::Right, true, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
    };
    Renderer& r = *renderer_;
    r.BeginFrame(kSize);
    r.Env().clearColor = {0, 0, 0, 1};
    const float cell = 64;
    // Four cells to a row at a pitch of 72 pixels: case 5 is column 1, row 1, with its corner at
    // (80, 80).
    auto cellRect = [&](int i) { return Rect{8 + (i % 4) * (cell + 8), 8 + (i / 4) * (cell + 8), cell, cell}; };
    for (int i = 0; i < int(std::size(cases)); ++i)
        r.DrawFillImage(cellRect(i), nullptr, {1, 1, 0, 1}, cases[i].method, cases[i].amount, cases[i].origin, cases[i].clockwise);
    r.EndFrame();
    Bitmap frame = r.ReadFrame();
    Keep(frame, "render_fills.png");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Rect c = cellRect(i);
        // Turns a cell fraction into a pixel: (0.25, 0.5) in case 0 reads (24, 40).
        auto at = [&](glm::vec2 p) { return frame.At(int(c.x + p.x * c.w), int(c.y + p.y * c.h)); };
        EXPECT_GT(at(cases[i].filled).r, 200) << "case " << i << " should be filled there";
        EXPECT_LT(at(cases[i].empty).r, 50) << "case " << i << " should be empty there";
    }
}

TEST_F(RenderFrame, RoundedCornersClipsAndBatching) {
    Renderer& r = *renderer_;
    r.BeginFrame(kSize);
    r.Env().clearColor = {0, 0, 0, 1};
    r.DrawRect({10, 10, 100, 60}, {1, 1, 1, 1}, 20);
    r.PushClip({150, 10, 50, 50});
    // This rectangle overruns the clip on all four sides, so the samples at (140, 35) and (175,
    // 80) would be white if clipping did nothing.
    r.DrawRect({130, 0, 120, 120}, {1, 1, 1, 1});
    r.PopClip();
    // Two rows of 49 squares with 2 pixel gaps; the last ends at x = 302, inside the frame.
    for (int i = 0; i < 98; ++i) r.DrawRect({float(10 + (i % 49) * 6), float(200 + (i / 49) * 6), 4, 4}, {0, 1, 0, 1});
    r.EndFrame();
    Bitmap frame = r.ReadFrame();
    Keep(frame, "render_rects.png");
    // The corner's arc is centred on (30, 30) with radius 20, and this pixel is about 26 away.
    EXPECT_LT(frame.At(11, 11).r, 30) << "rounded corner is cut";
    EXPECT_GT(frame.At(60, 40).r, 220);
    EXPECT_GT(frame.At(12, 40).r, 220) << "straight edge is kept";
    EXPECT_GT(frame.At(175, 35).r, 220) << "inside the clip";
    EXPECT_LT(frame.At(140, 35).r, 30) << "left of the clip";
    EXPECT_LT(frame.At(175, 80).r, 30) << "below the clip";
    // Untextured quads share one draw call per clip state: rounded, clipped, then the 98 squares.
    EXPECT_EQ(r.Stats().uiQuads, 100);
    EXPECT_EQ(r.Stats().drawCalls, 3);
}

TEST_F(RenderFrame, LargeTranslucentPanelBlendsEachPixelOnce) {
    // Off the pixel grid and see-through, so a pixel drawn twice or missed between the plain
    // middle and the rounded rim would show.
    Renderer& r = *renderer_;
    const Rect panel{20.5f, 30.25f, 240.0f, 150.5f};
    constexpr float kRadius = 16.0f;
    r.BeginFrame(kSize);
    r.Env().clearColor = {0, 0, 0, 1};
    r.DrawRect(panel, {1, 1, 1, 0.5f}, kRadius);
    r.EndFrame();
    const Bitmap frame = r.ReadFrame();
    Keep(frame, "render_panel.png");
    const glm::u8vec4 centre = frame.At(int(panel.x + panel.w / 2), int(panel.y + panel.h / 2));
    // White at half alpha over black gives about 128. A pixel blended twice would read about 191
    // and a missed one 0, so either fault stands out.
    EXPECT_NEAR(centre.r, 128, 2);
    int uneven = 0;
    // Stays one pixel inside the panel, since its fractional edges cover their pixels partly, and
    // leaves out the four 16 pixel corner squares where the rim is curved.
    for (int y = int(panel.y) + 1; y < int(panel.y + panel.h) - 1; ++y)
        for (int x = int(panel.x) + 1; x < int(panel.x + panel.w) - 1; ++x) {
            const bool inCorner = (x < panel.x + kRadius || x > panel.x + panel.w - kRadius) &&
                                  (y < panel.y + kRadius || y > panel.y + panel.h - kRadius);
            if (!inCorner) uneven += frame.At(x, y) != centre;
        }
    EXPECT_EQ(uneven, 0);
    EXPECT_EQ(frame.At(int(panel.x) + 1, int(panel.y) + 1).r, 0) << "the corner is cut";
    EXPECT_EQ(frame.At(int(panel.x + panel.w) + 1, int(panel.y + panel.h / 2)).r, 0) << "nothing right of the panel";
}

TEST_F(RenderFrame, SpritesAndWorldSpaceUiDraw) {
    Renderer& r = *renderer_;
    auto coin = Texture::Create(IconGenerator::Make(Icon::Coin, 64));
    r.BeginFrame(kSize);
    r.SetCamera(View(), Proj());
    r.DrawMesh(*ground_, glm::mat4(1.0f), Material({0.55f, 0.8f, 0.42f, 1}));
    // A 100 x 20 gauge, one unit wide, standing at the origin a metre up.
    glm::mat4 worldFromUi = glm::translate(glm::mat4(1.0f), {-0.5f, 1.2f, 0}) * glm::scale(glm::mat4(1.0f), {0.01f, -0.01f, 0.01f});
    // UI y runs down and world y up, so the matrix scales y by -0.01. UI (0, 0) lands at (-0.5,
    // 1.2, 0) and (100, 20) at (0.5, 1.0, 0); the gauge's middle is therefore (0, 1.1, 0), the
    // point sampled below.
    r.BeginWorldUi(worldFromUi);
    r.DrawRect({0, 0, 100, 20}, {1, 0, 1, 1}, 4);
    r.EndWorldUi();
    r.DrawImage({250, 170, 64, 64}, coin);
    r.EndFrame();
    Bitmap frame = r.ReadFrame();
    Keep(frame, "render_sprites.png");
    glm::ivec2 gauge = ToPixel({0, 1.1f, 0});
    glm::u8vec4 g = frame.At(gauge.x, gauge.y);
    EXPECT_GT(g.r, 200);
    EXPECT_LT(g.g, 60);
    EXPECT_GT(g.b, 200);
    glm::u8vec4 c = frame.At(282, 202);
    EXPECT_GT(c.r, 200) << "coin is gold";
    EXPECT_GT(c.g, 120);
    EXPECT_LT(c.b, 140);
}

// A generated texture is painted only when drawn or read, draws what its maker paints, and
// after the upload holds no CPU copy until something reads it again.
TEST_F(RenderFrame, GeneratedTextureIsPaintedWhenFirstNeeded) {
    // Counts runs of the maker, which captures it by reference. Asking for the size causes the
    // first run, and reading pixels after the upload causes the second.
    int made = 0;
    auto cyan = Texture::Generate([&made] {
        ++made;
        return Bitmap(8, 4, {0, 255, 255, 255});
    });
    EXPECT_EQ(made, 0) << "made before anything needed it";
    EXPECT_EQ(cyan->Width(), 8);
    EXPECT_EQ(cyan->Height(), 4);
    EXPECT_EQ(made, 1);

    Renderer& r = *renderer_;
    for (int frame = 0; frame < 2; ++frame) {
        r.BeginFrame(kSize);
        r.SetCamera(View(), Proj());
        r.DrawImage({100, 100, 64, 32}, cyan);
        r.EndFrame();
    }
    const glm::u8vec4 c = r.ReadFrame().At(132, 116);
    EXPECT_LT(c.r, 40);
    EXPECT_GT(c.g, 200);
    EXPECT_GT(c.b, 200);
    EXPECT_EQ(made, 1) << "the upload reuses the pixels already made, and a second frame makes none";
    EXPECT_EQ(cyan->Width(), 8) << "the size is known without the pixels";
    EXPECT_EQ(made, 1);

    EXPECT_EQ(cyan->Pixels().At(7, 3), glm::u8vec4(0, 255, 255, 255)) << "a read after the upload paints again";
    EXPECT_EQ(made, 2);
    // The maker could not reproduce this red pixel, so the edited copy has to survive the next
    // draw; painting again would bring back cyan and raise the count to 3.
    cyan->EditPixels().Set(0, 0, {255, 0, 0, 255});
    r.BeginFrame(kSize);
    r.DrawImage({100, 100, 64, 32}, cyan);
    r.EndFrame();
    EXPECT_EQ(cyan->Pixels().At(0, 0), glm::u8vec4(255, 0, 0, 255)) << "an edited texture keeps its own pixels";
    EXPECT_EQ(made, 2);
}

// A mipmapped texture drawn at an eighth of its size samples its smaller levels: a fine
// black-and-white checkerboard reads as even grey, where a missing level would read black.
TEST_F(RenderFrame, MinifiedTextureSamplesItsMipmapLevels) {
    Bitmap checks(64, 64);
    // Every 2 by 2 block holds two white and two black pixels, so averaging gives about 128 from
    // the first reduced level on. Shrinking 64 to 8 pixels corresponds to the third, by way of 32
    // and 16.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checks.Set(x, y, (x + y) % 2 ? glm::u8vec4(255, 255, 255, 255) : glm::u8vec4(0, 0, 0, 255));
    auto texture = Texture::Create(std::move(checks), TextureOptions{true, true, false, false});
    Renderer& r = *renderer_;
    r.BeginFrame(kSize);
    // The red backdrop makes an image that was not drawn fail as well, as it would read (255, 0,
    // 0) instead of grey.
    r.DrawRect({0, 0, float(kSize.x), float(kSize.y)}, {1, 0, 0, 1}, 0);
    r.DrawImage({100, 100, 8, 8}, texture);
    r.EndFrame();
    const glm::u8vec4 c = r.ReadFrame().At(104, 104);
    EXPECT_NEAR(c.r, 128, 24);
    EXPECT_NEAR(c.g, 128, 24);
    EXPECT_NEAR(c.b, 128, 24);
}

// Changes nothing but the flag given to Open, so the meshes, camera and scene are shared with the
// desktop GL tests.
class RenderFrameEs : public RenderFrame {
protected:
    void SetUp() override { Open(true); }
};

TEST_F(RenderFrameEs, SameSceneThroughGles3Shaders) {
    RecordScene();
    renderer_->EndFrame();
    Bitmap frame = renderer_->ReadFrame();
    Keep(frame, "render_scene_es.png");
    glm::ivec2 p = ToPixel({0, 0.9f, 0.76f});
    EXPECT_GT(frame.At(p.x, p.y).r, frame.At(p.x, p.y).g * 1.5f);
    EXPECT_GT(frame.At(280, 4).b, frame.At(280, 4).r);
}

// Uses a plain TEST because it needs no working window. The environment is shared by the whole
// process, so both variables must be put back before other tests open theirs.
TEST(RenderWindow, CreateFailsCleanlyWithoutADisplay) {
    rs::testing::ExpectLogLine("window: SDL video does not start:");
    const char* old = std::getenv("DISPLAY");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards the pointer
    // serves just to tell whether DISPLAY was set.
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":4242", 1);
    // Pins SDL to X11, so it cannot fall back to a driver that works without a display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    LogCapture log;
    WindowSettings s;
    s.hidden = true;
    auto w = Window::Create(s);
    EXPECT_EQ(w, nullptr);
    EXPECT_GE(log.CountLevel(LogLevel::Error), 1);
    unsetenv("SDL_VIDEODRIVER");
    if (old) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace rs

TEST(WindowSize, AnAskedForSizeShrinksToTheScreenKeepingItsShape) {
    struct Case {
        glm::ivec2 wanted, room, expected;
    };
    // The expected sizes follow the smaller of the two room-to-wanted ratios, capped at 1. For
    // 1280x720 in 1024x768 the ratios are 0.8 and 1.07, so 0.8 gives 1024x576. For 720x1280 in
    // 1920x1050 the height ratio is 0.82, and the width of 590.6 is cut to 590 rather than rounded
    // up.
    const Case cases[] = {
        {{1280, 720}, {1920, 1080}, {1280, 720}},  // fits: unchanged
        {{1280, 720}, {1280, 720}, {1280, 720}},   // exactly fits
        {{1280, 720}, {960, 540}, {960, 540}},     // small screen, same shape
        {{1280, 720}, {1024, 768}, {1024, 576}},   // narrower screen: width bounds it
        {{720, 1280}, {1920, 1050}, {590, 1050}},  // tall window on a wide screen: height bounds it
        {{1280, 720}, {0, 0}, {1280, 720}},        // display size unknown
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rs::FitInside(c.wanted, c.room), c.expected) << c.wanted.x << "x" << c.wanted.y << " in " << c.room.x << "x" << c.room.y;
    }
}
