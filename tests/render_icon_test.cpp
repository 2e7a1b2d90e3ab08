// Generated sprites and the shape painter under them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/BitmapPainter.h"
#include "scenes/IconGenerator.h"

namespace rs {
namespace {

// Draws each icon at 64 pixels and tests it alone for coverage, a clear corner and a name that
// maps back to it. The bitmaps are kept so that a second pass can compare each pair. The later
// tests pin name lookup, the smallest size, and the painter's soft edges and blending.
TEST(RenderIcon, EveryIconIsAPictureOfItsOwn) {
    std::vector<Bitmap> icons;
    for (int i = 0; i < IconGenerator::kIconCount; ++i) {
        Icon icon = static_cast<Icon>(i);
        SCOPED_TRACE(std::string(IconGenerator::Name(icon)));
        Bitmap b = IconGenerator::Make(icon, 64);
        // Stops the test on a wrong size, since the loops below read fixed coordinates up to 63.
        ASSERT_EQ(b.Width(), 64);
        int solid = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) solid += b.At(x, y).a > 200;
        EXPECT_GT(solid, 64 * 64 / 6) << "covers a fair part of its square";
        EXPECT_EQ(b.At(0, 0).a, 0) << "transparent corner";
        EXPECT_EQ(IconGenerator::FromName(IconGenerator::Name(icon)), icon);
        icons.push_back(std::move(b));
    }
    // Starting j at i + 1 compares each pair once and never an icon with itself.
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            int differ = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Widened to int first, because bytes would wrap: 10 - 20 must give -10, not
                    // 246.
                    glm::ivec4 d = glm::ivec4(icons[i].At(x, y)) - glm::ivec4(icons[j].At(x, y));
                    // The sum is taken before the comparison, so a pixel counts once when its four
                    // channel differences total more than 60.
                    differ += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) + std::abs(d.a) > 60;
                }
            EXPECT_GT(differ, 64 * 64 / 20) << IconGenerator::Name(static_cast<Icon>(i)) << " vs "
                                            << IconGenerator::Name(static_cast<Icon>(j));
        }
    if (const char* dir = std::getenv("ROADSIDE_TEST_ARTIFACTS")) {
        // Each cell is 132 wide: a 128 pixel icon with a margin of 2 on both sides.
        Bitmap sheet(IconGenerator::kIconCount * 132, 132, {255, 255, 255, 255});
        for (int i = 0; i < IconGenerator::kIconCount; ++i) {
            Bitmap big = IconGenerator::Make(static_cast<Icon>(i), 128);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    glm::u8vec4 c = big.At(x, y);
                    sheet.Blend(i * 132 + 2 + x, 2 + y, glm::vec4(c) / 255.0f, 1.0f);
                }
        }
        sheet.SavePng((std::filesystem::path(dir) / "icons.png").string());
    }
}

TEST(RenderIcon, NamesAndSizesOutsideTheRange) {
    EXPECT_FALSE(IconGenerator::FromName("coin").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(IconGenerator::FromName("").has_value());
    EXPECT_EQ(IconGenerator::Make(Icon::Coin, 3).Width(), 8);
    EXPECT_EQ(IconGenerator::Make(Icon::Coin, -10).Height(), 8);
}

TEST(RenderIcon, PainterEdgesAreAntialiased) {
    Bitmap b(40, 40);
    BitmapPainter p(b);
    // Coordinates are fractions of the bitmap: centre pixel 20, radius 10.
    p.Circle({0.5f, 0.5f}, 0.25f, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.At(20, 20).a, 255);
    EXPECT_EQ(b.At(20, 2).a, 0);
    int partial = 0;
    for (int x = 0; x < 40; ++x) partial += b.At(x, 20).a > 0 && b.At(x, 20).a < 255;
    EXPECT_EQ(partial, 2) << "one soft pixel on each side of the row";
    // Painting over with half alpha blends rather than replaces.
    p.RoundedRect({0, 0}, {1, 1}, 0, glm::vec4(0, 0, 1, 0.5f));
    glm::u8vec4 c = b.At(20, 20);
    // Half blue over opaque red leaves 255 * 0.5, about 128, in both channels.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 128, 2);
    EXPECT_EQ(c.a, 255);
}

}  // namespace
}  // namespace rs
