/*
 * Builds a tiling noise image as a weighted sum of octaves, each blending hashed lattice values
 * between the four corners around a pixel. Wrapping the lattice coordinates by the octave's cell
 * count is what makes opposite edges meet.
 */
#include "platform/render/Noise.h"

#include <algorithm>
#include <cmath>

namespace rs {
namespace {

float Lattice(int x, int y, int period, std::uint32_t seed) {
    // The second modulo handles negatives: with period 4, -1 becomes 3 and 4 becomes 0, so the
    // last cell ends on the corners the first one starts from.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::vector<float> TilingNoise::Fractal(int size, int cells, int octaves, std::uint32_t seed) {
    size = std::max(size, 1);
    cells = std::max(cells, 1);
    octaves = std::max(octaves, 1);
    std::vector<float> out(static_cast<std::size_t>(size) * size, 0.0f);
    float weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o, cells *= 2, weight *= 0.5f) {
        total += weight;
        const float step = static_cast<float>(cells) / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            const float fy = static_cast<float>(y) * step;
            const int y0 = static_cast<int>(std::floor(fy));
            const float ty = Smooth(fy - static_cast<float>(y0));
            for (int x = 0; x < size; ++x) {
                const float fx = static_cast<float>(x) * step;
                const int x0 = static_cast<int>(std::floor(fx));
                const float tx = Smooth(fx - static_cast<float>(x0));
                // Each octave hashes with its own seed, so finer octaves do not repeat the coarse
                // pattern.
                const std::uint32_t s = seed + static_cast<std::uint32_t>(o) * 101u;
                const float a = Lattice(x0, y0, cells, s), b = Lattice(x0 + 1, y0, cells, s);
                const float c = Lattice(x0, y0 + 1, cells, s), d = Lattice(x0 + 1, y0 + 1, cells, s);
                out[static_cast<std::size_t>(y) * size + x] += weight * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty);
            }
        }
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that sum keeps the result in [0, 1].
    for (float& v : out) v /= total;
    return out;
}

}  // namespace rs
