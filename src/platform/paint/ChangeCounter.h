#pragma once
// Watches one paintable surface and keeps two tallies: `total`, the covered texels inside
// its mask, and `count`, those whose colour differs from the reference state (a reference
// texture, else a reference colour) by more than `threshold` in some channel. It counts
// once when enabled and then follows every texel change the surface reports, so a stamp
// costs its own area and reading the tallies costs nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Bitmap.h"

namespace rs {

class PaintableSurface;

class ChangeCounter : public Component {
public:
    // The watched surface; this object's own when left empty.
    Ref<PaintableSurface> surface;
    // Reference pixels (the surface's size); when empty, `referenceColour` for every texel.
    std::shared_ptr<const Bitmap> reference;
    glm::vec4 referenceColour{1.0f};
    // Largest per-channel difference (0..1) that still counts as unchanged.
    float threshold = 0.1f;
    // Texels whose mask pixel is at least half red are counted; no mask counts them all.
    std::shared_ptr<const Bitmap> mask;

    std::int64_t total = 0;
    std::int64_t count = 0;

    bool Changed(int index) const;
    bool Inside(int index) const;
    // A full recount; enabling does one.
    void Recount();

    void OnEnable() override;
    // Counts again once the builder's fields (reference, mask) are all in place.
    void Start() override { Recount(); }
    void OnDisable() override;

private:
    bool Differs(int index, glm::u8vec4 colour) const;
    Ref<PaintableSurface> watched_;
    int listener_ = 0;
};

// The scene's enabled counters, in the order they were enabled.
std::vector<ChangeCounter*> EnabledChangeCounters();

}  // namespace rs
