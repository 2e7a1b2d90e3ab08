/*
 * Works out which parts of a shadow map must be redrawn since the last update. LightTexels gives
 * the texels a caster's box covers, and CasterKey and LightKey hash what would change its image.
 * Update compares the new casters with those of the previous call and collects the texels of the
 * differences, which Merge then joins into a few regions or turns into a full redraw. Each Update
 * takes its casters as drawn, so the caller has to carry out every plan it gets.
 */
#include "platform/render/ShadowMapPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rs {
namespace {

// Changed texels nearer than this to each other are redrawn as one region: a region's cost is
// mostly the casters drawn over it, which two close regions would both draw.
constexpr int kJoinTexels = 16;
// Beyond this many separate regions, one around them all.
constexpr std::size_t kMaxRegions = 4;

// Order matters: the same words mixed in another order give another hash.
std::uint64_t Mix(std::uint64_t h, std::uint64_t word) { return (h ^ word) * 0x100000001b3ull; }

// Multiplying carries changes only towards higher bits; the shifts bring them back down.
std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

TexelRect Grown(const TexelRect& r, int by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

}  // namespace

// An empty rectangle is skipped, so its corners cannot stretch the result.
TexelRect TexelRect::Union(const TexelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

TexelRect LightTexels(glm::vec3 centre, glm::vec3 half, const glm::mat4& lightViewProj, int size) {
    const TexelRect whole{0, 0, size, size};
    // The projection is affine: the box's centre maps to a centre, its extents through |M|.
    const glm::vec4 c = lightViewProj * glm::vec4(centre, 1.0f);
    float ex = 0.0f, ey = 0.0f;
    for (int col = 0; col < 3; ++col) {
        ex += std::abs(lightViewProj[col][0]) * std::abs(half[col]);
        ey += std::abs(lightViewProj[col][1]) * std::abs(half[col]);
    }
    // Converting NaN or an out-of-range float to int is undefined, so such a box counts as
    // covering the whole map.
    if (!std::isfinite(c.x + c.y + ex + ey)) return whole;
    const float s = 0.5f * static_cast<float>(size);
    const float fs = static_cast<float>(size);
    // Maps -1..1 to 0..size with a texel of padding. At size 1024, a box from -0.5 to 0.5 gives
    // 255 to 769; one wholly beyond an edge clamps to zero width and comes out empty.
    auto texel = [&](float ndc, float pad) { return std::clamp((ndc + 1.0f) * s + pad, 0.0f, fs); };
    TexelRect r{static_cast<int>(std::floor(texel(c.x - ex, -1.0f))), static_cast<int>(std::floor(texel(c.y - ey, -1.0f))),
                static_cast<int>(std::ceil(texel(c.x + ex, 1.0f))), static_cast<int>(std::ceil(texel(c.y + ey, 1.0f)))};
    return r.Empty() ? TexelRect{} : r;
}

// The mesh counts by its address and the matrix by its bits, so even 0.0 against -0.0 gives a new
// key.
std::uint64_t CasterKey(const void* mesh, const glm::mat4& model) {
    std::uint64_t h = Mix(0xcbf29ce484222325ull, reinterpret_cast<std::uintptr_t>(mesh));
    std::uint64_t words[8];
    static_assert(sizeof words == sizeof(glm::mat4));
    std::memcpy(words, &model, sizeof words);
    for (std::uint64_t w : words) h = Mix(h, w);
    return Finish(h);
}

std::uint64_t LightKey(const glm::mat4& lightViewProj, int size) {
    // The size only takes the pointer's place in the hash; it is never dereferenced.
    return CasterKey(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(size)), lightViewProj);
}

const ShadowMapPlanner::Plan& ShadowMapPlanner::Update(std::uint64_t lightKey, const std::vector<Caster>& casters, int size) {
    std::uint64_t combined = lightKey;
    for (const Caster& c : casters) combined = Mix(combined, c.key);
    plan_.full = false;
    plan_.regions.clear();
    // No regions and not full means nothing to redraw. The same casters in another order miss this
    // shortcut, but the sorted comparison below then finds no difference.
    if (valid_ && lightKey == lightKey_ && combined == castersKey_) return plan_;

    sorted_.assign(casters.begin(), casters.end());
    std::sort(sorted_.begin(), sorted_.end(), [](const Caster& a, const Caster& b) { return a.key < b.key; });
    if (!valid_ || lightKey != lightKey_) {
        plan_.full = true;
    } else {
        // Casters only in the old list or only in the new one: what vanished, appeared or moved.
        std::size_t i = 0, j = 0;
        // Walks both sorted lists in step. Old keys {3, 7} against new {3, 9}: 3 pairs off, 7 adds
        // the texels to clear, 9 those to draw. A moved caster thus adds both its old and its new
        // place.
        while (i < drawn_.size() || j < sorted_.size()) {
            if (j == sorted_.size() || (i < drawn_.size() && drawn_[i].key < sorted_[j].key)) {
                plan_.regions.push_back(drawn_[i++].texels);
            } else if (i == drawn_.size() || sorted_[j].key < drawn_[i].key) {
                plan_.regions.push_back(sorted_[j++].texels);
            } else {
                ++i;
                ++j;
            }
        }
        Merge(size);
    }
    drawn_.swap(sorted_);
    valid_ = true;
    lightKey_ = lightKey;
    castersKey_ = combined;
    return plan_;
}

void ShadowMapPlanner::Merge(int size) {
    std::vector<TexelRect>& regions = plan_.regions;
    regions.erase(std::remove_if(regions.begin(), regions.end(), [](const TexelRect& r) { return r.Empty(); }), regions.end());
    // Starts over after each join, because the larger rectangle may now reach a region already
    // passed over. Each join removes one region, so this ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < regions.size() && !joined; ++a)
            for (std::size_t b = a + 1; b < regions.size(); ++b)
                if (Grown(regions[a], kJoinTexels).Overlaps(regions[b])) {
                    regions[a] = regions[a].Union(regions[b]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(b));
                    joined = true;
                    break;
                }
    }
    if (regions.size() > kMaxRegions) {
        TexelRect all;
        for (const TexelRect& r : regions) all = all.Union(r);
        regions.assign(1, all);
    }
    // Overlapping regions were joined above, so no texel is counted twice. At size 1024, a 1024 by
    // 512 region is exactly half and stays a region; one more row makes the plan full.
    long long area = 0;
    for (const TexelRect& r : regions) area += r.Area();
    // Most of the map: clear it whole rather than piece by piece.
    if (area * 2 > static_cast<long long>(size) * size) {
        plan_.full = true;
        regions.clear();
    }
}

}  // namespace rs
