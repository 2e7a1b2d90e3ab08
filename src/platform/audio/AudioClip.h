#pragma once
// A sound held in memory: 16-bit PCM at 44.1 kHz, mono or stereo, frames interleaved.
// Clips are shared immutable values (AudioClipPtr); a null pointer is "no clip".
// A clip may also be handed out before its sound exists (made on another thread): until it
// is filled, once, it is "not ready" and has no frames, and players treat it as such.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    // `channels` outside 1..2 is reported and taken as mono; a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples, bool loopable = false);
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&&) = delete;
    AudioClip(const AudioClip&) = delete;

    // A clip whose sound comes later, through Fill.
    static std::shared_ptr<AudioClip> Pending(std::string name, bool loopable);
    // Takes `rendered`'s channels and samples and makes the clip ready. Once only, from any
    // thread; a ready clip, or a clip of another name, is left alone (false).
    bool Fill(AudioClip&& rendered);
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    const std::string& name() const { return name_; }
    int channels() const { return ready() ? channels_ : 1; }
    int frequency() const { return kSampleRate; }
    std::size_t frames() const { return ready() ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Seconds of sound, the length the sources time a non-looping play by.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }
    // True when the clip was made to repeat without a seam (a loop's end joins its start).
    bool loopable() const { return loopable_; }
    const std::vector<std::int16_t>& samples() const;
    std::int16_t Sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
    }

    // Largest absolute sample, 0..32768.
    int Peak() const;
    // Writes a canonical 16-bit PCM WAV file; false with an error line when the file cannot be written.
    bool WriteWav(const std::string& path) const;

private:
    std::string name_;
    int channels_ = 1;
    std::vector<std::int16_t> samples_;
    bool loopable_ = false;
    std::atomic<bool> ready_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rs
