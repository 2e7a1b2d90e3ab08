#pragma once
// Which texels of the sun's shadow map need drawing again. The map keeps what it was last
// drawn with; when a caster appears, vanishes or moves, only the texels its old and new boxes
// cover are cleared and redrawn (with every caster over them), so a door swinging redraws a
// corner of the map instead of the whole station.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace rs {

// Texels [x0, x1) x [y0, y1) of a square map, rows counted from the bottom as GL does.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const TexelRect& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    TexelRect Union(const TexelRect& o) const;
    bool operator==(const TexelRect&) const = default;
};

// The texels of a `size` map under `lightViewProj` (orthographic) that a world box, given by
// its centre and half extents, can cover, a texel wider all round; empty when it misses the map.
TexelRect LightTexels(glm::vec3 centre, glm::vec3 halfExtents, const glm::mat4& lightViewProj, int size);

// A key for one caster: the same mesh at the same transform gives the same key.
std::uint64_t CasterKey(const void* mesh, const glm::mat4& model);
// A key for the light: its view-projection and the map's size.
std::uint64_t LightKey(const glm::mat4& lightViewProj, int size);

class ShadowMapPlanner {
public:
    struct Caster {
        std::uint64_t key;
        TexelRect texels;
    };
    // Nothing to draw unless `full` or some `regions`.
    struct Plan {
        bool full = false;
        std::vector<TexelRect> regions;
    };

    // This frame's casters under the light `lightKey` (sun, covered square and map size) in a
    // `size` map: what to redraw so the map shows them. Afterwards the map is taken to show them.
    const Plan& Update(std::uint64_t lightKey, const std::vector<Caster>& casters, int size);
    // The map's contents are lost (new texture, failed draw): the next update redraws it all.
    void Invalidate() { valid_ = false; }

private:
    void Merge(int size);

    bool valid_ = false;
    std::uint64_t lightKey_ = 0, castersKey_ = 0;
    std::vector<Caster> drawn_;  // by key, what the map shows
    std::vector<Caster> sorted_;
    Plan plan_;
};

}  // namespace rs
