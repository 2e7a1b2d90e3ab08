// The sun's shadow map is drawn again only where casters changed: which texels the planner
// picks, and that a map mended piece by piece shows what a map drawn whole would.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowMapPlanner.h"
#include "render_window_support.h"

namespace rs {
namespace {

// LightTexels projects the box through the light's matrix, widens the result by one texel on each
// side and clips it to the map. A box wholly off the map gives the empty rectangle.
TEST(LightTexels, ABoxCoversTheTexelsUnderItATexelWider) {
    // The light looks down -z over x and y in [-8, 8]: sixteen texels a unit on a 256 map.
    const glm::mat4 light = glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, -10.0f, 10.0f);
    // Infinity times a zero in the matrix is not a number, so a size like this cannot simply be
    // projected; the answer has to be the whole map.
    constexpr float kHuge = std::numeric_limits<float>::infinity();
    struct Case {
        glm::vec3 centre, half;
        TexelRect texels;
        const char* what;
    };
    // For the first case, -1 to 1 lands on texels 112 to 144 around the middle at 128, and one
    // texel more each way gives 111 to 145. For the second, the right side at x = -7.5 falls on
    // texel 8 and becomes 9, while the left side would be negative and stops at 0.
    for (const Case& c : {Case{{0, 0, 0}, {1, 1, 1}, {111, 111, 145, 145}, "in the middle"},
                          Case{{-8.5f, 0, 3}, {1, 0.5f, 9}, {0, 119, 9, 137}, "over the left edge, clipped to the map"},
                          Case{{30, 0, 0}, {1, 1, 1}, {}, "off the map"},
                          Case{{0, 0, 0}, {kHuge, 1, 1}, {0, 0, 256, 256}, "too big to measure: all of it"}})
        EXPECT_EQ(LightTexels(c.centre, c.half, light, 256), c.texels) << c.what;

    // Seen slantwise, every corner of the box still falls inside its texels.
    const glm::mat4 slant = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 40.0f) *
                            glm::lookAt(glm::vec3(-10, 14, -4), glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::vec3 centre(2, 1, -3), half(1.5f, 1, 0.5f);
    const TexelRect r = LightTexels(centre, half, slant, 200);
    // The three bits of i pick the sign on each axis: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec4 p = slant * glm::vec4(corner, 1.0f);
        // Takes -1 to 1 onto the 200 texels of this map. No division by w is needed because the
        // projection is orthographic.
        const float x = (p.x + 1.0f) * 100.0f, y = (p.y + 1.0f) * 100.0f;
        EXPECT_TRUE(x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) << "corner " << i;
    }
}

using Caster = ShadowMapPlanner::Caster;

// Each Update compares the casters with those of the call before and answers with a full redraw or
// a list of rectangles to redraw.
TEST(ShadowMapPlanner, RedrawsWhereCastersAppearedVanishedOrMoved) {
    constexpr int kSize = 1024;
    // A caster is a key and the texels it covers, as left, top, right, bottom. The key stands for
    // mesh and transform together, so a moved caster shows up below under a new key, such as 22
    // for 2: the old one vanished and another appeared.
    const Caster a{1, {0, 0, 10, 10}}, b{2, {100, 100, 120, 120}}, c{3, {500, 500, 520, 520}};
    const std::vector<Caster> base{a, b, c};
    struct Case {
        const char* what;
        std::vector<Caster> now;
        std::uint64_t light;
        bool full;
        std::vector<TexelRect> regions;
    };
    // Old and new texels that lie close are joined: {0, 0, 10, 10} and {0, 20, 10, 30} become {0,
    // 0, 10, 30} in spite of the gap between them. Five scattered squares collapse into one
    // rectangle around them, and a change over 1024 by 700 texels, about 68 percent of the map,
    // makes a full redraw. A caster with an empty rectangle adds only the texels it left.
    const std::vector<Case> cases{
        {"nothing changed", base, 7, false, {}},
        {"the same casters in another order", {c, a, b}, 7, false, {}},
        {"one moved a little: its old and new texels", {a, {22, {110, 100, 130, 120}}, c}, 7, false, {{100, 100, 130, 120}}},
        {"one appeared", {a, b, c, {4, {300, 40, 340, 60}}}, 7, false, {{300, 40, 340, 60}}},
        {"one vanished", {a, b}, 7, false, {{500, 500, 520, 520}}},
        {"two far apart moved: two regions", {{11, {0, 20, 10, 30}}, b, {33, {500, 530, 520, 550}}}, 7, false,
         {{0, 0, 10, 30}, {500, 500, 520, 550}}},
        {"a caster moved off the map", {a, b, {33, {}}}, 7, false, {{500, 500, 520, 520}}},
        {"many scattered changes: one region round them",
         {a, b, c, {5, {200, 0, 210, 10}}, {6, {400, 0, 410, 10}}, {7, {600, 0, 610, 10}}, {8, {800, 0, 810, 10}}, {9, {1000, 0, 1010, 10}}},
         7, false, {{200, 0, 1010, 10}}},
        {"most of the map changed", {a, b, c, {5, {0, 0, 1024, 700}}}, 7, true, {}},
        {"the light moved", base, 8, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ShadowMapPlanner planner;
        // Besides checking the first plan, this call sets the state the case starts from: light 7
        // and the three base casters.
        EXPECT_TRUE(planner.Update(7, base, kSize).full) << "a new map is drawn whole";
        // The plan comes back by reference, so it is checked before the next Update, which may
        // overwrite it.
        const ShadowMapPlanner::Plan& plan = planner.Update(k.light, k.now, kSize);
        EXPECT_EQ(plan.full, k.full);
        EXPECT_EQ(plan.regions, k.regions);
        // Asking again with the same input must give no work, also after a full redraw; otherwise
        // an unchanged scene would be redrawn on every frame.
        const ShadowMapPlanner::Plan& again = planner.Update(k.light, k.now, kSize);
        EXPECT_FALSE(again.full || !again.regions.empty()) << "the map now shows these casters";
    }

    ShadowMapPlanner planner;
    planner.Update(7, base, kSize);
    // Light, casters and size stay the same, so only the call to Invalidate can bring on the full
    // redraw.
    planner.Invalidate();
    EXPECT_TRUE(planner.Update(7, base, kSize).full) << "a lost map is drawn whole";
}

// The two ints merely lend their addresses, since a mesh is told apart by its pointer. A shift of
// 0.001 must already change the key, or a slowly moving caster would leave its old shadow behind.
// The map's size is part of the light's key, so a resized map counts as a new one.
TEST(ShadowMapPlanner, CasterKeysTellMeshesAndTransformsApart) {
    int meshA = 0, meshB = 0;
    const glm::mat4 here(1.0f), there = glm::translate(glm::mat4(1.0f), {0, 0, 0.001f});
    EXPECT_EQ(CasterKey(&meshA, here), CasterKey(&meshA, here));
    EXPECT_NE(CasterKey(&meshA, here), CasterKey(&meshB, here));
    EXPECT_NE(CasterKey(&meshA, here), CasterKey(&meshA, there));
    EXPECT_NE(LightKey(here, 512), LightKey(here, 1024));
}

constexpr glm::ivec2 kView{320, 240};

// The renderer lives through a whole test, so the shadow map of one Draw carries over to the next.
// The test below depends on that.
class ShadowMapFrame : public test::RenderWindowTest {
protected:
    void SetUp() override {
        OpenWindow("shadow map test", kView);
        if (!renderer_) return;
        ground_ = Mesh::Create(MeshData::Plane({40, 40}), "ground");
        box_ = Mesh::Create(MeshData::Box({1.5f, 1.5f, 1.5f}), "box");
    }

    // Boxes on a plane under a sun falling steeply toward +x.
    Bitmap Draw(int mapSize, const std::vector<glm::vec3>& boxes) {
        Renderer& r = *renderer_;
        RenderSettings settings;
        settings.shadowMapSize = mapSize;
        r.SetSettings(settings);
        r.BeginFrame(kView);
        r.SetCamera(glm::lookAt(glm::vec3(0, 7, 9), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)),
                    glm::perspective(glm::radians(60.0f), float(kView.x) / kView.y, 0.1f, 200.0f));
        r.Env().sunDirection = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
        r.Env().shadowRadius = 10.0f;
        r.Env().fog = false;
        r.DrawMesh(*ground_, glm::mat4(1.0f), Material({0.8f, 0.8f, 0.8f, 1.0f}));
        for (glm::vec3 p : boxes) r.DrawMesh(*box_, glm::translate(glm::mat4(1.0f), p), Material({0.9f, 0.3f, 0.25f, 1.0f}));
        r.EndFrame();
        return r.ReadFrame();
    }

    // Counts pixels that differ at all, alpha included. Both frames must be the same size.
    static int Differing(const Bitmap& a, const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) n += a.At(x, y) != b.At(x, y);
        return n;
    }

    std::shared_ptr<Mesh> ground_, box_;
};

TEST_F(ShadowMapFrame, AMapMendedWhereCastersChangedLooksAsOneDrawnWhole) {
    const glm::vec3 far(-4, 0.75f, -6);
    struct Step {
        const char* what;
        std::vector<glm::vec3> boxes;
        int castersDrawn;  // the ground and what changed; never the far box
    };
    std::vector<glm::vec3> before{{0, 0.75f, 0}, far};
    // The first frame draws all casters into the map: the ground and two boxes make three.
    Draw(512, before);
    EXPECT_EQ(renderer_->Stats().shadowMapCasters, 3) << "a new map is drawn whole";
    const glm::vec3 moved(0, 0.75f, 2), other(3, 0.75f, -2);
    // The steps build on one another, each starting from the map the previous one left at 512.
    // Moving or adding a box redraws the ground and that box, so 2. A vanished box leaves only the
    // ground to be drawn over its old texels, so 1.
    for (const Step& s : {Step{"a box moved", {moved, far}, 2}, Step{"a box appeared", {moved, far, other}, 2},
                          Step{"a box vanished", {far, other}, 1}}) {
        SCOPED_TRACE(s.what);
        const Bitmap mended = Draw(512, s.boxes);
        EXPECT_EQ(renderer_->Stats().shadowMapUpdates, 1);
        EXPECT_EQ(renderer_->Stats().shadowMapCasters, s.castersDrawn);
        Draw(256, s.boxes);  // another size: the next map is drawn whole
        // The detour through 256 made the old map useless, so this frame draws the ground and
        // every box anew and serves as the reference for the mended one.
        const Bitmap whole = Draw(512, s.boxes);
        EXPECT_EQ(renderer_->Stats().shadowMapCasters, int(s.boxes.size()) + 1);
        // No tolerance: a seam or leftover shadow from a region chosen too small would show as
        // differing pixels.
        EXPECT_EQ(Differing(mended, whole), 0);
        test::Keep(mended, std::string("shadow-mended-") + s.what + ".png");
    }
}

}  // namespace
}  // namespace rs
