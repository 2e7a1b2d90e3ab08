#pragma once
// The game's clips by name, rendered once at start-up by the Synth.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {

class ClipLibrary {
public:
    ClipLibrary() = default;

    // Adds every clip of Synth::GameClipNames(). The first call in a process renders them,
    // several at a time; later calls share those clips.
    void RenderGameClips();
    // Adds a clip under its name, replacing one of the same name. A null clip is ignored.
    void Add(AudioClipPtr clip);
    // The clip of that name; null, with a warning, when there is none.
    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t size() const { return clips_.size(); }
    // Wall-clock seconds the game clips took to render.
    double renderSeconds() const { return renderSeconds_; }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    double renderSeconds_ = 0;
};

}  // namespace rs
