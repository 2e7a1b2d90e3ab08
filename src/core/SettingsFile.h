#pragma once
// The scenes' settings files in data/: a missing file or one that is not a JSON object gives
// one warning naming the file and what stays built in, and no value.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// `what` starts the log line ("HUD settings"); `fallback` names what is kept ("texts").
std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, const std::string& what,
                                                 const std::string& fallback);
