#pragma once
// Reads one settings file of data/ (JSON) field by field: a missing file, a file that does not
// parse and a field of the wrong type each give a clear log line and leave the built-in
// value in place, so a bad settings file never stops the game.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {

// The whole of a settings file, refusing what is not a regular file (a directory in its place)
// or is larger than any settings file should be; `why` says what went wrong.
bool ReadSettingsText(const std::filesystem::path& path, std::string& text, std::string& why);

class SettingsReader {
public:
    // `what` names the file in log lines ("device settings").
    SettingsReader(const std::filesystem::path& path, std::string what);
    // From text already in memory (tests, overrides).
    static SettingsReader FromText(const std::string& text, std::string what);

    bool loaded() const { return loaded_; }

    // Each Read leaves `out` untouched when the field ("section.field") is absent or of
    // another type (the latter with a warning). True when it was read.
    bool Read(const std::string& path, bool& out) const;
    bool Read(const std::string& path, int& out) const;
    bool Read(const std::string& path, double& out) const;
    bool Read(const std::string& path, std::string& out) const;
    bool Read(const std::string& path, std::vector<std::string>& out) const;
    // The raw node, or nullptr.
    const nlohmann::json* Find(const std::string& path) const;
    void WrongType(const std::string& path, const char* expected) const;

private:
    SettingsReader() = default;
    nlohmann::json root_;
    std::string what_;
    std::string source_;
    bool loaded_ = false;
};

}  // namespace rs
