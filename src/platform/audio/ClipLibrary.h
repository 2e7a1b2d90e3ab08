#pragma once
// Clips by name. A game hands over its recipes; every clip is handed out at once, not ready,
// and made on worker threads in the recipes' order, so nothing waits for a sound it does
// not play yet. With a cache folder, each clip is read back from a file written by an
// earlier run when that file carries the same recipes key and passes its checks; a damaged
// or stale file is rendered again and rewritten.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rs {

struct ClipRecipe {
    std::string name;  // letters, digits and '_' (it names the cache file)
    bool loop = false;
    std::function<AudioClip()> render;  // called on a worker thread; must be self-contained
    bool large = false;  // needs many megabytes while it renders: made one at a time
};

struct ClipRenderOptions {
    std::filesystem::path cacheDir;  // empty: no cache
    std::string recipesKey;          // changes whenever any recipe's sound would
    int workers = 0;                 // 0: one per core, at most four
};

class ClipLibrary {
public:
    // Bumped whenever the cache file layout changes.
    static constexpr std::uint32_t kCacheFormat = 2;

    ClipLibrary() = default;
    // Stops after the clips being made and joins the workers.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The process's library, which the audio service uses unless told otherwise: games start
    // their clips once, and every engine of the process shares them.
    static ClipLibrary& Shared();

    // Adds a not-ready clip for every recipe (replacing clips of the same names) and starts
    // making them. A recipe with an unusable name is reported and skipped.
    void Render(std::vector<ClipRecipe> recipes, ClipRenderOptions options);
    // Blocks until every clip handed to Render is ready (tests and tools).
    void WaitAll() const;
    bool allReady() const;
    // Logs, once, how the clips were made and what failed, when they are all ready; true then.
    // From the main thread (workers never log: they may run while the process exits).
    bool ReportWhenReady();

    // Adds a clip under its name, replacing one of the same name. A null clip is ignored.
    void Add(AudioClipPtr clip);
    // The clip of that name, ready or not; null, with a warning, when there is none.
    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t size() const;

    struct Stats {
        int rendered = 0;   // made by their recipes
        int fromCache = 0;  // read back from the cache folder
        int rejected = 0;   // cache files found damaged or stale (and rewritten)
        int unwritten = 0;  // cache files that could not be written
        int unusable = 0;   // recipes that made no clip
        double seconds = 0; // from Render to the last clip ready
    };
    Stats stats() const;

    // The cache file of one clip, and its checks; public for tests and tools.
    static bool WriteCacheFile(const std::filesystem::path& path, const AudioClip& clip, const std::string& key);
    // The clip in the file, or a not-ready clip when the file is missing, damaged, of another
    // format, key or name, or its samples fail their checksum.
    static AudioClip ReadCacheFile(const std::filesystem::path& path, const std::string& name, bool loop,
                                   const std::string& key);

private:
    struct Batch;
    void Work(Batch& batch);
    void Make(const Batch& batch, const ClipRecipe& recipe, AudioClip& into);

    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;

    struct Batch {
        std::vector<ClipRecipe> recipes;
        std::vector<std::shared_ptr<AudioClip>> pending;
        ClipRenderOptions options;
        std::atomic<std::size_t> next{0};
        std::size_t finished = 0;  // under mutex_
        double startedAt = 0;
    };
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<std::thread> workers_;
    std::atomic<bool> stopping_{false};
    std::mutex largeRender_;
    bool reported_ = false;  // main thread only
    Stats stats_;  // under mutex_
};

}  // namespace rs
