/*
 * Makes named clips on worker threads and shares them by name, with an optional cache folder
 * between starts. Render puts pending clips into the map first and then starts workers, so a
 * caller can Get a clip before its sound exists. Each worker takes the next recipe index and lets
 * Make read the cache or render, then fill the pending clip. The map, the finished counts and the
 * statistics are guarded by mutex_, and done_ wakes WaitAll. Workers leave problems as counts,
 * which ReportWhenReady logs from its caller's thread.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace rs {

namespace {

// Has no terminating zero, so it is written and compared by its size.
constexpr char kMagic[8] = {'R', 'S', 'C', 'L', 'I', 'P', '\r', '\n'};

// Taken from the steady clock, so a change of the system time cannot distort a duration. Just the
// difference between two calls has a meaning.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The name becomes part of a cache file's name, so path separators and dots are refused.
bool UsableName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The cores this process may run on (a `taskset` narrows them), not the machine's.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    // This may be 0 when the count is unknown; Render raises it to at least 1.
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Sums the sample values rather than the file's bytes. With 35 samples, two rounds of 16 go
// through the lanes and the last 3 are folded in singly. Cache files store the result, so changing
// the arithmetic makes existing files fail their check.
std::uint64_t Checksum(const std::vector<std::int16_t>& samples) {
    // Four samples to a word and four words in step, so the multiplies overlap: a start reads
    // every clip through this, and one byte at a time cost more than the reading.
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t lane[4] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull};
    auto word = [&](std::size_t i) {
        std::uint64_t w = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&w, samples.data() + i, sizeof w);
        } else {
            // Builds the same word that the copy above gives on a little-endian machine, so the
            // sum does not depend on the machine.
            for (std::size_t k = 0; k < 4; ++k) w |= std::uint64_t{static_cast<std::uint16_t>(samples[i + k])} << (16 * k);
        }
        return w;
    };
    const std::size_t n = samples.size();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (std::size_t l = 0; l < 4; ++l) lane[l] = (lane[l] ^ word(i + 4 * l)) * kPrime;
    // The different weights keep equal lanes from cancelling out in the XOR, and the count n is
    // mixed in too.
    std::uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7) ^ n;
    for (; i < n; ++i) h = (h ^ static_cast<std::uint16_t>(samples[i])) * kPrime;
    return h;
}

void PutU(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads back what PutU wrote, lowest byte first. The calls return false when the stream runs
// short, so a chain of them stops at the first missing field. U takes at most 8 bytes, the size of
// its buffer.
class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}
    bool U(std::uint64_t& v, int bytes) {
        unsigned char b[8] = {};
        if (!in_.read(reinterpret_cast<char*>(b), bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        return true;
    }
    bool Text(std::string& s) {
        // A two-byte length keeps the string under 64 KiB, whatever a damaged file says.
        std::uint64_t n = 0;
        if (!U(n, 2)) return false;
        s.resize(n);
        return static_cast<bool>(in_.read(s.data(), static_cast<std::streamsize>(n)));
    }

private:
    std::istream& in_;
};

}  // namespace

ClipLibrary::~ClipLibrary() {
    // Set before the joins, so workers stop after the clip in hand instead of working through the
    // whole batch.
    stopping_ = true;
    for (std::thread& t : workers_) t.join();
}

ClipLibrary& ClipLibrary::Shared() {
    // Never destroyed: a quit does not wait for the clips still being made (their workers
    // end with the process), and nothing they touch is torn down under them.
    static ClipLibrary* library = new ClipLibrary();
    return *library;
}

// The order and widths of the fields must match ReadCacheFile. A change to either needs a new
// kCacheFormat, so that files of the old layout are refused.
bool ClipLibrary::WriteCacheFile(const std::filesystem::path& path, const AudioClip& clip, const std::string& key) {
    if (!clip.ready()) return false;
    std::string out(kMagic, sizeof kMagic);
    PutU(out, kCacheFormat, 4);
    PutU(out, key.size(), 2);
    out += key;
    PutU(out, clip.name().size(), 2);
    out += clip.name();
    PutU(out, static_cast<std::uint64_t>(clip.channels()), 1);
    PutU(out, clip.loopable() ? 1 : 0, 1);
    PutU(out, clip.samples().size(), 8);
    PutU(out, Checksum(clip.samples()), 8);
    for (std::int16_t s : clip.samples()) PutU(out, static_cast<std::uint16_t>(s), 2);

    // Written aside and renamed over, so a reader (another process, or a crash) never sees half a file.
    std::ostringstream tmpName;
    // Named by process and thread: thread ids repeat across processes that share the folder.
    tmpName << path.string() << ".tmp" << ::getpid() << "-" << std::this_thread::get_id();
    const std::filesystem::path tmp = tmpName.str();
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f.good()) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

// Gives a clip that is not ready for any mismatch or short read, so the caller treats a missing,
// outdated or damaged file alike and renders the sound.
AudioClip ClipLibrary::ReadCacheFile(const std::filesystem::path& path, const std::string& name, bool loop,
                                     const std::string& key) {
    // Returns by value: the clip is moved out before the temporary shared pointer frees its
    // object.
    auto notReady = [&] { return std::move(*AudioClip::Pending(name, loop)); };
    std::ifstream f(path, std::ios::binary);
    if (!f) return notReady();
    f.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(0, f.tellg()));
    f.seekg(0);
    char magic[sizeof kMagic] = {};
    if (!f.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return notReady();
    Reader in(f);
    std::uint64_t format = 0, channels = 0, loops = 0, count = 0, sum = 0;
    std::string fileKey, fileName;
    // The tests run in file order, as each field has to be read before the next. The sample count
    // is held against the bytes left before the vector is sized from it: 100 stereo frames have a
    // count of 200 and need 400 bytes.
    if (!in.U(format, 4) || format != kCacheFormat || !in.Text(fileKey) || fileKey != key || !in.Text(fileName) ||
        fileName != name || !in.U(channels, 1) || (channels != 1 && channels != 2) || !in.U(loops, 1) ||
        (loops != 0) != loop || !in.U(count, 8) || count % channels != 0 || !in.U(sum, 8) ||
        fileSize - static_cast<std::uint64_t>(f.tellg()) != count * 2)
        return notReady();
    // Read straight into the samples: the file is the clip's size, and there may be several at once.
    std::vector<std::int16_t> samples(count);
    if (!f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * 2))) return notReady();
    // Samples are stored low byte first, so a big-endian machine swaps them; this comes before the
    // checksum, which works on values.
    if constexpr (std::endian::native == std::endian::big)
        for (std::int16_t& v : samples) {
            const auto u = static_cast<std::uint16_t>(v);
            v = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
        }
    if (Checksum(samples) != sum) return notReady();
    return AudioClip(name, static_cast<int>(channels), std::move(samples), loop);
}

// Returns once the workers are started, without waiting for sounds. A recipe with a name already
// in the map replaces that entry, while holders of the earlier clip keep it.
void ClipLibrary::Render(std::vector<ClipRecipe> recipes, ClipRenderOptions options) {
    auto batch = std::make_unique<Batch>();
    batch->options = std::move(options);
    batch->startedAt = Now();
    if (!batch->options.cacheDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(batch->options.cacheDir, ec);
        if (ec) {
            Log::Warning("Audio: cannot use '{}' as the clip cache ({}); clips are made every start",
                         batch->options.cacheDir.string(), ec.message());
            // An empty folder path turns off both reading and writing of the cache in Make.
            batch->options.cacheDir.clear();
        }
        // A process that quit while writing leaves its half file aside; clear old ones.
        const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
        // With an error code the iterator comes out empty when the folder cannot be opened, so the
        // loop is skipped. Younger temporary files are left, since another process may still be
        // writing them.
        for (const auto& entry : std::filesystem::directory_iterator(batch->options.cacheDir, ec)) {
            std::error_code fileEc;
            if (entry.path().string().find(".clip.tmp") != std::string::npos && entry.last_write_time(fileEc) < stale && !fileEc)
                std::filesystem::remove(entry.path(), fileEc);
        }
    }
    {
        std::lock_guard lock(mutex_);
        for (ClipRecipe& r : recipes) {
            if (!UsableName(r.name) || !r.render) {
                Log::Warning("Audio: a clip recipe named '{}' cannot be used", r.name);
                continue;
            }
            auto clip = AudioClip::Pending(r.name, r.loop);
            clips_[r.name] = clip;
            // Clips and recipes are added together, so one index finds both; a refused recipe is
            // in neither list.
            batch->pending.push_back(std::move(clip));
            batch->recipes.push_back(std::move(r));
        }
    }
    if (batch->recipes.empty()) return;
    // The raw pointer stays good after the move below, because the list owns the batch through a
    // pointer and growing it does not move the batch itself.
    Batch* b = batch.get();
    {
        std::lock_guard lock(mutex_);
        batches_.push_back(std::move(batch));
    }
    // An explicit worker count wins; otherwise the cores decide, from 1 to 4. With 16 cores and 3
    // recipes this gives 4, and the next line cuts it to 3.
    int workers = b->options.workers > 0 ? b->options.workers : std::clamp(UsableCores(), 1, 4);
    workers = std::min(workers, static_cast<int>(b->recipes.size()));
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this, b] { Work(*b); });
}

void ClipLibrary::Work(Batch& b) {
#ifdef __linux__
    // Below the main thread, so the window and the first frames come first on a busy machine.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        // The atomic step gives each index to one worker, so no recipe is made twice. Indexes past
        // the end tell the workers to leave.
        const std::size_t i = b.next.fetch_add(1);
        if (i >= b.recipes.size() || stopping_) return;
        Make(b, b.recipes[i], *b.pending[i]);
        std::lock_guard lock(mutex_);
        // Counted under the lock that WaitAll checks with, so a wake-up cannot slip between its
        // test and its wait. The last clip of a batch also sets the time taken.
        if (++b.finished == b.recipes.size()) stats_.seconds = Now() - b.startedAt;
        done_.notify_all();
    }
}

// Tries the cache first, then renders, saves and fills. The lock is taken just for the counters,
// so the slow work of several workers overlaps.
void ClipLibrary::Make(const Batch& b, const ClipRecipe& recipe, AudioClip& into) {
    const std::filesystem::path& dir = b.options.cacheDir;
    const std::filesystem::path file = dir.empty() ? std::filesystem::path() : dir / (recipe.name + ".clip");
    bool rejected = false;
    if (!dir.empty()) {
        AudioClip cached = ReadCacheFile(file, recipe.name, recipe.loop, b.options.recipesKey);
        if (cached.ready() && into.Fill(std::move(cached))) {
            std::lock_guard lock(mutex_);
            ++stats_.fromCache;
            return;
        }
        std::error_code ec;
        // A file that exists but could not be used counts as refused; one that was never written
        // does not.
        rejected = std::filesystem::exists(file, ec);
    }
    AudioClip made = [&] {
        if (!recipe.large) return recipe.render();
        // Recipes marked large take turns here, while the others render alongside them.
        std::lock_guard one(largeRender_);
        return recipe.render();
    }();
    // Workers never log: they may still run while the process exits. ReportWhenReady does.
    const bool unwritten = !dir.empty() && !WriteCacheFile(file, made, b.options.recipesKey);
    // Fill refuses a clip that is not ready or has another name than its recipe. The pending clip
    // then stays without sound, but the recipe still counts as finished, so waiting ends.
    const bool unusable = !into.Fill(std::move(made));
    std::lock_guard lock(mutex_);
    ++stats_.rendered;
    if (rejected) ++stats_.rejected;
    if (unwritten) ++stats_.unwritten;
    if (unusable) ++stats_.unusable;
}

// Returns at once when no batch was ever started, as there is nothing left unfinished.
void ClipLibrary::WaitAll() const {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] {
        return std::all_of(batches_.begin(), batches_.end(),
                           [](const std::unique_ptr<Batch>& b) { return b->finished == b->recipes.size(); });
    });
}

bool ClipLibrary::ReportWhenReady() {
    // Meant to be called repeatedly: it gives true once, when the batches started so far are done.
    // The test for no batches is needed because allReady is true for an empty list.
    if (reported_ || batches_.empty() || !allReady()) return false;
    reported_ = true;
    const Stats s = stats();
    Log::Info("Audio: {} clips ready in {:.0f} ms ({} from the cache, {} cache files refused)", size(), s.seconds * 1000.0,
              s.fromCache, s.rejected);
    if (s.unwritten > 0) Log::Warning("Audio: {} clip cache files could not be written; they are made again next start", s.unwritten);
    if (s.unusable > 0) Log::Warning("Audio: {} clip recipes made no usable clip; those sounds are silent", s.unusable);
    return true;
}

bool ClipLibrary::allReady() const {
    std::lock_guard lock(mutex_);
    return std::all_of(batches_.begin(), batches_.end(),
                       [](const std::unique_ptr<Batch>& b) { return b->finished == b->recipes.size(); });
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    // The name is copied before the pointer is moved into the map.
    const std::string name = clip->name();
    std::lock_guard lock(mutex_);
    clips_[name] = std::move(clip);
}

// The clip may still be pending, so a caller that needs the sound has to check ready(). The lock
// is released before the warning is logged.
AudioClipPtr ClipLibrary::Get(std::string_view name) const {
    {
        std::lock_guard lock(mutex_);
        if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    }
    Log::Warning("ClipLibrary: no clip named '{}'", name);
    return nullptr;
}

bool ClipLibrary::Has(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> ClipLibrary::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::size_t ClipLibrary::size() const {
    std::lock_guard lock(mutex_);
    return clips_.size();
}

ClipLibrary::Stats ClipLibrary::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

}  // namespace rs
