#pragma once
// The one reader of the settings files in data/ (JSON), field by field. The defaults are the
// shipped files themselves, built into the executable (ShippedData.h): a missing file, a file
// that does not parse and a field of the wrong type each give one clear log line naming what
// is kept, and the built-in copy's value is used, so a bad settings file never stops the game.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/ShippedData.h"

namespace rs {

// The whole of a settings file, refusing what is not a regular file (a directory in its place)
// or is larger than any settings file should be; `why` says what went wrong.
bool ReadSettingsText(const std::filesystem::path& path, std::string& text, std::string& why);

class SettingsReader {
public:
    // `what` names the file in log lines ("device settings"). The built-in copy is the shipped
    // file `builtInName` ("device.json"), by default the one of the same name as `path`.
    SettingsReader(const std::filesystem::path& path, std::string what, std::string_view builtInName = {});
    // From text already in memory (tests, overrides), without a built-in copy.
    static SettingsReader FromText(const std::string& text, std::string what);

    bool loaded() const { return loaded_; }
    // The file's object (null when it was not loaded) and the built-in copy's (null when none).
    const nlohmann::json& root() const { return root_; }
    const nlohmann::json& builtIn() const { return builtIn_; }
    const std::string& source() const { return source_; }

    // Each Read leaves `out` untouched when the field ("section.field") is absent or of
    // another type (the latter with a warning). True when it was read.
    bool Read(const std::string& path, bool& out) const;
    bool Read(const std::string& path, int& out) const;
    bool Read(const std::string& path, double& out) const;
    bool Read(const std::string& path, std::string& out) const;
    bool Read(const std::string& path, std::vector<std::string>& out) const;
    // The raw node, the file's when it has one, else the built-in copy's; or nullptr.
    const nlohmann::json* Find(const std::string& path) const;
    // One warning: the field, what it should be, and the value kept.
    void WrongType(const std::string& path, const char* expected) const;

    // `node` as a whole number in [lo, hi] (2.0 counts; 2.5, text, or 4294967297 for an int
    // field do not): checked before anything is narrowed.
    static std::optional<long long> Whole(const nlohmann::json& node, long long lo, long long hi);
    // `node` as a finite number in [lo, hi].
    static std::optional<double> Number(const nlohmann::json& node, double lo, double hi);

    // The node at "a.b.c" under `root`, or nullptr.
    static const nlohmann::json* FindIn(const nlohmann::json& root, const std::string& path);

private:
    SettingsReader() = default;
    template <class T, class Check>
    bool ReadWith(const std::string& path, T& out, const char* expected, Check check) const;

    nlohmann::json root_;
    nlohmann::json builtIn_;
    std::string what_;
    std::string source_;
    bool loaded_ = false;
};

// A settings struct built from the built-in copy of data/`name`: `overlay(root, s)` lays the
// fields of a JSON object onto `s`, checking each.
template <class S, class Overlay>
S ShippedSettings(std::string_view name, Overlay overlay) {
    S s;
    const auto shipped = nlohmann::json::parse(ShippedFile(name), nullptr, /*allow_exceptions=*/false);
    if (shipped.is_object()) overlay(shipped, s);
    return s;
}

// The built-in copy of data/`name`, with the file at `path` laid over it.
template <class S, class Overlay>
S LoadSettings(std::string_view name, const std::filesystem::path& path, std::string what, Overlay overlay) {
    S s = ShippedSettings<S>(name, overlay);
    const SettingsReader file(path, std::move(what), name);
    if (file.loaded()) overlay(file.root(), s);
    return s;
}

}  // namespace rs
