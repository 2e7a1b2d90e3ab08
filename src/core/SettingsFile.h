#pragma once
// The scenes' settings files in data/: a missing or unreadable file (a directory in its place,
// too large) or one that is not a JSON object gives one warning naming the file and what stays
// built in, and no value. Numbers are range-checked before they are narrowed.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// `what` starts the log line ("HUD settings"); `fallback` names what is kept ("texts").
std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, const std::string& what,
                                                 const std::string& fallback);

// `node` as a whole number in [lo, hi] (2.0 counts; 2.5, 4294967297 for an int, text do not).
std::optional<long long> SettingWhole(const nlohmann::json& node, long long lo, long long hi);
// `node` as a finite number in [lo, hi].
std::optional<double> SettingNumber(const nlohmann::json& node, double lo, double hi);
