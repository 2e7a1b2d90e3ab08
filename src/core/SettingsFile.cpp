#include "core/SettingsFile.h"

#include <fstream>

#include "platform/engine/Log.h"

std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, const std::string& what,
                                                 const std::string& fallback) {
    std::ifstream in(path);
    if (!in) {
        rs::Log::Warning("{}: cannot open '{}'; using the built-in {}", what, path, fallback);
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        rs::Log::Warning("{}: '{}' is not a JSON object; using the built-in {}", what, path, fallback);
        return std::nullopt;
    }
    return root;
}
