// Turned UI drawn through the real GL path under Xvfb and read back: bars land where turning
// about each pivot puts them, and turned labels turn their glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"
#include "render_window_support.h"

namespace rs {
namespace {

constexpr glm::ivec2 kSize{320, 240};
constexpr glm::vec4 kBar{1.0f, 0.2f, 0.1f, 1.0f};

bool IsBar(glm::u8vec4 c) { return c.r > 230 && c.g > 30 && c.g < 75 && c.b < 50; }
bool IsBackground(glm::u8vec4 c) { return c.r < 40 && c.g < 40 && c.b < 40; }

class UiRotationRender : public test::RenderWindowTest {
protected:
    void SetUp() override {
        OpenWindow("ui rotation test", kSize);
        if (!renderer_) return;
        UiSystem::Of(engine_);
        canvas_ = ui::CreateCanvas("Canvas");
        canvas_->referenceResolution = glm::vec2(kSize);  // one canvas unit per pixel
        // The dark backdrop is the canvas's own graphic.
        canvas_->gameObject().AddComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 1.0f};
    }

    Bitmap Draw(const std::string& keepAs) {
        renderer_->BeginFrame(kSize);
        UiSystem::Of(engine_).Draw(engine_, *renderer_, nullptr);
        renderer_->EndFrame();
        Bitmap frame = renderer_->ReadFrame();
        test::Keep(frame, keepAs);
        return frame;
    }

    Engine engine_{EngineOptions{}};
    Canvas* canvas_ = nullptr;
};

// A 100 x 100 holder at the screen centre (160, 120), turned about its centre, and a 6 x 40
// bar standing on the holder's right edge (pivot at the bar's foot), turned about that foot.
// Unturned, the bar covers x 207..213, y 120..160 (y up); image rows are 240 - y.
TEST_F(UiRotationRender, ThinBarTurnsAboutEachPivot) {
    struct Case {
        const char* name;
        float holder, bar;
        glm::ivec2 on;  // image pixel two-thirds up the turned bar
    };
    const Case cases[] = {
        {"bar alone, a quarter turn clockwise", 0.0f, -90.0f, {237, 120}},   // foot (210,120), points right
        {"holder a quarter turn", 90.0f, 0.0f, {133, 70}},                   // foot (160,170), points left
        {"both, cancelling", 90.0f, -90.0f, {160, 43}},                      // foot (160,170), points up
        {"holder an eighth turn", 45.0f, 0.0f, {176, 66}},                   // foot (195.4,155.4), up-left
        {"angles past a half turn", 200.0f, 70.0f, {140, 137}},              // 270 in all: foot (113,103), points right
    };
    GameObject& holder = *ui::CreateElement("Holder", &canvas_->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image* bar = ui::CreatePanel("Bar", &holder, {1.0f, 0.5f}, {0, 0}, {6, 40}, kBar);
    bar->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};

    Bitmap plain = Draw("ui_rotation_plain.png");
    EXPECT_TRUE(IsBar(plain.At(210, 95))) << "unturned bar above its foot";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holder.transform().localRotation = Transform::Euler({0, 0, c.holder});
        bar->transform().localRotation = Transform::Euler({0, 0, c.bar});
        Bitmap frame = Draw(std::string("ui_rotation_") + std::to_string(int(c.holder)) + "_" + std::to_string(int(c.bar)) + ".png");
        glm::u8vec4 on = frame.At(c.on.x, c.on.y);
        EXPECT_TRUE(IsBar(on)) << "at " << c.on.x << "," << c.on.y << ": " << int(on.r) << " " << int(on.g) << " " << int(on.b);
        EXPECT_TRUE(IsBackground(frame.At(210, 95))) << "nothing left where the unturned bar was";
        // Still a thin bar, not a swept box: about 6 pixels wide across a 25 x 25 window.
        int inWindow = 0;
        for (int y = c.on.y - 12; y <= c.on.y + 12; ++y)
            for (int x = c.on.x - 12; x <= c.on.x + 12; ++x) inWindow += IsBar(frame.At(x, y));
        EXPECT_GT(inWindow, 100);
        EXPECT_LT(inWindow, 300);
    }
}

TEST_F(UiRotationRender, TurnedLabelTurnsItsGlyphs) {
    Text* label = ui::CreateLabel("Label", &canvas_->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 40}, "HHHHHHH", 28);
    label->color = glm::vec4(1.0f);
    label->wrap = false;
    auto inkBox = [](const Bitmap& b) {
        glm::ivec2 mn{1 << 20}, mx{-1};
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.At(x, y).r > 180) {
                    mn = glm::min(mn, glm::ivec2(x, y));
                    mx = glm::max(mx, glm::ivec2(x, y));
                }
        return std::pair{mn, mx};
    };
    auto [flatMin, flatMax] = inkBox(Draw("ui_rotation_label_flat.png"));
    ASSERT_GE(flatMax.x, 0) << "label drawn";
    glm::ivec2 flat = flatMax - flatMin;
    EXPECT_GT(flat.x, 2 * flat.y);

    label->transform().localRotation = Transform::Euler({0, 0, 90});
    auto [mn, mx] = inkBox(Draw("ui_rotation_label_turned.png"));
    ASSERT_GE(mx.x, 0) << "turned label drawn";
    glm::ivec2 turned = mx - mn;
    EXPECT_NEAR(turned.x, flat.y, 2);
    EXPECT_NEAR(turned.y, flat.x, 2);
    // A quarter turn anticlockwise about the screen centre (160, 120) moves the ink's centre
    // from (cx, cy) to (160 + cy - 120, 120 - (cx - 160)) in image pixels.
    glm::vec2 was = glm::vec2(flatMin + flatMax) * 0.5f, now = glm::vec2(mn + mx) * 0.5f;
    EXPECT_NEAR(now.x, 160.0f + was.y - 120.0f, 2.0f);
    EXPECT_NEAR(now.y, 120.0f - (was.x - 160.0f), 2.0f);
}

}  // namespace
}  // namespace rs
