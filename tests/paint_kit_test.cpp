/*
 * Checks painting on textured surfaces: brushes stamp texels, counters track how many differ from
 * a reference, and a text component turns the counts into a percentage. Most tests build a small
 * dirt-coloured panel, stamp it with a sphere brush and compare the changed texels with the area
 * the sphere should cover. The later tests add the atlas unwrap that gives box faces separate
 * texels, and particles whose collisions trigger stamps. Counts follow stamps incrementally, while
 * a full recount is needed after a mask or reference is assigned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine_test_support.h"
#include "platform/engine/GameObject.h"
#include "platform/paint/ChangeCounter.h"
#include "platform/paint/ChangeCounterText.h"
#include "platform/paint/PaintSphere.h"
#include "platform/paint/PaintableSurface.h"
#include "platform/paint/ParticleHitPainter.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Texture.h"

namespace rs::testing {
namespace {

using PaintKit = EngineTest;

// The same dirt value fills both the surface and the counter's reference, so an unpainted panel
// counts exactly 0 changed texels.
const glm::u8vec4 kDirt{90, 70, 40, 255};
const glm::u8vec4 kClean{220, 30, 30, 255};

// A 2 × 2 m plane at y = 0 sampled at `size` texels a side, with a counter against the
// starting dirt.
struct Panel {
    // Plain pointers that keep nothing alive; once the panel's object is destroyed they must not
    // be followed.
    GameObject* object = nullptr;
    PaintableSurface* surface = nullptr;
    ChangeCounter* counter = nullptr;
};

Panel MakePanel(int size = 64) {
    Panel p;
    p.object = GameObject::Create("Panel");
    p.surface = p.object->AddComponent<PaintableSurface>();
    // The surface is built before the counter is set up, because the recount compares its texels
    // with a reference of the same size.
    p.surface->Build(MeshData::Plane({2.0f, 2.0f}), Bitmap(size, size, kDirt));
    p.counter = p.object->AddComponent<ChangeCounter>();
    p.counter->reference = std::make_shared<Bitmap>(size, size, kDirt);
    p.counter->Recount();
    return p;
}

std::shared_ptr<PaintSphere> CleanBrush(float radius) {
    auto brush = std::make_shared<PaintSphere>();
    brush->blendMode = PaintBlendMode::ReplaceCustom;
    // A uniform texture yields the clean colour wherever the brush samples it, so tests can
    // compare texels exactly. In this blend mode a brush without a texture changes nothing.
    brush->customTexture = std::make_shared<Bitmap>(64, 64, kClean);
    brush->radius = radius;
    return brush;
}

// The rows pin the order of steps: the changed share is scaled by the multiple, clamped to 0 to
// 100, then cut to the requested decimals. For example, 80 of 100 times 1.25 gives 100, and 865 of
// 1000 gives 86.5, cut to 86 at zero places. A total of 0 gives 0 instead of a division by zero.
TEST(ChangeCounterTextPercent, FormulaTable) {
    struct Case {
        std::int64_t total, count;
        float multiple;
        bool inverse;
        int decimals;
        double expected;
    } cases[] = {
        {100, 80, 1.25f, false, 0, 100.0},  // multiplier reaches 100 at 80 %
        {100, 60, 2.0f, false, 0, 100.0},   // clamped, not 120
        {0, 0, 1.0f, false, 0, 0.0},        // no texels
        {0, 5, 2.0f, false, 0, 0.0},
        {100, 25, 1.0f, false, 0, 25.0},
        {1000, 865, 1.0f, false, 0, 86.0},  // truncated, not rounded
        {1000, 865, 1.0f, false, 1, 86.5},
        {1000, 865, 1.0f, false, -2, 86.0},  // negative places keep whole percent
        {100, 75, 1.0f, true, 0, 25.0},      // unchanged share
        {100, 50, 0.5f, false, 0, 25.0},
        {100, 50, -1.0f, false, 0, 0.0},     // negative ratio clamps to 0
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ChangeCounterText::Percent(c.total, c.count, c.multiple, c.inverse, c.decimals), c.expected)
            << c.total << "/" << c.count << " x" << c.multiple;
    EXPECT_EQ(ChangeCounterText::FormatLine("{COUNT} of {TOTAL}: {PERCENT}%", 10, 4, 40.0), "4 of 10: 40%");
    EXPECT_EQ(ChangeCounterText::FormatLine("{PERCENT}", 10, 4, 40.5), "40.5");
}

TEST_F(PaintKit, StampsKeepTheCountEqualToAFullRecount) {
    Panel p = MakePanel();
    EXPECT_EQ(p.counter->total, 64 * 64);
    EXPECT_EQ(p.counter->count, 0);
    auto brush = CleanBrush(0.3f);
    // The expected value is 4096 × π × 0.09 / 4 ≈ 290 texels; the margin of 40 absorbs texels on
    // the circle's rim.
    const int touched = brush->Stamp(*p.surface, {0.0f, 0.0f, 0.0f});
    // About π r² of the 4 m² panel, and nothing far away.
    EXPECT_NEAR(touched, 64 * 64 * 3.14159 * 0.09 / 4.0, 40);
    EXPECT_EQ(p.surface->State().At(32, 32), kClean);
    EXPECT_EQ(p.surface->State().At(2, 2), kDirt);
    brush->Stamp(*p.surface, {0.2f, 0.0f, 0.1f});  // overlaps the first
    brush->Stamp(*p.surface, {0.9f, 0.0f, -0.9f});
    // The running count is saved first because the recount overwrites it. The overlapping stamps
    // matter here: a counter that added up touched texels would count the shared ones twice and
    // come out higher.
    const std::int64_t incremental = p.counter->count;
    p.counter->Recount();
    EXPECT_EQ(incremental, p.counter->count);
    EXPECT_GT(p.counter->count, touched);

    // Painting the dirt back returns the count to zero.
    PaintSphere dirt;
    dirt.blendMode = PaintBlendMode::Replace;
    dirt.colour = glm::vec4(kDirt) / 255.0f;
    // The panel's corners are about 1.41 m from its centre, so a 5 m sphere covers it completely.
    // The count reaches zero only if the colour survives the trip through floats and back to the
    // exact bytes.
    dirt.radius = 5.0f;
    dirt.Stamp(*p.surface, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.counter->count, 0);
}

TEST_F(PaintKit, BlendModesAndScale) {
    PaintSphere b;
    b.colour = {1.0f, 1.0f, 1.0f, 0.5f};
    b.blendMode = PaintBlendMode::AlphaBlend;
    // Half of 255 is 127.5, rounded to 128, and the opaque target stays opaque. Replace, by
    // contrast, also writes the brush's alpha, which is why 128 shows up in the fourth channel
    // below.
    EXPECT_EQ(b.Blend({0, 0, 0, 255}, 0, 0, 1.0f), glm::u8vec4(128, 128, 128, 255));
    b.blendMode = PaintBlendMode::Replace;
    EXPECT_EQ(b.Blend({0, 0, 0, 255}, 0, 0, 1.0f), glm::u8vec4(255, 255, 255, 128));
    b.blendMode = PaintBlendMode::Multiply;
    b.colour = {0.5f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(b.Blend({200, 200, 200, 255}, 0, 0, 1.0f), glm::u8vec4(100, 200, 0, 255));
    b.blendMode = PaintBlendMode::ReplaceCustom;  // without a texture nothing changes
    EXPECT_EQ(b.Blend({1, 2, 3, 4}, 0, 0, 1.0f), glm::u8vec4(1, 2, 3, 4));

    Panel p = MakePanel();
    auto brush = CleanBrush(0.1f);
    // The stamps are 1 m apart with radii of 0.1 and 0.3, so they neither overlap nor leave the
    // panel, and the touched counts compare as areas. The small one covers only about 32 texels,
    // hence the wide tolerance around 3² = 9.
    const int small = brush->Stamp(*p.surface, {-0.5f, 0.0f, 0.0f});
    brush->scale = 3.0f;
    const int large = brush->Stamp(*p.surface, {0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(static_cast<double>(large) / small, 9.0, 1.5);
}

TEST_F(PaintKit, TransformedSurfacesAreHitInWorldSpaceAndMissesPaintNothing) {
    Panel p = MakePanel();
    p.object->transform().localPosition = {10.0f, 1.0f, 0.0f};
    p.object->transform().localScale = glm::vec3(2.0f);
    auto brush = CleanBrush(0.3f);
    // The panel has moved to x = 10, so the world origin must miss; a hit would mean the centre
    // was read in the panel's local space.
    EXPECT_EQ(brush->Stamp(*p.surface, {0.0f, 0.0f, 0.0f}), 0);
    EXPECT_GT(brush->Stamp(*p.surface, {10.0f, 1.0f, 0.0f}), 0);
    // Scaled by 2: the 0.3 m brush covers 0.15 m of the panel's own size.
    EXPECT_NEAR(p.counter->count, 64 * 64 * 3.14159 * 0.0225 / 4.0, 25);
    // Comparisons with a NaN are false, so an invalid centre must be handled as a miss and not as
    // a sphere that reaches the whole surface.
    EXPECT_EQ(brush->Stamp(*p.surface, {NAN, 0.0f, 0.0f}), 0);
}

TEST_F(PaintKit, MasksDestroyedCountersAndTheSceneWideSet) {
    Panel a = MakePanel(16);
    Panel b = MakePanel(16);
    // The two halves of the mask differ only in red, so that channel decides what counts. Eight
    // columns of sixteen rows leave 128 of the 256 texels, once the recount has taken in the new
    // mask.
    auto mask = std::make_shared<Bitmap>(16, 16, glm::u8vec4(0, 0, 0, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) mask->Set(x, y, {255, 0, 0, 255});
    b.counter->mask = mask;
    b.counter->Recount();
    EXPECT_EQ(b.counter->total, 128);

    // This brush repaints panel a entirely, 256 texels, while b stays dirty. Together that is 256
    // of 256 + 128 = 384, or 66.7 %, shown as 66.
    CleanBrush(5.0f)->Stamp(*a.surface, {0.0f, 0.0f, 0.0f});
    GameObject* textObject = GameObject::Create("Text");
    auto* text = textObject->AddComponent<ChangeCounterText>();
    std::string line;
    text->onString = [&](const std::string& s) { line = s; };
    text->format = "{COUNT}/{TOTAL} {PERCENT}";
    text->Refresh();  // no list: every enabled counter
    EXPECT_EQ(line, "256/384 66");
    EXPECT_EQ(ChangeCounterText::instance.get(), text);

    text->counters = {a.counter, b.counter};
    // The destroyed counter stays in the list. After a frame the refresh must skip it and report b
    // alone, 0 of 128.
    engine.Destroy(a.object);
    engine.StepFrames(1);
    text->Refresh();
    EXPECT_EQ(line, "0/128 0");
    EXPECT_EQ(EnabledChangeCounters().size(), 1u);

    text->inverse = true;
    text->Refresh();
    EXPECT_FLOAT_EQ(text->percent2, 100.0f);
}

TEST_F(PaintKit, HighlightTintsOnlyWhatIsUnchangedAndLeavesTheState) {
    Panel p = MakePanel(32);
    CleanBrush(0.5f)->Stamp(*p.surface, {0.0f, 0.0f, 0.0f});
    const Bitmap before = p.surface->State();
    ChangeCounter* c = p.counter;
    // The predicate returns true for texels to tint. It holds a bare pointer to the counter, which
    // therefore has to outlive the highlight.
    p.surface->SetHighlight([c](int i) { return !c->Changed(i); }, {1.0f, 0.0f, 1.0f, 1.0f});
    // Bound by reference, so the later checks see the texture's current pixels without fetching it
    // again.
    const Bitmap& shown = p.surface->ShownTexture()->Pixels();
    EXPECT_EQ(shown.At(16, 16), kClean);
    EXPECT_EQ(shown.At(1, 1), glm::u8vec4(255, 0, 255, 255));
    // A texel index is row times width plus column, so this is texel (1, 1), which was tinted a
    // moment ago.
    CleanBrush(0.2f)->Stamp(*p.surface, p.surface->TexelPosition(1 * 32 + 1));  // stamps under the tint show clean
    EXPECT_EQ(shown.At(1, 1), kClean);
    p.surface->ClearHighlight();
    EXPECT_EQ(shown.At(5, 30), kDirt);
    EXPECT_EQ(p.surface->State().At(16, 16), before.At(16, 16));
}

TEST(PaintAtlas, EveryFaceOfABoxGetsItsOwnTexels) {
    // The unwrap changes the mesh in place and must come before the surface is built from it. This
    // test has no fixture, so it also creates its own engine before the first object.
    MeshData box = MeshData::Box({1.0f, 1.0f, 1.0f});
    UnwrapFacesToAtlas(box);
    Engine engine{EngineOptions{}};
    GameObject* o = GameObject::Create("Box");
    auto* s = o->AddComponent<PaintableSurface>();
    s->Build(box, Bitmap(96, 96, kDirt));
    // Six faces in a 3 × 3 atlas: two thirds of it.
    EXPECT_NEAR(static_cast<double>(s->CoveredCount()) / (96 * 96), 6.0 / 9.0, 0.08);
    // A stamp at one corner reaches the three faces meeting there, and no texel sits far off.
    int far = 0, near = 0;
    s->VisitTexelsNear({0.5f, 0.5f, 0.5f}, 0.2f, [&](int i, float) {
        const glm::vec3 q = s->TexelPosition(i);
        (glm::distance(q, glm::vec3(0.5f)) > 0.2f ? far : near)++;
    });
    EXPECT_EQ(far, 0);
    // A third of the atlas gives a face at most 32 texels per metre. A quarter circle of radius
    // 0.2 then holds about 32 texels, roughly 96 over three faces, so 60 can be passed only if
    // more than one face is reached.
    EXPECT_GT(near, 3 * 20);
}

TEST_F(PaintKit, ParticlesThatHitAPaintableColliderPaintOnlyWhileTheGateIsOpen) {
    Panel p = MakePanel();
    // The collider is 0.1 m thick and centred on the panel, so its top lies at y = 0.05, the
    // height at which the listener expects hits.
    p.object->AddComponent<BoxCollider>()->size = {2.0f, 0.1f, 2.0f};
    GameObject* jet = GameObject::Create("Jet");
    jet->transform().localPosition = {0.0f, 2.0f, 0.0f};
    jet->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // forward points down
    auto* system = jet->AddComponent<ParticleSystem>();
    system->collide = true;
    system->emissionRate = 120.0f;
    system->speed = 10.0f;
    system->spreadAngle = 20.0f;
    system->gravity = glm::vec3(0.0f);
    auto* painter = jet->AddComponent<ParticleHitPainter>();
    // The game object already owns this component, so the shared pointer gets a deleter that does
    // nothing; the default one would delete it a second time.
    auto brush = std::shared_ptr<PaintSphere>(jet->AddComponent<PaintSphere>(), [](PaintSphere*) {});
    brush->blendMode = PaintBlendMode::ReplaceCustom;
    brush->customTexture = std::make_shared<Bitmap>(64, 64, kClean);
    brush->radius = 0.08f;
    painter->brush = brush.get();
    int hits = 0;
    system->AddCollisionListener([&](const ParticleCollision& c) {
        ++hits;
        EXPECT_NEAR(c.point.y, 0.05f, 1e-3f);
    });

    // With the gate closed, collisions must still be reported. Counting hits proves that particles
    // did reach the panel, so the absence of stamps comes from the gate.
    painter->RaycastCheck = false;
    system->Play();
    engine.StepFrames(60);
    EXPECT_GT(hits, 60);
    EXPECT_EQ(p.counter->count, 0);
    EXPECT_EQ(painter->stamps, 0);

    painter->RaycastCheck = true;
    engine.StepFrames(60);
    EXPECT_GT(painter->stamps, 60);
    EXPECT_GT(p.counter->count, 100);
    // Particles die where they hit: none has passed through the panel.
    for (const auto& q : system->particles()) EXPECT_GT(q.position.y, 0.0f);

    // Stopping ends emission but leaves particles in flight; the extra frames let them hit or
    // expire before the count is checked.
    system->Stop();
    engine.StepFrames(30);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(PaintKit, ParticlesAgeGrowAndFall) {
    GameObject* o = GameObject::Create("Fountain");
    auto* s = o->AddComponent<ParticleSystem>();
    s->emissionRate = 10.0f;
    s->speed = 0.0f;
    s->lifetime = 0.5f;
    s->startSize = 0.1f;
    s->endSize = 0.3f;
    s->gravity = {0.0f, -10.0f, 0.0f};
    s->Play();
    // At 10 particles a second, 0.1 s emits exactly one. The system is then stopped so that later
    // steps age this one and add no others.
    s->Simulate(0.1f);
    ASSERT_EQ(s->particleCount(), 1);
    s->Stop();
    s->Simulate(0.25f);
    std::vector<Billboard> quads;
    s->CollectBillboards(quads);
    ASSERT_EQ(quads.size(), 1u);
    // At 0.35 / 0.5 = 70 % of its life the size is 0.1 + 0.7 × 0.2 = 0.24, so the emitting step
    // counts towards its age. Falling for 0.35 s at 10 m/s² gives about 0.61 m, past the 0.5 m
    // checked next.
    EXPECT_NEAR(quads[0].size, 0.24f, 0.01f);  // aged 0.35 of 0.5 s
    EXPECT_LT(quads[0].position.y, -0.5f);
    // This brings the age to 0.65 s, beyond the 0.5 s lifetime.
    s->Simulate(0.3f);
    EXPECT_EQ(s->particleCount(), 0);
}

}  // namespace
}  // namespace rs::testing
