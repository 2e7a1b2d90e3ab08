/*
 * Ties each texel of a texture to a point on a mesh, then lets callers find texels by position and
 * recolour them. Build must run first: it rasterises the triangles in UV space, sorts the covered
 * texels into a grid of cells, and creates the shown texture. After that VisitTexelsNear reads the
 * grid, while SetTexel is the one path that edits the state, refreshing the texture and telling
 * listeners. The highlight affects only what is written to the texture. UnwrapFacesToAtlas is a
 * separate helper that gives a mesh UVs without overlap between faces.
 */
#include "platform/paint/PaintableSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace rs {

namespace {

// Divides the longest side of the covered bounds; an axis can have one cell more, for points lying
// exactly on the far side.
constexpr int kMaxCellsPerAxis = 48;

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line ab the point
// p lies.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

glm::u8vec4 Mix(glm::u8vec4 a, glm::vec4 tint) {
    glm::vec4 c = glm::mix(glm::vec4(a) / 255.0f, glm::vec4(glm::vec3(tint), 1.0f), tint.a);
    return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void PaintableSurface::Awake() {
    if (!texture_) return;
    // Binds a texture that an earlier Build made; when there is none yet, Build does the binding
    // itself.
    if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) renderer->GetMaterial().SetTexture(texture_);
}

void PaintableSurface::Build(const MeshData& mesh, Bitmap initial) {
    const int w = initial.Width(), h = initial.Height();
    // Rejected before any member is touched, so an earlier successful Build stays in force.
    if (w <= 0 || h <= 0) {
        Log::Warning("paint: a surface was given an empty texture; it cannot be painted");
        return;
    }
    // Copied before the pixels are moved into `state_`, because ResetState needs the untouched
    // originals.
    initial_ = initial;
    state_ = std::move(initial);
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    positions_.assign(n, glm::vec3(0.0f));
    covered_.assign(n, 0);

    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex& v0 = mesh.vertices[mesh.indices[t]];
        const Vertex& v1 = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& v2 = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
        const glm::vec2 a = v0.uv * size, b = v1.uv * size, c = v2.uv * size;
        const float area = Edge(a, b, c);
        // A triangle with no area in UV space covers no texel and would cause a division by zero
        // below.
        if (std::abs(area) < 1e-9f) continue;
        // The bounding box is clamped to the texture, so parts of a triangle with UVs outside [0,
        // 1] are dropped, not wrapped.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Barycentric weights of the texel's centre. Dividing by the signed area makes
                // them positive inside for either winding. With a = (0,0), b = (4,0), c = (0,4)
                // and p = (1.5,0.5), the area term is 16 and the weights are 0.5, 0.375 and 0.125.
                const float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                // The small slack stops a centre on an edge shared by two triangles from being
                // missed by both through rounding; if both accept it, the later triangle's
                // position stands.
                if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                positions_[i] = v0.position * w0 + v1.position * w1 + v2.position * w2;
                covered_[i] = 1;
            }
    }
    // One texel of dilation, so filtering at a face's border never reads an unpainted texel.
    std::vector<std::uint8_t> grown = covered_;
    // Neighbours are tested in `covered_` but results go to `grown`, so a texel added in this pass
    // cannot seed another and the growth stops at one ring.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            if (covered_[i]) continue;
            for (glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                const int nx = x + d.x, ny = y + d.y;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || !covered_[static_cast<std::size_t>(ny * w + nx)]) continue;
                // With its neighbour's position, the border texel is visited by the same stamps at
                // the same distance. It also counts as covered from here on.
                positions_[i] = positions_[static_cast<std::size_t>(ny * w + nx)];
                grown[i] = 1;
                break;
            }
        }
    covered_ = std::move(grown);

    glm::vec3 lo(1e30f), hi(-1e30f);
    coveredCount_ = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (covered_[i]) {
            lo = glm::min(lo, positions_[i]);
            hi = glm::max(hi, positions_[i]);
            ++coveredCount_;
        }
    if (coveredCount_ == 0) {
        Log::Warning("paint: the mesh covers no texel of its texture (are its UVs in [0, 1]?)");
        lo = hi = glm::vec3(0.0f);
    }
    // The lower bound keeps the cell size above zero when all positions coincide or nothing is
    // covered.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1e-3f});
    cellSize_ = extent / static_cast<float>(kMaxCellsPerAxis);
    gridMin_ = lo;
    // The extra cell holds points on the upper bound, and a flat axis still gets one. Bounds of 48
    // × 24 × 0 give a cell size of 1 and a grid of 49 × 25 × 1.
    gridDims_ = glm::max(glm::ivec3((hi - lo) / cellSize_) + 1, glm::ivec3(1));
    gridDims_ = glm::min(gridDims_, glm::ivec3(kMaxCellsPerAxis + 1));
    const std::size_t cells = static_cast<std::size_t>(gridDims_.x) * gridDims_.y * gridDims_.z;
    auto cellOf = [&](glm::vec3 p) {
        glm::ivec3 c = glm::clamp(glm::ivec3((p - gridMin_) / cellSize_), glm::ivec3(0), gridDims_ - 1);
        return static_cast<std::size_t>((c.z * gridDims_.y + c.y) * gridDims_.x + c.x);
    };
    // A counting sort: each cell's count is stored one slot further on, then summed, so cell c
    // owns `cellTexels_` from `cellStart_[c]` up to but not including `cellStart_[c + 1]`. Cells
    // holding 2, 0 and 3 texels give 0, 2, 2, 5.
    cellStart_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (covered_[i]) ++cellStart_[cellOf(positions_[i]) + 1];
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellTexels_.assign(static_cast<std::size_t>(coveredCount_), 0);
    // Write cursors that advance as cells fill; they are a copy because `cellStart_` must keep the
    // boundaries for lookups.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        if (covered_[i]) cellTexels_[fill[cellOf(positions_[i])]++] = static_cast<std::uint32_t>(i);

    TextureOptions options;
    options.mipmaps = false;
    texture_ = Texture::Create(state_, options);
    if (auto* renderer = gameObject().GetComponent<MeshRenderer>()) renderer->GetMaterial().SetTexture(texture_);
}

int PaintableSurface::VisitTexelsNear(glm::vec3 worldPoint, float radius,
                                      const std::function<void(int, float)>& visit) const {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (coveredCount_ == 0 || !(radius > 0.0f)) return 0;
    const Transform& t = transform();
    const glm::vec3 local = t.InverseTransformPoint(worldPoint);
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The search runs in object space, so the radius is divided by the average scale: 0.5 on an
    // object scaled by 2 becomes 0.25. Under uneven scale the painted region is therefore not an
    // exact world sphere.
    const float r = radius / std::max((scale.x + scale.y + scale.z) / 3.0f, 1e-6f);
    // Must come before the casts to integer cells, which are undefined for infinite or NaN values.
    if (!std::isfinite(local.x + local.y + local.z) || !std::isfinite(r)) return 0;
    const glm::ivec3 c0 = glm::clamp(glm::ivec3(glm::floor((local - r - gridMin_) / cellSize_)), glm::ivec3(0), gridDims_ - 1);
    const glm::ivec3 c1 = glm::clamp(glm::ivec3(glm::floor((local + r - gridMin_) / cellSize_)), glm::ivec3(0), gridDims_ - 1);
    // Clamping pulls a distant brush onto the border cells, so a brush whose box misses the grid
    // is turned away here.
    if (glm::any(glm::lessThan(local + r, gridMin_)) ||
        glm::any(glm::greaterThan(local - r, gridMin_ + glm::vec3(gridDims_) * cellSize_)))
        return 0;
    const float r2 = r * r;
    int visited = 0;
    for (int z = c0.z; z <= c1.z; ++z)
        for (int y = c0.y; y <= c1.y; ++y)
            for (int x = c0.x; x <= c1.x; ++x) {
                const std::size_t cell = static_cast<std::size_t>((z * gridDims_.y + y) * gridDims_.x + x);
                for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                    const std::uint32_t i = cellTexels_[k];
                    const glm::vec3 d = positions_[i] - local;
                    const float d2 = glm::dot(d, d);
                    // Cells only narrow the search; this squared distance decides, and the root is
                    // taken just for texels that pass.
                    if (d2 > r2) continue;
                    visit(static_cast<int>(i), std::sqrt(d2) / r);
                    ++visited;
                }
            }
    return visited;
}

void PaintableSurface::SetTexel(int index, glm::u8vec4 colour) {
    const int x = index % state_.Width(), y = index / state_.Width();
    const glm::u8vec4 before = state_.At(x, y);
    // An equal colour ends here, so repeated stamps that change nothing cost no texture edit and
    // cannot skew a listener's tally.
    if (before == colour) return;
    state_.Set(x, y, colour);
    ShowTexel(index);
    // Listeners run after the state and texture are updated, so State() already holds `colour`.
    // They must not add or remove listeners from inside the call, as that would invalidate this
    // loop.
    for (auto& [id, listener] : listeners_) listener(index, before, colour);
}

void PaintableSurface::ResetState() {
    const int n = state_.Width() * state_.Height();
    // Goes through SetTexel instead of copying the bitmap, so listeners can follow the reset.
    for (int i = 0; i < n; ++i) SetTexel(i, initial_.At(i % initial_.Width(), i / initial_.Width()));
}

int PaintableSurface::AddListener(TexelListener listener) {
    // Ids start at 1, which leaves 0 free to mean no listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void PaintableSurface::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

glm::u8vec4 PaintableSurface::Shown(int index) const {
    const glm::u8vec4 c = state_.At(index % state_.Width(), index / state_.Width());
    return highlight_ && Covered(index) && highlight_(index) ? Mix(c, tint_) : c;
}

void PaintableSurface::ShowTexel(int index) {
    if (!texture_) return;
    texture_->EditPixels().Set(index % state_.Width(), index / state_.Width(), Shown(index));
}

// Redraws every texel, since a new or cleared highlight can alter texels whose state did not
// change.
void PaintableSurface::Show() {
    if (!texture_) return;
    Bitmap& shown = texture_->EditPixels();
    const int n = state_.Width() * state_.Height();
    for (int i = 0; i < n; ++i) shown.Set(i % state_.Width(), i / state_.Width(), Shown(i));
}

void PaintableSurface::SetHighlight(std::function<bool(int)> isMarked, glm::vec4 tint) {
    highlight_ = std::move(isMarked);
    tint_ = tint;
    Show();
}

void PaintableSurface::ClearHighlight() {
    highlight_ = nullptr;
    Show();
}

// Groups triangles into faces, lays the faces out row by row in a square grid, and rewrites the
// mesh with new UVs. Triangles of a face must be consecutive in the index list, or the face is
// split over several cells.
void UnwrapFacesToAtlas(MeshData& mesh, float padding) {
    // Faces: runs of consecutive triangles sharing a normal.
    std::vector<std::pair<std::size_t, std::size_t>> faces;  // first, end triangle index
    const std::size_t tris = mesh.indices.size() / 3;
    auto normalOf = [&](std::size_t t) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t * 3]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[t * 3 + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[t * 3 + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A zero normal has a dot product of 0 with any other, so a degenerate triangle always
        // starts its own face.
        return len > 0.0f ? n / len : glm::vec3(0.0f);
    };
    for (std::size_t t = 0; t < tris; ++t) {
        // Compared with the run's first triangle, not the previous one, so a gentle curve cannot
        // drift into a single face. The limit allows about 2.5 degrees.
        if (!faces.empty() && glm::dot(normalOf(faces.back().first), normalOf(t)) > 0.999f) faces.back().second = t + 1;
        else faces.emplace_back(t, t + 1);
    }
    if (faces.empty()) return;
    // The smallest square grid that holds all faces: 6 faces give 3 × 3 cells, each a third of the
    // UV range wide.
    const int cells = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(faces.size()))));
    const float cell = 1.0f / static_cast<float>(cells);
    // Vertices may be shared between faces; each face gets its own copies.
    MeshData out;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (std::size_t k = faces[f].first * 3; k < faces[f].second * 3; ++k) {
            lo = glm::min(lo, mesh.vertices[mesh.indices[k]].uv);
            hi = glm::max(hi, mesh.vertices[mesh.indices[k]].uv);
        }
        // Keeps the division below valid for a face whose UVs have no extent along an axis.
        const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
        const glm::vec2 origin(static_cast<float>(f % static_cast<std::size_t>(cells)) * cell,
                               static_cast<float>(f / static_cast<std::size_t>(cells)) * cell);
        // Large padding can take at most half the cell's width, so a face never shrinks to
        // nothing.
        const float inner = std::max(cell - 2.0f * padding, cell * 0.5f);
        for (std::size_t k = faces[f].first * 3; k < faces[f].second * 3; ++k) {
            Vertex v = mesh.vertices[mesh.indices[k]];
            // Each axis is stretched separately to fill the inner square, so the proportions of
            // the face's old UVs may change.
            v.uv = origin + glm::vec2((cell - inner) * 0.5f) + (v.uv - lo) / span * inner;
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
            out.vertices.push_back(v);
        }
    }
    mesh = std::move(out);
}

}  // namespace rs
