#pragma once
// Where the game keeps what it writes: $XDG_DATA_HOME/roadside, else ~/.local/share/roadside,
// unless the command line's --data-dir names another place. The directory is created on
// construction; when that fails, ok() is false and the store falls back to memory.
#include <filesystem>
#include <string_view>

namespace rs {

class DataDirectory {
public:
    // An empty override means the platform's usual place.
    explicit DataDirectory(const std::filesystem::path& overridePath = {});

    // The directory the rules above pick, without creating anything.
    static std::filesystem::path Resolve(const std::filesystem::path& overridePath = {});

    const std::filesystem::path& path() const { return path_; }
    bool ok() const { return ok_; }
    std::filesystem::path StorePath() const { return path_ / "prefs.sqlite"; }
    // `<dir>/<name>`, created on first use (screenshots, logs); logs an error when it cannot be.
    std::filesystem::path Subdir(std::string_view name) const;

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

}  // namespace rs
