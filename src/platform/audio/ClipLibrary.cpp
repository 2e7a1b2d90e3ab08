#include "platform/audio/ClipLibrary.h"

#include <chrono>
#include <future>

#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace rs {

void ClipLibrary::RenderGameClips() {
    const auto start = std::chrono::steady_clock::now();
    // The music dominates the cost; rendering the clips side by side keeps start-up short.
    std::vector<std::future<AudioClipPtr>> jobs;
    for (const std::string& name : Synth::GameClipNames())
        jobs.push_back(std::async(std::launch::async, [name] { return Synth::Render(name); }));
    for (auto& job : jobs) Add(job.get());
    renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Audio: {} clips synthesised in {:.0f} ms", jobs.size(), renderSeconds_ * 1000.0);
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
