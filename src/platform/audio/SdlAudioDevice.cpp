/*
 * Maps the voices of the audio service onto SDL_mixer channels. Starting a voice fetches its clip
 * as a mixer chunk, converted to the device's format on first use and cached, then claims a
 * channel that no voice owns. The owner table is indexed by mixer channel and holds a voice id, or
 * 0 for free; together with the voice's own channel number it must change in step. A voice that
 * could not start has no channel, and the other calls skip it.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

constexpr int kInitialChannels = 16;
bool g_open = false;  // SDL_mixer drives a single device per process

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen() {
    if (g_open) {
        Log::Warning("Audio: the sound device is already in use by another audio service; this one is silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no sound device ({}); sounds are silent", SDL_GetError());
        return nullptr;
    }
    // The mixer may open with another rate or channel count than asked for, so the real values are
    // queried below and ChunkFor converts to those.
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("Audio: the mixer did not open ({}); sounds are silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    Mix_QuerySpec(&device->frequency_, &device->format_, &device->channels_);
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "unknown";
    // Sized by what the mixer granted, not by what was asked, so each index is a real channel.
    device->channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    g_open = true;
    Log::Info("Audio: SDL mixer on '{}' at {} Hz, {} channels", device->driver_, device->frequency_, device->channels_);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    // Goes before clear(): the chunks only point at the pcm vectors, which clear() releases.
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// Returns null for an empty or unconvertible clip. Failures are not cached, so the next start
// tries again.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    Chunk c;
    c.clip = clip;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), AudioClip::kSampleRate,
                                        format_, static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        Log::Warning("Audio: clip '{}' cannot be converted for the device ({}); it plays silent", clip->name(), SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
    if (bytes == 0) return nullptr;
    // SDL converts in place, so the buffer needs room for the largest intermediate stage: 1000
    // bytes with a len_mult of 2 take 2000.
    c.pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.pcm.data(), clip->samples().data(), bytes);
    std::size_t outBytes = bytes;
    if (built == 1) {
        cvt.buf = c.pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Audio: clip '{}' failed to convert ({}); it plays silent", clip->name(), SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    c.pcm.resize(outBytes);
    // The mixer keeps this pointer without copying, so pcm must not be resized from here on.
    // Moving the Chunk into the map keeps the vector's heap block, and the pointer with it.
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(outBytes));
    if (!c.chunk) {
        Log::Warning("Audio: clip '{}' could not be loaded into the mixer ({}); it plays silent", clip->name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

int SdlAudioDevice::FreeChannel() {
    for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == 0) return static_cast<int>(ch);
    // All taken: 16 channels become 32 and channel 16 is returned. If the mixer grants no more,
    // the table keeps its size and the result is -1.
    const int first = static_cast<int>(channelOwner_.size());
    const int count = Mix_AllocateChannels(std::max(kInitialChannels, first * 2));
    channelOwner_.resize(static_cast<std::size_t>(std::max(count, first)), 0);
    return count > first ? first : -1;
}

void SdlAudioDevice::StartVoice(Voice& v) {
    Mix_Chunk* chunk = ChunkFor(v.clip);
    if (!chunk) return;
    const int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("Audio: no mixer channel left for clip '{}'; it plays silent", v.clip->name());
        return;
    }
    // Set before playing, because a channel keeps the volume of its last voice. A gain of 0.5
    // gives 64 of 128.
    Mix_Volume(ch, static_cast<int>(std::lround(v.gain * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) {
        Log::Warning("Audio: clip '{}' did not start ({}); it plays silent", v.clip->name(), Mix_GetError());
        return;
    }
    // Claimed only once playback has started, so a failed start leaves the channel free.
    channelOwner_[static_cast<std::size_t>(ch)] = v.id;
    v.channel = ch;
}

void SdlAudioDevice::StopVoice(Voice& v) {
    if (v.channel < 0) return;
    Mix_HaltChannel(v.channel);
    channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
    v.channel = -1;
}

// A held voice keeps its channel, and the mixer still counts a paused channel as playing.
void SdlAudioDevice::HoldVoice(Voice& v, bool held) {
    if (v.channel < 0) return;
    if (held) {
        Mix_Pause(v.channel);
    } else {
        Mix_Resume(v.channel);
    }
}

void SdlAudioDevice::GainVoice(Voice& v) {
    if (v.channel >= 0) Mix_Volume(v.channel, static_cast<int>(std::lround(v.gain * MIX_MAX_VOLUME)));
}

bool SdlAudioDevice::ChannelBusy(VoiceId id) const {
    for (const Voice& v : voices())
        if (v.id == id) return v.channel >= 0 && Mix_Playing(v.channel) != 0;
    return false;
}

}  // namespace rs
