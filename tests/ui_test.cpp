// The UI kit without a window: layout across screen shapes, pointer routing, button events,
// sliders and scrolling grids.
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "ui_layout_support.h"
#include "platform/render/FontCache.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"

namespace rs::testing {
namespace {

// Gives each test a canvas on a 1920 x 1080 screen, where one canvas unit is one pixel, so
// positions can be worked out by hand. Pointer coordinates and screen rectangles both have y
// pointing up.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        UiSystem::Of(engine);
        SetScreen({1920, 1080});
        canvas = ui::CreateCanvas("Canvas");
    }
    // Changes just the recorded size; rectangles follow when the next Frame lays the canvas out
    // again.
    void SetScreen(glm::vec2 s) { engine.input().screenSize = s; }
    void Frame() { engine.StepFrames(1); }
    // Queues one event and steps a frame at once, so every event is handled in a frame of its own
    // and its effects can be checked on return. The id tells fingers apart: a Move or Up has to
    // carry the id of the Down it continues.
    void Pointer(PointerEvent::Type type, glm::vec2 p, int id = 0) {
        engine.input().AddPointerEvent({type, id, p});
        Frame();
    }
    void Tap(glm::vec2 p) {
        Pointer(PointerEvent::Type::Down, p);
        Pointer(PointerEvent::Type::Up, p);
    }
    // Logs "<name>.press" etc. into the journal.
    void Watch(Button* b, const std::string& name) {
        // The name is copied into each callback because the callbacks run long after Watch has
        // returned.
        b->onPress.push_back([this, name] { journal.push_back(name + ".press"); });
        b->onRelease.push_back([this, name] { journal.push_back(name + ".release"); });
        b->onClick.push_back([this, name] { journal.push_back(name + ".click"); });
    }
    GameObject& Root() { return canvas->gameObject(); }

    Canvas* canvas = nullptr;
};

// Compares to a hundredth of a pixel, since the expected values are themselves products of a
// fractional scale.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

TEST_F(UiTest, AnchorsHoldAcrossScreenShapes) {
    // The element's own top right corner sits on the anchor, 20 units in from both edges. At 1280
    // x 720 the scale is 2/3, so the left edge is 1280 - 220 * 2/3 = 1133.3 and the bottom 720 -
    // 120 * 2/3 = 640.
    RectTransform* corner = ui::CreateElement("Corner", &Root(), {1, 1}, {-20, -20}, {200, 100})->GetComponent<RectTransform>();
    // Anchored to its parent's bottom left corner, so its position adds to the parent's: 220 - 5 =
    // 215 units from the right edge of the screen.
    RectTransform* inner = ui::CreateElement("Inner", &corner->gameObject(), {0, 0}, {5, 5}, {50, 40})->GetComponent<RectTransform>();
    RectTransform* centre = ui::CreateElement("Centre", &Root(), {0.5f, 0.5f}, {0, 0}, {300, 200})->GetComponent<RectTransform>();
    RectTransform* panel = ui::CreateElement("Panel", &Root(), {0, 0}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    panel->anchorMax = {1, 1};
    // With the anchors spread over the whole canvas the offsets are insets from each side, so the
    // panel grows with the screen while its 10 unit margin just scales.
    panel->SetOffsets({10, 10}, {-10, -10});
    RectTransform* bar = ui::CreateElement("Bar", &Root(), {0, 0}, {0, 0}, {0, 80})->GetComponent<RectTransform>();
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    RectTransform* pulsing = ui::CreateElement("Pulsing", &Root(), {0, 0.5f}, {100, 0}, {100, 50})->GetComponent<RectTransform>();
    // Moves the pivot from the left edge to the middle, so x = 100 becomes the centre. Doubled,
    // the 100 wide element then spans 0 to 200.
    pulsing->pivot = {0.5f, 0.5f};
    pulsing->transform().localScale = glm::vec3(2.0f);

    // Covers the reference shape at two sizes, a narrower one and a wider one. The elements are
    // built once, so each pass also shows that a new screen size replaces the previous layout.
    for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1280, 720}, glm::vec2{1024, 768}, glm::vec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        SetScreen(screen);
        Frame();
        const float s = screen.y / 1080.0f;  // the canvas matches height
        const float W = screen.x, H = screen.y;
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(screen), s);
        ExpectRect(corner->screenRect(), {W - 220 * s, H - 120 * s, 200 * s, 100 * s});
        ExpectRect(inner->screenRect(), {W - 215 * s, H - 115 * s, 50 * s, 40 * s});
        ExpectRect(centre->screenRect(), {W / 2 - 150 * s, H / 2 - 100 * s, 300 * s, 200 * s});
        ExpectRect(panel->screenRect(), {10 * s, 10 * s, W - 20 * s, H - 20 * s});
        ExpectRect(bar->screenRect(), {0, 0, W, 80 * s});
        ExpectRect(pulsing->screenRect(), {0, H / 2 - 50 * s, 200 * s, 100 * s});  // doubled about its pivot at x = 100
    }
}

TEST_F(UiTest, MatchWidthKeepsTheWidthInstead) {
    canvas->matchWidthOrHeight = 0.0f;
    RectTransform* corner = ui::CreateElement("Corner", &Root(), {1, 1}, {-20, -20}, {200, 100})->GetComponent<RectTransform>();
    // A screen wider than the reference is needed to tell the two modes apart: matching height
    // would give a scale of 1, matching width gives 4/3, which puts the corner's left edge at
    // 2266.7 instead of 2340.
    SetScreen({2560, 1080});
    Frame();
    const float s = 2560.0f / 1920.0f;
    ExpectRect(corner->screenRect(), {2560 - 220 * s, 1080 - 120 * s, 200 * s, 100 * s});
}

TEST_F(UiTest, FittingTheWholeReferenceShrinksToTheNarrowerSide) {
    canvas->fitWholeReference = true;
    RectTransform* card = ui::CreateElement("Card", &Root(), {0.5f, 0.5f}, {0, 0}, {1920, 1080})->GetComponent<RectTransform>();
    for (const glm::vec2 screen : {glm::vec2{720, 1280}, glm::vec2{2560, 1080}, glm::vec2{1280, 720}}) {
        SetScreen(screen);
        Frame();
        // The smaller ratio wins, so the card fits both ways. At 720 x 1280 that is 0.375, giving
        // a 720 x 405 card centred at y = 437.5; at 2560 x 1080 it is 1, leaving 320 pixels free
        // on each side.
        const float s = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
        ExpectRect(card->screenRect(), {(screen.x - 1920 * s) * 0.5f, (screen.y - 1080 * s) * 0.5f, 1920 * s, 1080 * s});
    }
}

// A caption beside a control in a row too narrow for it: drawn as is it runs out of its box
// and under the control; shrunk to fit, it reads clear.
TEST_F(UiTest, ShrinkToFitKeepsACaptionOffTheControlBesideIt) {
    FontCache fonts;
    if (!fonts.Get(40.0f, true)) GTEST_SKIP() << "DejaVu fonts are not installed";
    // The 700 wide row holds a 300 wide caption on the left and a 360 wide button on the right,
    // leaving a gap of 40 between them.
    GameObject* row = ui::CreateElement("Row", &Root(), {0.5f, 0.5f}, {0, 0}, {700, 120});
    Text* caption = ui::CreateLabel("Caption", row, {0.0f, 0.5f}, {0, 0}, {300, 120}, "Graphics quality", 52.0f, TextAnchor::MiddleLeft);
    caption->bold = true;
    // TextCollisions looks for letters running out sideways just on labels that do not wrap, so
    // with wrapping on the fault expected below could not be reported.
    caption->wrap = false;
    ui::CreateButton("Low", row, {1.0f, 0.5f}, {0, 0}, {360, 100}, "LOW", {0.1f, 0.1f, 0.1f, 1.0f});
    struct Case {
        bool shrink;
        bool clear;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        caption->shrinkToFit = c.shrink;
        Frame();
        // The size passed here has to be the one the last Frame laid out for, because the helper
        // uses it both for the scale and to flip y.
        const std::string faults = ui_layout_test::TextCollisions(fonts, *row, {1920, 1080});
        EXPECT_EQ(faults.empty(), c.clear) << faults;
        if (!c.clear) {
            EXPECT_NE(faults.find("runs out of its box"), std::string::npos) << faults;
        }
    }
}

TEST_F(UiTest, TopmostTargetTakesThePress) {
    Button* below = ui::CreateButton("Below", &Root(), {0.5f, 0.5f}, {0, 0}, {400, 200}, "Below", glm::vec4(1));
    Button* above = ui::CreateButton("Above", &Root(), {0.5f, 0.5f}, {100, 0}, {400, 200}, "Above", glm::vec4(1));
    Watch(below, "below");
    Watch(above, "above");
    Frame();
    // Below spans x 760 to 1160 and Above 860 to 1260. The first tap, at 1110, is inside both and
    // goes to the later sibling; the second, at 780, is inside Below alone.
    Tap({960 + 150, 540});  // where both overlap
    Tap({960 - 180, 540});  // only the lower one
    EXPECT_EQ(journal, (std::vector<std::string>{"above.press", "above.release", "above.click", "below.press",
                                                 "below.release", "below.click"}));

    // A canvas sorted higher wins over hierarchy order, and its plain panel absorbs the press.
    journal.clear();
    Canvas* dialog = ui::CreateCanvas("Dialog");
    // The dialog is created later but sorted under the main canvas, so creation order alone would
    // give the opposite result to the one expected here.
    dialog->sortingOrder = 5;
    canvas->sortingOrder = 10;
    ui::CreatePanel("Backdrop", &dialog->gameObject(), {0.5f, 0.5f}, {0, 0}, {1920, 1080}, {0, 0, 0, 0.5f});
    Frame();
    Tap({960 + 150, 540});
    EXPECT_EQ(journal, (std::vector<std::string>{"above.press", "above.release", "above.click"}));
    journal.clear();
    // Now above the main canvas's 10. The backdrop covers the whole screen and has no handler, so
    // an empty journal means the press stopped there and did not fall through.
    dialog->sortingOrder = 20;
    Frame();
    Tap({960 + 150, 540});
    EXPECT_TRUE(journal.empty()) << "the dialog's backdrop blocks the buttons behind it";
}

TEST_F(UiTest, NonInteractableButtonIgnoresEverythingAndDims) {
    Button* b = ui::CreateButton("Buy", &Root(), {0.5f, 0.5f}, {0, 0}, {400, 200}, "Buy", glm::vec4(1));
    Watch(b, "buy");
    b->interactable = false;
    Frame();
    Tap({960, 540});
    // These calls go straight to the button without any pointer, so the refusal has to come from
    // the button itself and not just from the routing of taps.
    EXPECT_FALSE(b->Press());
    EXPECT_FALSE(b->Click());
    b->Release(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(b->Tint(), b->disabledTint);
    EXPECT_LT(b->disabledTint.a, 1.0f);

    b->interactable = true;
    Frame();
    Tap({960, 540});
    EXPECT_EQ(journal, (std::vector<std::string>{"buy.press", "buy.release", "buy.click"}));
}

TEST_F(UiTest, PressReleaseClickOrderAndReleaseOutside) {
    Button* b = ui::CreateButton("Fill", &Root(), {0.5f, 0.5f}, {0, 0}, {400, 200}, "Fill", glm::vec4(1));
    Watch(b, "fill");
    int held = 0;
    b->onHold.push_back([&] { ++held; });
    Frame();
    Pointer(PointerEvent::Type::Down, {960, 540}, 3);
    EXPECT_EQ(journal, std::vector<std::string>{"fill.press"});
    EXPECT_TRUE(b->isHeld());
    engine.StepFrames(4);
    // At least four, not exactly four, because the frame that delivered the press may have fired
    // onHold as well.
    EXPECT_GE(held, 4) << "a held button fires onHold every frame";
    // The button spans x 760 to 1160 and y 440 to 640, so this point is well outside. The press
    // still belongs to the button, which is why it gets the release.
    Pointer(PointerEvent::Type::Move, {100, 100}, 3);
    Pointer(PointerEvent::Type::Up, {100, 100}, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"fill.press", "fill.release"})) << "no click when released outside";

    // Losing interactability mid-hold ends the hold with a release but no click.
    journal.clear();
    Pointer(PointerEvent::Type::Down, {960, 540}, 4);
    b->interactable = false;
    Frame();
    // The journal is read after the finger lifts, so it also shows that the Up adds neither a
    // second release nor a click.
    Pointer(PointerEvent::Type::Up, {960, 540}, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"fill.press", "fill.release"}));
}

TEST_F(UiTest, SliderFollowsTheFinger) {
    Slider* s = ui::CreateSlider("Volume", &Root(), {0.5f, 0.5f}, {0, 0}, {1000, 80}, glm::vec4(1));
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> changes;
    s->onValueChanged.push_back([&](float v) { changes.push_back(v); });
    Frame();
    // The slider is 1000 wide and centred on 960, so its left edge is at 460. A press 250 pixels
    // in is a quarter of the way, which is 2.5 on the 0 to 10 range.
    Pointer(PointerEvent::Type::Down, {960 - 500 + 250, 540});
    EXPECT_NEAR(s->value(), 2.5f, 1e-3f);
    // Far past the right end and also above the slider: once pressed, it keeps following the
    // finger outside its own rectangle.
    Pointer(PointerEvent::Type::Move, {5000, 900});
    EXPECT_FLOAT_EQ(s->value(), 10.0f) << "clamped at the end";
    Pointer(PointerEvent::Type::Up, {5000, 900});
    // One change for the Down and one for the Move; lifting at the same spot must not report the
    // value again.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);

    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // NaN compares false with every number, so an ordinary clamp would let it through; it needs
    // handling of its own.
    s->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 0.0f) << "a bad value falls back to the minimum";
}

TEST_F(UiTest, ScrollGridScrollsAndDragCancelsThePress) {
    ScrollGrid* grid = ui::CreateScrollGrid("Shop", &Root(), {0.5f, 0.5f}, {0, 0}, {800, 600}, {300, 200});
    grid->columns = 2;
    std::vector<Button*> items;
    for (int i = 0; i < 9; ++i) {
        // Items are parented to the content, not to the grid. The 10 x 10 size given here does not
        // matter, as the grid lays them out in its 300 x 200 cells.
        items.push_back(ui::CreateButton("Item", &grid->content->gameObject(), {0, 1}, {0, 0}, {10, 10}, std::to_string(i), glm::vec4(1)));
        Watch(items.back(), "item" + std::to_string(i));
    }
    // The grid has to be laid out before its scroll range or any item rectangle can be read. Nine
    // items in two columns make five rows, the last half full, for a range of 544.
    Frame();
    // 5 rows of 200 with 24 between and 24 padding above and below, in a 600-high viewport.
    EXPECT_FLOAT_EQ(grid->maxScroll(), 24 + 5 * 200 + 4 * 24 + 24 - 600.0f);
    const Rect first = items[0]->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(first.y + first.h, 540 + 300 - 24, 0.01f) << "first row at the top";

    glm::vec2 onFirst = first.Center();
    Pointer(PointerEvent::Type::Down, onFirst);
    // With y up, a finger moving up by 150 carries the content with it and raises the scroll
    // position by the same amount. The drag takes over the press, so the item gets its release but
    // no click.
    Pointer(PointerEvent::Type::Move, onFirst + glm::vec2(0, 150));
    Pointer(PointerEvent::Type::Up, onFirst + glm::vec2(0, 150));
    EXPECT_EQ(journal, (std::vector<std::string>{"item0.press", "item0.release"})) << "a drag is not a click";
    EXPECT_NEAR(grid->scrollPosition(), 150.0f, 0.01f);

    // Asks for far more than the range, to show that the position stops at maxScroll.
    grid->ScrollTo(1e6f);
    EXPECT_FLOAT_EQ(grid->scrollPosition(), grid->maxScroll());
    Frame();
    // Items scrolled out of the viewport cannot be pressed through the clip.
    journal.clear();
    // The viewport's top edge is at y = 840 and the tap is at 890. Scrolled by 544, the third row
    // spans y 712 to 912, so an item does lie under this point and just the clip keeps it from
    // being pressed.
    Tap({first.Center().x, 540 + 300 + 50});
    EXPECT_TRUE(journal.empty());
}

// A turned button is laid out, bounded and hit where it is drawn, not where it stood.
TEST_F(UiTest, TurnedButtonIsHitWhereItIsDrawn) {
    struct Case {
        const char* name;
        float angle, scale;
        Rect bounds;
        glm::vec2 inside, outside;  // the outside point lies in the unturned rectangle
    };
    // A quarter turn swaps the sides, so 400 x 40 becomes 40 x 400 about (960, 540). At 45° half
    // the bounding width is (200 + 20) * 0.7071 = 155.56. There the outside point (1100, 545)
    // falls within those bounds but about 95 pixels off the button's long axis, against a half
    // height of 20, so testing the bounds alone would wrongly accept it.
    const Case cases[] = {
        {"a quarter turn", 90, 1, {940, 340, 40, 400}, {960, 700}, {1100, 540}},
        {"a quarter turn, doubled about the pivot", -90, 2, {920, 140, 80, 800}, {960, 200}, {1300, 540}},
        {"an eighth turn", 45, 1, {960 - 155.56f, 540 - 155.56f, 311.13f, 311.13f}, {1060, 640}, {1100, 545}},
    };
    Button* b = ui::CreateButton("Lever", &Root(), {0.5f, 0.5f}, {0, 0}, {400, 40}, "Lever", glm::vec4(1));
    Watch(b, "lever");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b->transform().localRotation = Transform::Euler({0, 0, c.angle});
        b->transform().localScale = glm::vec3(c.scale);
        // Hits are checked against the new pose, so the layout has to run once before the taps.
        Frame();
        ExpectRect(b->GetComponent<RectTransform>()->screenRect(), c.bounds);
        journal.clear();
        Tap(c.outside);
        EXPECT_TRUE(journal.empty());
        Tap(c.inside);
        EXPECT_EQ(journal, (std::vector<std::string>{"lever.press", "lever.release", "lever.click"}));
    }
    // The label turns with its button.
    ExpectRect(b->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->screenRect(), cases[2].bounds);
}

}  // namespace
}  // namespace rs::testing
