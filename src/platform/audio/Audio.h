#pragma once
// The engine's sound service: the output device, the game's mixer and the clip library. Voices are timed by the engine's real-time clock (they keep going while the game's
// time scale is 0), advanced at the start of every frame; source volumes and mixer changes
// reach the device at the end of the frame.
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/engine/Engine.h"

namespace rs {

class AudioSource;

struct AudioOptions {
    bool headless = true;     // the silent device, never SDL's
    bool sharedClips = true;  // the process's clip library (ClipLibrary::Shared), else an empty one of its own
};

class Audio : public EngineModule {
public:
    // The engine's service, created on first use: silent when the engine is headless.
    // The game's sound pauses while the window is in the background.
    void OnFocus(Engine&, bool focused) override { PauseAll(!focused); }
    static Audio& Of(Engine& engine);

    explicit Audio(const AudioOptions& options = {});
    ~Audio() override;

    AudioDevice& device() { return *device_; }
    AudioMixer& mixer() { return mixer_; }
    ClipLibrary& clips() { return *clips_; }
    // Shorthand for clips().Get(name).
    AudioClipPtr Clip(std::string_view name) const { return clips_->Get(name); }

    // Holds every sound in place, for the window owner when the window loses focus.
    void PauseAll(bool paused) { device_->PauseAll(paused); }
    bool allPaused() const { return device_->allPaused(); }

    void PollEvents(Engine& engine) override;
    void LateFrame(Engine& engine) override;
    void OnQuit(Engine& engine) override;

    // Sources announce themselves so their gains follow volume and mixer changes.
    void Register(AudioSource& source);

private:
    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::unique_ptr<ClipLibrary> ownClips_;
    ClipLibrary* clips_;
    std::vector<Ref<AudioSource>> sources_;
    double lastReal_ = 0.0;
    bool clipsReported_ = false;
};

}  // namespace rs
