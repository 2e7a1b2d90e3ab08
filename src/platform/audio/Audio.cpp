/*
 * Ties the sound device to the engine's frame: PollEvents advances voices by the real time that
 * has passed, and LateFrame lets each registered source still alive update its voices.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace rs {

Audio& Audio::Of(Engine& engine) {
    if (Audio* audio = engine.Get<Audio>()) return *audio;
    AudioOptions options;
    options.headless = engine.options().headless;
    return engine.Add(std::make_unique<Audio>(options));
}

// ownClips_ is declared before clips_, so it is already built when clips_ takes its pointer;
// swapping the fields would break this.
Audio::Audio(const AudioOptions& options)
    : device_(AudioDevice::Open(AudioDeviceOptions{options.headless})),
      mixer_(AudioMixer::CreateGameMixer()),
      ownClips_(options.sharedClips ? nullptr : std::make_unique<ClipLibrary>()),
      clips_(options.sharedClips ? &ClipLibrary::Shared() : ownClips_.get()) {
    // Voices count from the engine's time at creation, not from start-up.
    if (Engine* engine = Engine::CurrentOrNull()) lastReal_ = engine->time().realtimeSinceStartup;
}

Audio::~Audio() { device_->StopAll(); }

void Audio::PollEvents(Engine& engine) {
    const double now = engine.time().realtimeSinceStartup;
    // A voice started during the last frame has been sounding since that frame's time.
    device_->Advance(now - lastReal_);
    lastReal_ = now;
    // Asked again each frame until it returns true, then no more.
    if (!clipsReported_) clipsReported_ = clips_->ReportWhenReady();
}

void Audio::LateFrame(Engine&) {
    // Dead references go first, because the loop below dereferences each source without a check.
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& s) { return !s; }),
                   sources_.end());
    for (const Ref<AudioSource>& s : sources_) s.get()->SyncVoices(*this);
}

void Audio::OnQuit(Engine&) { device_->StopAll(); }

// Registering twice has no effect, so a source is synced once a frame.
void Audio::Register(AudioSource& source) {
    for (const Ref<AudioSource>& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

}  // namespace rs
