/*
 * Picks the directory for saved data and creates it. Resolve only computes a path, trying each
 * source in turn; the constructor stores that path and keeps the outcome of creating it. A failed
 * creation is logged and path_ stays set, so callers must check ok().
 */
#include "platform/prefs/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace rs {
namespace {

std::filesystem::path HomeDirectory() {
    // An empty HOME counts as unset; the user's password database entry is tried next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

bool CreateDirectory(const std::filesystem::path& dir, const char* what) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A directory that already exists counts as success.
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    Log::Error("Cannot create the {} {}: {}", what, dir.string(),
               ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(const std::filesystem::path& overridePath) {
    std::error_code ec;
    if (!overridePath.empty()) {
        // Absolute now, so a later change of working directory cannot move the saves.
        auto absolute = std::filesystem::absolute(overridePath, ec);
        // Folds dots by text alone, without following symlinks: "a/../b" run from /opt becomes
        // /opt/b.
        return ec ? overridePath : absolute.lexically_normal();
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "roadside";
    if (auto home = HomeDirectory(); !home.empty()) return home / ".local" / "share" / "roadside";
    Log::Warning("Neither XDG_DATA_HOME nor a home directory is known; keeping data in ./roadside-data");
    return std::filesystem::absolute("roadside-data", ec);
}

DataDirectory::DataDirectory(const std::filesystem::path& overridePath) : path_(Resolve(overridePath)) {
    ok_ = CreateDirectory(path_, "data directory");
}

std::filesystem::path DataDirectory::Subdir(std::string_view name) const {
    auto dir = path_ / std::filesystem::path(name);
    // The result is dropped, so the path comes back even when creation failed.
    CreateDirectory(dir, "directory");
    return dir;
}

}  // namespace rs
