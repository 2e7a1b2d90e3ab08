#include "platform/audio/ClipLibrary.h"

#include <chrono>

#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace rs {

namespace {

struct RenderedClips {
    std::vector<AudioClipPtr> clips;
    double seconds = 0;
};

RenderedClips RenderOnce() {
    const auto start = std::chrono::steady_clock::now();
    RenderedClips out{Synth::RenderGameClips(), 0.0};
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Audio: {} clips synthesised in {:.0f} ms", out.clips.size(), out.seconds * 1000.0);
    return out;
}

}  // namespace

void ClipLibrary::RenderGameClips() {
    // Rendered once per process: the clips are immutable and the same every time, and tests
    // start many engines.
    static const RenderedClips rendered = RenderOnce();
    for (const AudioClipPtr& clip : rendered.clips) Add(clip);
    renderSeconds_ = rendered.seconds;
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

AudioClipPtr ClipLibrary::Get(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    Log::Warning("ClipLibrary: no clip named '{}'", name);
    return nullptr;
}

bool ClipLibrary::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace rs
