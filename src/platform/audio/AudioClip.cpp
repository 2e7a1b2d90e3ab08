/*
 * Builds clips in memory, completes pending ones and writes them out as WAV. A clip made from
 * samples is ready at once, while one from Pending stays empty until Fill moves a rendered clip
 * into it. The accessors samples(), frames() and channels() test the ready flag first, so Fill
 * must set that flag last.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace rs {

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples, bool loopable)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)), loopable_(loopable) {
    if (channels_ != 1 && channels_ != 2) {
        Log::Warning("AudioClip '{}': {} channels is not supported, taking the samples as mono", name_, channels);
        channels_ = 1;
    }
    // Five samples taken as stereo make 2 frames, so 4 samples stay and the fifth is dropped.
    samples_.resize(frames() * static_cast<std::size_t>(channels_));
}

// Written out because std::atomic cannot be moved; the flag's value is carried over instead.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)),
      channels_(other.channels_),
      samples_(std::move(other.samples_)),
      loopable_(other.loopable_),
      ready_(other.ready()) {}

std::shared_ptr<AudioClip> AudioClip::Pending(std::string name, bool loopable) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 1, std::vector<std::int16_t>{}, loopable);
    // Relaxed is enough, as no other thread can hold the clip yet.
    clip->ready_.store(false, std::memory_order_relaxed);
    return clip;
}

bool AudioClip::Fill(AudioClip&& rendered) {
    if (ready() || rendered.name_ != name_ || !rendered.ready()) return false;
    channels_ = rendered.channels_;
    samples_ = std::move(rendered.samples_);
    // The release store pairs with the acquire load in ready(): a thread that sees true also sees
    // the channels and samples stored above.
    ready_.store(true, std::memory_order_release);
    return true;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    static const std::vector<std::int16_t> none;
    return ready() ? samples_ : none;
}

int AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t s : samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

namespace {
void PutLE(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool AudioClip::WriteWav(const std::string& path) const {
    const std::vector<std::int16_t>& samples = this->samples();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The 36 bytes between this field and the samples are 4 for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header.
    PutLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<std::uint32_t>(channels()), 2);
    PutLE(out, kSampleRate, 4);
    PutLE(out, kSampleRate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLE(out, static_cast<std::uint16_t>(s), 2);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("AudioClip '{}': cannot write WAV file '{}'", name_, path);
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Buffered bytes may not reach the disk until fclose, so its result counts as well as the
    // write's.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        Log::Error("AudioClip '{}': writing WAV file '{}' failed", name_, path);
        return false;
    }
    return true;
}

}  // namespace rs
