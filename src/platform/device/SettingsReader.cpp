#include "platform/device/SettingsReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace rs {

namespace {
constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;
}

bool ReadSettingsText(const std::filesystem::path& path, std::string& text, std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        why = "no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
        why = ec ? ec.message() : "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        why = "read error";
        return false;
    }
    text = buffer.str();
    return true;
}

SettingsReader::SettingsReader(const std::filesystem::path& path, std::string what)
    : what_(std::move(what)), source_(path.string()) {
    std::string text, why;
    if (!ReadSettingsText(path, text, why)) {
        Log::Warning("The {} file '{}' could not be read ({}); using the built-in values", what_, source_, why);
        return;
    }
    try {
        root_ = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("The {} file '{}' is not valid JSON ({}); using the built-in values", what_, source_, e.what());
        root_ = nullptr;
        return;
    }
    if (!root_.is_object()) {
        Log::Error("The {} file '{}' does not hold a JSON object; using the built-in values", what_, source_);
        root_ = nullptr;
        return;
    }
    loaded_ = true;
}

SettingsReader SettingsReader::FromText(const std::string& text, std::string what) {
    SettingsReader reader;
    reader.what_ = std::move(what);
    reader.source_ = "(text)";
    try {
        reader.root_ = nlohmann::json::parse(text);
        reader.loaded_ = reader.root_.is_object();
    } catch (const nlohmann::json::exception& e) {
        Log::Error("The {} text is not valid JSON ({}); using the built-in values", reader.what_, e.what());
    }
    if (!reader.loaded_) reader.root_ = nullptr;
    return reader;
}

const nlohmann::json* SettingsReader::Find(const std::string& path) const {
    if (!loaded_) return nullptr;
    const nlohmann::json* node = &root_;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        const std::string key = path.substr(start, dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        start = dot + 1;
        if (dot == path.size()) break;
    }
    return node;
}

void SettingsReader::WrongType(const std::string& path, const char* expected) const {
    Log::Warning("The {} field '{}' in '{}' should be {}; using the built-in value", what_, path, source_, expected);
}

bool SettingsReader::Read(const std::string& path, bool& out) const {
    const nlohmann::json* node = Find(path);
    if (!node) return false;
    if (!node->is_boolean()) {
        WrongType(path, "true or false");
        return false;
    }
    out = node->get<bool>();
    return true;
}

bool SettingsReader::Read(const std::string& path, int& out) const {
    const nlohmann::json* node = Find(path);
    if (!node) return false;
    if (!node->is_number_integer()) {
        WrongType(path, "a whole number");
        return false;
    }
    // Unsigned values past INT64_MAX would wrap negative through get<long long>.
    if (node->is_number_unsigned() ? node->get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                                   : (node->get<long long>() < INT32_MIN || node->get<long long>() > INT32_MAX)) {
        WrongType(path, "a whole number in range");
        return false;
    }
    out = static_cast<int>(node->get<long long>());
    return true;
}

bool SettingsReader::Read(const std::string& path, double& out) const {
    const nlohmann::json* node = Find(path);
    if (!node) return false;
    if (!node->is_number()) {
        WrongType(path, "a number");
        return false;
    }
    out = node->get<double>();
    return true;
}

bool SettingsReader::Read(const std::string& path, std::string& out) const {
    const nlohmann::json* node = Find(path);
    if (!node) return false;
    if (!node->is_string()) {
        WrongType(path, "a text");
        return false;
    }
    out = node->get<std::string>();
    return true;
}

bool SettingsReader::Read(const std::string& path, std::vector<std::string>& out) const {
    const nlohmann::json* node = Find(path);
    if (!node) return false;
    if (!node->is_array()) {
        WrongType(path, "a list of texts");
        return false;
    }
    std::vector<std::string> values;
    for (const auto& item : *node) {
        if (!item.is_string()) {
            WrongType(path, "a list of texts");
            return false;
        }
        values.push_back(item.get<std::string>());
    }
    out = std::move(values);
    return true;
}

}  // namespace rs
