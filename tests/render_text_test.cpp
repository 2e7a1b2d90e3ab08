// Text layout against the real DejaVu faces; needs no display.
#include <gtest/gtest.h>

#include <filesystem>

#include "log_expectations_support.h"
#include "platform/engine/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/TextLayout.h"

namespace rs {
namespace {

// Gives each test a regular face at 24 pixels, and skips the test where the fonts are not
// installed.
class RenderText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontCache::kRegularPath)) GTEST_SKIP() << "DejaVu fonts are not installed";
        font_ = fonts_.Get(24, false);
        ASSERT_NE(font_, nullptr);
    }
    // Expected widths are measured from the font itself, unwrapped, so the tests hold no pixel
    // numbers that depend on the installed face.
    float Width(std::string_view s) { return TextLayout::Measure(*font_, s).x; }

    // Owns the font behind `font_`; the pointer is good only while the cache lives and keeps that
    // font open.
    FontCache fonts_;
    Font* font_ = nullptr;
};

TEST_F(RenderText, WrapsAtWordsThenCharacters) {
    struct Case {
        std::string text;
        float width;  // 0 = no wrapping
        int lines;
        std::string widest;  // the line that sets the measured width
    };
    // The extra pixel lets the named words just fit. "abcdefghij" has no space to break at, so it
    // is cut into abcd, efgh and ij. An empty line between two newlines counts as a line, trailing
    // spaces neither wrap nor widen, and an empty text still takes one line.
    const Case cases[] = {
        {"one two three", 0, 1, "one two three"},
        {"one two three", Width("one two") + 1, 2, "one two"},
        {"one two three", Width("three") + 1, 3, "three"},
        {"abcdefghij", Width("abcd") + 1, 3, "abcd"},
        {"a\n\nbb", 0, 3, "bb"},
        {"trailing   ", Width("trailing") + 1, 1, "trailing"},
        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " @ " + std::to_string(c.width));
        // The last argument turns wrapping on, so a width of 0 means unlimited here and not a box
        // without room.
        TextLayoutResult r = TextLayout::Layout(*font_, c.text, {0, 0, c.width, 500}, TextAlign::Left, TextVAlign::Top, c.width > 0);
        EXPECT_EQ(r.lineCount, c.lines);
        EXPECT_FLOAT_EQ(r.size.x, Width(c.widest));
        EXPECT_FLOAT_EQ(r.size.y, c.lines * font_->LineHeight());
        if (c.width > 0) {
            EXPECT_LE(r.size.x, c.width);
        }
        glm::vec2 measured = TextLayout::Measure(*font_, c.text, c.width);
        EXPECT_EQ(measured, r.size) << "measuring agrees with layout";
    }
}

TEST_F(RenderText, AlignsInsideTheBox) {
    const Rect box{100, 50, 400, 200};
    const std::string text = "Hi";
    float w = Width(text);
    // Bounds of the glyphs actually placed. The start values lie far outside the box so that the
    // first quad replaces them; a text without quads would return them inside out.
    auto extent = [&](TextAlign a, TextVAlign v) {
        TextLayoutResult r = TextLayout::Layout(*font_, text, box, a, v, true);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : r.quads) {
            x0 = std::min(x0, q.dst.x); x1 = std::max(x1, q.dst.x + q.dst.w);
            y0 = std::min(y0, q.dst.y); y1 = std::max(y1, q.dst.y + q.dst.h);
        }
        return Rect::FromMinMax({x0, y0}, {x1, y1});
    };
    Rect left = extent(TextAlign::Left, TextVAlign::Top);
    Rect centre = extent(TextAlign::Center, TextVAlign::Middle);
    Rect right = extent(TextAlign::Right, TextVAlign::Bottom);
    // A few pixels of play, because a glyph's ink does not begin exactly where its advance does.
    EXPECT_NEAR(left.x, box.x, 3);
    EXPECT_NEAR(centre.Center().x, box.Center().x, 3);
    EXPECT_NEAR(right.x + right.w, box.x + box.w - 1, 3);
    EXPECT_NEAR(right.x - left.x, box.w - w, 3);
    EXPECT_GE(left.y, box.y);
    // The middle of the ink is the mean of its top and bottom. "Hi" has nothing below the
    // baseline, so its ink sits off the middle of the line, hence the allowance of 0.3 of a line.
    EXPECT_NEAR((centre.y + centre.y + centre.h) / 2, box.Center().y, font_->LineHeight() * 0.3f);
    EXPECT_LE(right.y + right.h, box.y + box.h);
    EXPECT_GT(right.y, box.Center().y);
}

TEST_F(RenderText, Utf8AndMissingGlyphs) {
    // Two bytes make é and three make the euro sign. In the broken inputs that follow, each bad
    // byte becomes one replacement character: one for \xff, two for the cut-off sequence and three
    // for the encoded surrogate.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xc3\xa9\xe2\x82\xac"), U"a\u00e9\u20ac");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xff"), U"\uFFFD");
    EXPECT_EQ(TextLayout::DecodeUtf8("x\xe2\x82"), U"x\uFFFD\uFFFD");
    EXPECT_EQ(TextLayout::DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD") << "surrogates are not characters";
    // A private-use character DejaVu lacks is drawn as '?'.
    EXPECT_FLOAT_EQ(font_->GetGlyph(U'\U0010FFFD').advance, font_->GetGlyph(U'?').advance);
    EXPECT_GT(font_->GetGlyph(U'\u00e9').size.x, 0.0f) << "accented letters are in the face";
}

// The missing face is remembered for the file and not for each size: asking for 20 and then 30
// returns null both times but logs a single error. Callers have to expect null.
TEST(RenderFontCache, MissingFaceLogsOnceAndDrawsNothing) {
    rs::testing::ExpectLogLine("font: cannot open");
    LogCapture log;
    FontCache fonts("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    EXPECT_EQ(fonts.Get(20, false), nullptr);
    EXPECT_EQ(fonts.Get(30, false), nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "/nonexistent/Regular.ttf"), 1);
}

// 20.2 and 19.8 both round to 20 and share one font, bold is kept apart, and -5 is raised to the
// smallest size, 4. That makes three open fonts.
TEST(RenderFontCache, SizesAreRoundedAndIdleFontsClosed) {
    if (!std::filesystem::exists(FontCache::kRegularPath)) GTEST_SKIP() << "DejaVu fonts are not installed";
    FontCache fonts;
    Font* a = fonts.Get(20.2f, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fonts.Get(19.8f, false), a);
    EXPECT_NE(fonts.Get(20, true), a);
    EXPECT_EQ(fonts.Get(-5, false)->PixelSize(), 4);
    EXPECT_EQ(fonts.OpenCount(), 3u);
    // Nothing asks for a font between the calls, so all three go idle and are closed. Pointers
    // such as `a` must not be used after this.
    for (int i = 0; i < 5; ++i) fonts.Trim(1, 2);
    EXPECT_EQ(fonts.OpenCount(), 0u);
}

TEST(RenderFontCache, PrintableAsciiFitsTheFirstAtlasAtEverySize) {
    if (!std::filesystem::exists(FontCache::kRegularPath)) GTEST_SKIP() << "DejaVu fonts are not installed";
    // Glyphs are added while a frame's text is laid out: an atlas that grew then would leave the
    // glyphs already placed that frame pointing at the wrong rows.
    FontCache fonts;
    for (bool bold : {false, true})
        for (int size : {4, 9, 13, 20, 28, 40, 41, 58, 80, 96, 97, 140, 200}) {
            Font* font = fonts.Get(float(size), bold);
            ASSERT_NE(font, nullptr);
            // Taken before any glyph is requested, so growth caused by the loop below shows up as
            // a changed height.
            const int height = font->Atlas()->Height();
            // Covers 33 to 126. The space at 32 is left out because it has no ink and would fail
            // the width check.
            for (char32_t c = 33; c < 127; ++c)
                EXPECT_GT(font->GetGlyph(c).size.x, 0.0f) << "U+" << std::hex << unsigned(c) << std::dec << " at " << size << " px";
            EXPECT_EQ(font->Atlas()->Height(), height) << size << " px" << (bold ? " bold" : "");
        }
}

}  // namespace
}  // namespace rs
