#pragma once
// Sound through SDL2_mixer: one mixer channel per playing voice, more channels allocated
// when every one is taken. Clips are converted once to the device's format and kept as
// mixer chunks for as long as the device lives. Only one can be open at a time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace rs {

class SdlAudioDevice final : public AudioDevice {
public:
    // Null, after one log line saying why, when SDL's audio or the mixer cannot open.
    static std::unique_ptr<SdlAudioDevice> TryOpen();
    ~SdlAudioDevice() override;

    const char* backendName() const override { return "sdl"; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }
    int channelCount() const { return static_cast<int>(channelOwner_.size()); }
    // True while the mixer is actually playing this voice's channel.
    bool ChannelBusy(VoiceId id) const;

protected:
    void StartVoice(Voice& v) override;
    void StopVoice(Voice& v) override;
    void HoldVoice(Voice& v, bool held) override;
    void GainVoice(Voice& v) override;

private:
    SdlAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int FreeChannel();

    struct Chunk {
        AudioClipPtr clip;  // keeps the key's address from being reused while cached
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, Chunk> chunks_;
    std::vector<VoiceId> channelOwner_;
    std::string driver_;
    int frequency_ = 0, channels_ = 0;
    std::uint16_t format_ = 0;
};

}  // namespace rs
