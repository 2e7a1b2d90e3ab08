#pragma once
// A mesh surface that can be painted: its texture is sampled as a grid of texels, each tied
// to the point of the mesh it covers (found by rasterising the mesh's triangles in UV space).
// The texel colours are the surface's state and are what the mesh shows; stamps change them
// where a brush meets the surface. Texels are bucketed in a spatial grid, so a stamp visits
// only the texels near it. Listeners (change counters) hear about every texel a stamp alters,
// which keeps their tallies current without rescans.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Bitmap.h"
#include "platform/render/MeshData.h"

namespace rs {

class MeshRenderer;
class Texture;
class ChangeCounter;

class PaintableSurface : public Component {
public:
    // A texel changed from `before` to `after`; index = y * width + x.
    using TexelListener = std::function<void(int index, glm::u8vec4 before, glm::u8vec4 after)>;

    // Samples `mesh` (object space, its UVs in [0, 1]) at the size of `initial`, whose pixels
    // become the starting state. Shows the state on this object's MeshRenderer, if any.
    void Build(const MeshData& mesh, Bitmap initial);

    int Width() const { return state_.Width(); }
    int Height() const { return state_.Height(); }
    const Bitmap& State() const { return state_; }
    bool Covered(int index) const { return index >= 0 && index < static_cast<int>(covered_.size()) && covered_[index]; }
    int CoveredCount() const { return coveredCount_; }
    // Object-space point of a covered texel.
    glm::vec3 TexelPosition(int index) const { return positions_[static_cast<std::size_t>(index)]; }
    const std::shared_ptr<Texture>& ShownTexture() const { return texture_; }
    // What lies beneath the starting state (clean paint under dirt, say), the surface's size;
    // a ReplaceCustom brush without a texture of its own reveals it.
    std::shared_ptr<const Bitmap> revealTexture;

    // Calls `visit(index)` for each covered texel within `radius` (world units) of `worldPoint`.
    // Returns the number visited.
    int VisitTexelsNear(glm::vec3 worldPoint, float radius, const std::function<void(int index, float distance01)>& visit) const;
    // Sets one texel, telling the listeners when it changed.
    void SetTexel(int index, glm::u8vec4 colour);
    // Back to the pixels given to Build; listeners hear each texel that changes.
    void ResetState();

    int AddListener(TexelListener listener);
    void RemoveListener(int id);

    // While set, texels that `isMarked` reports are shown blended toward `tint` (the state is
    // untouched). Clearing it shows the plain state again. Costs one pass over the texels.
    void SetHighlight(std::function<bool(int index)> isMarked, glm::vec4 tint);
    void ClearHighlight();
    bool Highlighted() const { return static_cast<bool>(highlight_); }

    void Awake() override;

private:
    glm::u8vec4 Shown(int index) const;
    void ShowTexel(int index);
    void Show();

    Bitmap state_;
    Bitmap initial_;
    std::vector<glm::vec3> positions_;
    std::vector<std::uint8_t> covered_;
    int coveredCount_ = 0;
    // Spatial buckets of covered texels in object space.
    glm::vec3 gridMin_{0.0f};
    float cellSize_ = 1.0f;
    glm::ivec3 gridDims_{1};
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellTexels_;
    std::vector<std::pair<int, TexelListener>> listeners_;
    int nextListener_ = 1;
    std::function<bool(int)> highlight_;
    glm::vec4 tint_{1.0f, 0.2f, 0.8f, 0.6f};
    std::shared_ptr<Texture> texture_;
};

// Gives every flat face of `mesh` (a run of consecutive triangles with one normal) its own
// cell of a square UV atlas, keeping the face's own UV layout inside the cell, so no two
// faces share texels. `padding` is the cell margin in UV units.
void UnwrapFacesToAtlas(MeshData& mesh, float padding = 0.01f);

}  // namespace rs
