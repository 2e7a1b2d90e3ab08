/*
 * Reads a settings file into a JSON object and checks single numbers against a range the caller
 * gives. ReadSettingsObject logs its own warning, while the two number helpers fail silently with
 * an empty result, so a caller that wants a message has to log it.
 */
#include "core/SettingsFile.h"

#include <cmath>

#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

std::optional<nlohmann::json> ReadSettingsObject(const std::string& path, const std::string& what,
                                                 const std::string& fallback) {
    std::string text, why;
    if (!rs::ReadSettingsText(path, text, why)) {
        rs::Log::Warning("{}: cannot read '{}' ({}); using the built-in {}", what, path, why, fallback);
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        rs::Log::Warning("{}: '{}' is not a JSON object; using the built-in {}", what, path, fallback);
        return std::nullopt;
    }
    return root;
}

std::optional<long long> SettingWhole(const nlohmann::json& node, long long lo, long long hi) {
    if (node.is_number_unsigned()) {
        const auto v = node.get<unsigned long long>();
        if (lo >= 0 && v >= static_cast<unsigned long long>(lo) && v <= static_cast<unsigned long long>(hi))
            return static_cast<long long>(v);
        return std::nullopt;
    }
    // is_number_integer() is true for unsigned values too, so those have to be handled first: one
    // above the signed maximum would change when read as long long.
    if (node.is_number_integer()) {
        const auto v = node.get<long long>();
        return v >= lo && v <= hi ? std::optional<long long>(v) : std::nullopt;
    }
    // Numbers written with a point or an exponent arrive here. For example, 1e3 gives 1000 when
    // the range is 0 to 2000 and nothing when it is 0 to 500.
    if (node.is_number_float()) {
        const double d = node.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

std::optional<double> SettingNumber(const nlohmann::json& node, double lo, double hi) {
    if (!node.is_number()) return std::nullopt;
    // Whole numbers are welcome as well, since get<double>() converts them; both ends of the range
    // count as inside.
    const double d = node.get<double>();
    return std::isfinite(d) && d >= lo && d <= hi ? std::optional<double>(d) : std::nullopt;
}
