/*
 * Keeps a running count of the pixels on a painted surface whose colour differs from a reference.
 * Enabling does one full Recount; after that a paint listener adjusts count pixel by pixel, so no
 * rescan is needed. Enabled counters are also listed in a set held by the engine, which
 * EnabledChangeCounters filters for live, active ones.
 */
#include "platform/paint/ChangeCounter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/paint/PaintableSurface.h"

namespace rs {

namespace {

// The scene-wide set of enabled counters, one per engine.
struct ChangeCounterSet {
    std::vector<Ref<ChangeCounter>> counters;
};

ChangeCounterSet& CounterSet() {
    Engine& engine = Engine::Current();
    if (auto* set = engine.Get<ChangeCounterSet>()) return *set;
    return engine.Add(std::make_unique<ChangeCounterSet>());
}

}  // namespace

std::vector<ChangeCounter*> EnabledChangeCounters() {
    std::vector<ChangeCounter*> out;
    for (const Ref<ChangeCounter>& c : CounterSet().counters)
        if (ChangeCounter* p = c.get(); p && p->enabled() && p->gameObject().activeInHierarchy()) out.push_back(p);
    return out;
}

bool ChangeCounter::Inside(int index) const {
    PaintableSurface* s = watched_.get();
    if (!s || !s->Covered(index)) return false;
    if (!mask) return true;
    // Pixels are numbered row by row: at width 256, index 1000 is x 232, y 3. The mask is read at
    // the surface's own coordinates, without scaling.
    return mask->At(index % s->Width(), index / s->Width()).r >= 128;
}

// Uses the surface unchecked, so callers go through Inside first.
bool ChangeCounter::Differs(int index, glm::u8vec4 colour) const {
    PaintableSurface* s = watched_.get();
    const glm::u8vec4 ref = reference ? reference->At(index % s->Width(), index / s->Width())
                                      : glm::u8vec4(glm::clamp(referenceColour, 0.0f, 1.0f) * 255.0f + 0.5f);
    // Truncated to whole steps: a threshold of 0.1 gives 25, so a channel off by 25 still matches
    // and 26 differs.
    const int limit = static_cast<int>(std::clamp(threshold, 0.0f, 1.0f) * 255.0f);
    for (int k = 0; k < 4; ++k)
        if (std::abs(static_cast<int>(colour[k]) - static_cast<int>(ref[k])) > limit) return true;
    return false;
}

bool ChangeCounter::Changed(int index) const {
    PaintableSurface* s = watched_.get();
    if (!s || !Inside(index)) return false;
    return Differs(index, s->State().At(index % s->Width(), index / s->Width()));
}

void ChangeCounter::Recount() {
    total = 0;
    count = 0;
    PaintableSurface* s = watched_.get();
    if (!s) return;
    const int n = s->Width() * s->Height();
    for (int i = 0; i < n; ++i) {
        if (!Inside(i)) continue;
        ++total;
        if (Changed(i)) ++count;
    }
}

void ChangeCounter::OnEnable() {
    // Remembered separately, so OnDisable removes the listener from the same surface even if the
    // surface field has changed since.
    watched_ = surface ? surface : Ref<PaintableSurface>(gameObject().GetComponent<PaintableSurface>());
    if (PaintableSurface* s = watched_.get())
        listener_ = s->AddListener([self = Ref<ChangeCounter>(this)](int index, glm::u8vec4 before, glm::u8vec4 after) {
            ChangeCounter* c = self.get();
            if (!c || !c->Inside(index)) return;
            // Adds 1 when a pixel starts to differ, subtracts 1 when it matches again, and
            // otherwise adds 0.
            c->count += static_cast<int>(c->Differs(index, after)) - static_cast<int>(c->Differs(index, before));
        });
    // The listener only applies differences, so it needs this full count to start from.
    Recount();
    CounterSet().counters.emplace_back(this);
}

void ChangeCounter::OnDisable() {
    if (PaintableSurface* s = watched_.get()) s->RemoveListener(listener_);
    listener_ = 0;
    auto& list = CounterSet().counters;
    std::erase_if(list, [this](const Ref<ChangeCounter>& c) { return !c || c.get() == this; });
}

}  // namespace rs
