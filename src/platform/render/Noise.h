#pragma once
// Tiling value noise for procedural textures: clouds, grain, mottled grass. Values lie in
// [0, 1] and wrap at the edges of a `size`-pixel square so textures repeat without seams.
#include <cstdint>
#include <vector>

namespace rs {

class TilingNoise {
public:
    // `cells` lattice cells across the first octave; each further octave doubles them and
    // halves its weight.
    static std::vector<float> Fractal(int size, int cells, int octaves, std::uint32_t seed);
};

}  // namespace rs
