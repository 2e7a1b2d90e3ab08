/*
 * Settles one folder from which the game's data files are read and remembers it for the whole
 * process. Choose writes the folder, a label for how it was found and a done flag into one shared
 * record. Path and Source read that record, running Choose without arguments if nothing has been
 * chosen yet. A folder counts only when the marker file is in it.
 */
#include "platform/device/DataRoot.h"

#include <system_error>

#include <unistd.h>

#include "platform/engine/Log.h"

#ifndef ROADSIDE_SOURCE_DATA_DIR
#define ROADSIDE_SOURCE_DATA_DIR "data"
#endif

namespace rs {
namespace {

struct Chosen {
    std::filesystem::path path;
    std::string source;
    bool done = false;
};

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds a constructed record.
Chosen& State() {
    static Chosen chosen;
    return chosen;
}

// A data folder is one that holds the settings files; one marker file is enough to tell.
bool HoldsData(const std::filesystem::path& dir) {
    // With an error_code, a missing or unreadable folder counts as "no data" instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "forecourt.json", ec);
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

bool DataRoot::Choose(const std::filesystem::path& explicitRoot) {
    Chosen& c = State();
    // Set before the outcome is known: after a refused --data-root, Path() still returns that
    // folder and does not start a search.
    c.done = true;
    std::error_code ec;
    if (!explicitRoot.empty()) {
        c.path = std::filesystem::absolute(explicitRoot, ec).lexically_normal();
        c.source = "--data-root";
        if (!HoldsData(c.path)) {
            Log::Error("Data: --data-root {} holds no game data (no forecourt.json)", c.path.string());
            return false;
        }
        Log::Info("Data: reading the game's data from {} (--data-root)", c.path.string());
        return true;
    }
    const std::filesystem::path exeDir = ExecutableDir();
    // For an executable at /usr/local/bin/game these are /usr/local/bin/data, then
    // /usr/local/share/roadside/data. When the executable's folder is unknown, both stay empty and
    // the loop skips them.
    const std::pair<std::filesystem::path, const char*> candidates[] = {
        {exeDir.empty() ? std::filesystem::path() : exeDir / "data", "beside the executable"},
        {exeDir.empty() ? std::filesystem::path() : (exeDir.parent_path() / "share" / "roadside" / "data"), "the install prefix"},
        {ROADSIDE_SOURCE_DATA_DIR, "the source tree"},
    };
    for (const auto& [dir, source] : candidates) {
        if (dir.empty() || !HoldsData(dir)) continue;
        c.path = dir.lexically_normal();
        c.source = source;
        Log::Info("Data: reading the game's data from {} ({})", c.path.string(), c.source);
        return true;
    }
    c.path = std::filesystem::path(ROADSIDE_SOURCE_DATA_DIR);
    c.source = "none found";
    Log::Warning("Data: no data folder found (looked beside the executable, in the install prefix and in {}); "
                 "using the settings built into the game",
                 ROADSIDE_SOURCE_DATA_DIR);
    return true;
}

const std::filesystem::path& DataRoot::Path() {
    if (!State().done) Choose();
    return State().path;
}

const std::string& DataRoot::Source() {
    if (!State().done) Choose();
    return State().source;
}

}  // namespace rs
