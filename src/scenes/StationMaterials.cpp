/*
 * Paints the surface textures in code and wraps them in materials. The pixel helpers work from
 * fixed seeds, so a surface has the same pattern in each run, and Textured postpones the painting.
 * Road, Concrete, Asphalt, Grass and Steel each keep one material in a function-local static, so a
 * change made through one caller's pointer shows for all of them; Glass and Paint make a new
 * material per call. Tiled adjusts a mesh's coordinates so that these textures repeat at their
 * intended size in metres.
 */
#include "scenes/StationMaterials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/BitmapPainter.h"
#include "platform/render/Material.h"
#include "platform/render/Noise.h"
#include "platform/render/Texture.h"

namespace {

glm::u8vec4 Byte(glm::vec3 c) {
    // Adding 0.5 makes the truncating casts round to nearest. Clamping first keeps the top at
    // 255.5, which truncates to 255 rather than leaving the byte's range.
    const glm::vec3 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b), 255};
}

// Per-pixel speckle in [-1, 1], the fine grain noise alone would blur away.
float Grain(int x, int y, std::uint32_t seed) {
    // The casts to unsigned matter: these products overflow, which wraps for unsigned values but
    // is undefined for int.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits run from 0 to 65535, so the division gives 0 to 2 and the subtraction
    // centres it on zero.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

// A base colour mottled by fractal noise and grain.
rs::Bitmap Mottled(int size, glm::vec3 base, float mottle, float grain, int cells, std::uint32_t seed) {
    const std::vector<float> n = rs::TilingNoise::Fractal(size, cells, 4, seed);
    rs::Bitmap b(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // One factor scales all three channels, so brightness varies while the hue stays. With
            // mottle and grain both 0.10, noise of 0.75 and a speckle of 0.5 add 0.05 each, and a
            // base of 0.20 becomes 0.22.
            const float v = (n[static_cast<std::size_t>(y) * size + x] - 0.5f) * 2.0f * mottle + Grain(x, y, seed) * grain;
            b.Set(x, y, Byte(base * (1.0f + v)));
        }
    return b;
}

// The pixels are made at the first draw, so a headless station never makes them.
std::shared_ptr<rs::Material> Textured(std::function<rs::Bitmap()> pixels, float specular = 0.08f) {
    auto m = std::make_shared<rs::Material>(glm::vec4(1.0f));
    // The painter runs after this function has returned, so it must not refer to a caller's
    // locals; the lambdas passed here capture nothing.
    m->SetTexture(rs::Texture::Generate(std::move(pixels), rs::TextureOptions{true, true, true, true}));
    m->specular = specular;
    return m;
}

// Darker irregular patches where the surface was mended.
void Patches(rs::Bitmap& b, float amount, std::uint32_t seed) {
    const int size = b.Width();
    const std::vector<float> n = rs::TilingNoise::Fractal(size, 3, 2, seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float v = n[static_cast<std::size_t>(y) * size + x];
            // Opacity ramps up from the 0.62 threshold and is full about 0.083 above it, which
            // gives patches soft rims. Noise of 0.66 gives 0.48, times an amount of 0.25 is 0.12.
            if (v > 0.62f) b.Blend(x, y, {0.0f, 0.0f, 0.0f, 1.0f}, std::min(1.0f, (v - 0.62f) * 12.0f) * amount);
        }
}

}  // namespace

std::shared_ptr<rs::Material> StationMaterials::Road() {
    static const std::shared_ptr<rs::Material> m = Textured([] {
        // 12 m along x by 9 m across, as the texture's width by height (512 x 384).
        rs::Bitmap b = Mottled(512, {0.20f, 0.20f, 0.22f}, 0.10f, 0.10f, 6, 11u);
        Patches(b, 0.25f, 12u);
        // Cropping rather than squeezing keeps about 43 pixels per metre both ways (512 over 12 m,
        // 384 over 9 m), so the grain is not stretched.
        rs::Bitmap road(512, 384);
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x) road.Set(x, y, b.At(x, y));
        rs::BitmapPainter p(road);
        const glm::vec4 white{0.92f, 0.92f, 0.88f, 0.92f};
        // Edge lines 0.4 m in from each side, centre dashes of 3 m every 6 m.
        p.RoundedRect({0.0f, 0.037f}, {1.0f, 0.052f}, 0.0f, white);
        p.RoundedRect({0.0f, 0.948f}, {1.0f, 0.963f}, 0.0f, white);
        // Dashes run from 0.75 to 3.75 m and 6.75 to 9.75 m. The next tile's first dash starts at
        // 12.75 m, so the 3 m gap also holds across the seam.
        for (float x0 : {0.0f, 0.5f}) p.RoundedRect({x0 + 0.0625f, 0.4925f}, {x0 + 0.3125f, 0.5075f}, 0.002f, white);
        return road;
    });
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Concrete() {
    static const std::shared_ptr<rs::Material> m = Textured([] {
        rs::Bitmap b = Mottled(256, {0.66f, 0.66f, 0.63f}, 0.05f, 0.05f, 8, 21u);
        rs::BitmapPainter p(b);
        // Oil stains: a few soft dark blots where cars stood.
        const glm::vec2 stains[] = {{0.28f, 0.31f}, {0.71f, 0.62f}, {0.22f, 0.78f}};
        // Coordinates are fractions of the tile. The three translucent ellipses overlap
        // off-centre, so each blot darkens unevenly and has no clean oval outline.
        for (const glm::vec2 c : stains) {
            p.Ellipse(c, {0.05f, 0.03f}, glm::vec4(0.25f, 0.24f, 0.22f, 0.12f));
            p.Ellipse(c + glm::vec2(0.03f, 0.015f), {0.03f, 0.025f}, glm::vec4(0.20f, 0.19f, 0.17f, 0.14f));
            p.Ellipse(c + glm::vec2(-0.02f, 0.02f), {0.012f, 0.01f}, glm::vec4(0.12f, 0.11f, 0.10f, 0.2f));
        }
        // Joints between the four 4 m slabs of the tile.
        const glm::vec4 joint{0.36f, 0.36f, 0.35f, 0.55f};
        // A joint is 0.005 of 8 m, or 4 cm wide. At t = 0 half of it falls outside the bitmap, so
        // the strips after this loop paint that half on the opposite edges, and neighbouring tiles
        // together show a full joint.
        for (float t : {0.0f, 0.5f}) {
            p.RoundedRect({t - 0.0025f, 0.0f}, {t + 0.0025f, 1.0f}, 0.0f, joint);
            p.RoundedRect({0.0f, t - 0.0025f}, {1.0f, t + 0.0025f}, 0.0f, joint);
        }
        p.RoundedRect({0.9975f, 0.0f}, {1.0f, 1.0f}, 0.0f, joint);
        p.RoundedRect({0.0f, 0.9975f}, {1.0f, 1.0f}, 0.0f, joint);
        return b;
    });
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Asphalt() {
    static const std::shared_ptr<rs::Material> m = Textured([] {
        rs::Bitmap b = Mottled(256, {0.22f, 0.22f, 0.24f}, 0.10f, 0.12f, 5, 31u);
        // The seed differs from the mottling's, so patches do not simply follow its light and dark
        // areas.
        Patches(b, 0.2f, 32u);
        return b;
    });
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Grass() {
    static const std::shared_ptr<rs::Material> m = Textured(
        [] {
            const int size = 256;
            const std::vector<float> broad = rs::TilingNoise::Fractal(size, 3, 3, 41u);
            const std::vector<float> fine = rs::TilingNoise::Fractal(size, 24, 2, 42u);
            rs::Bitmap b(size, size);
            const glm::vec3 lush{0.30f, 0.52f, 0.22f}, dry{0.52f, 0.56f, 0.28f};
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * size + x;
                    // Broad noise picks the colour: up to 0.35 is fully lush, from 0.975 fully
                    // dry, and 0.6 gives a 0.4 mix.
                    glm::vec3 c = glm::mix(lush, dry, std::clamp((broad[i] - 0.35f) * 1.6f, 0.0f, 1.0f));
                    // Fine noise of 0.5 leaves the brightness unchanged; the speckle then shifts
                    // it by at most 0.08.
                    c *= 0.85f + 0.3f * fine[i] + 0.08f * Grain(x, y, 43u);
                    b.Set(x, y, Byte(c));
                }
            return b;
        },
        0.0f);
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Steel() {
    static const std::shared_ptr<rs::Material> m = [] {
        auto steel = Textured(
            [] {
                // Brushed: noise stretched along the grain, one row per streak.
                const int w = 128, h = 128;
                rs::Bitmap b(w, h);
                std::vector<float> row(static_cast<std::size_t>(h));
                for (int y = 0; y < h; ++y) row[static_cast<std::size_t>(y)] = Grain(0, y, 51u);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Integer division gives each run of 16 pixels one value, so a row has
                        // eight segments. The weights sum to 1, keeping the streak within [-1, 1]
                        // and the brightness within 7 percent of the base.
                        const float streak = 0.6f * row[static_cast<std::size_t>(y)] + 0.4f * Grain(x / 16, y, 52u);
                        b.Set(x, y, Byte(glm::vec3(0.66f, 0.68f, 0.71f) * (1.0f + 0.07f * streak)));
                    }
                return b;
            },
            0.55f);
        steel->reflectivity = 0.15f;
        return steel;
    }();
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Glass(glm::vec3 tint) {
    auto m = std::make_shared<rs::Material>(glm::vec4(tint, 1.0f));
    m->specular = 0.9f;
    m->reflectivity = 0.75f;
    return m;
}

std::shared_ptr<rs::Material> StationMaterials::Paint(glm::vec3 colour, float emission) {
    auto m = std::make_shared<rs::Material>(glm::vec4(colour, 1.0f));
    // The product is not clamped, so an emission above 1 can push channels past 1. Zero or less
    // leaves the material's emission untouched.
    if (emission > 0.0f) m->SetEmission(glm::vec4(colour * emission, 1.0f));
    return m;
}

rs::MeshData StationMaterials::Tiled(rs::MeshData mesh, glm::vec2 size, glm::vec2 tile) {
    // A 24 x 9 m face with a 12 x 9 m tile gets factors 2 and 1. This assumes coordinates spanning
    // 0 to 1 over the face; the lower bound avoids division by a zero tile size.
    const glm::vec2 k = size / glm::max(tile, glm::vec2(1e-3f));
    for (rs::Vertex& v : mesh.vertices) v.uv *= k;
    return mesh;
}
