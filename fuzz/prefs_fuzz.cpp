// Preference values as the game reads them back. The first byte picks the case:
//  even: the bytes are a store file on disk: opening never fails hard (a bad file is moved
//        aside or read as it is), and every key reads back as every type without a crash;
//  odd:  the bytes are writes (type, key, value) to an open store, each of which reads back
//        exactly as written, also after the store is closed and opened again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

std::filesystem::path Dir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("roadside-prefs-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        rs::Log::SetEcho(false);
        return d;
    }();
    return dir;
}

void ReadEverything(rs::PreferenceStore& store) {
    for (const std::string& key : store.Keys()) {
        (void)store.TypeOf(key);
        (void)store.GetInt(key, 7);
        (void)store.GetFloat(key, 7.0f);
        (void)store.GetString(key, "seven");
    }
}

void FileCase(const std::uint8_t* data, std::size_t size) {
    const auto dir = Dir() / "file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rs::PreferenceStore store;
    store.Open(file);
    ReadEverything(store);
    rs::PreferenceStore readOnly;
    readOnly.OpenReadOnly(file);
    ReadEverything(readOnly);
}

void WritesCase(const std::uint8_t* data, std::size_t size) {
    using Value = std::variant<std::int32_t, float, std::string>;
    std::map<std::string, Value> expected;
    const auto file = Dir() / "writes.sqlite";
    std::filesystem::remove(file);
    for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file.string() + side);
    {
        rs::PreferenceStore store;
        store.Open(file);
        std::size_t i = 0;
        while (i + 2 <= size) {
            const std::uint8_t kind = data[i] % 3;
            const std::size_t keyLength = std::min<std::size_t>(data[i + 1] % 16, size - i - 2);
            const std::string key(reinterpret_cast<const char*>(data + i + 2), keyLength);
            i += 2 + keyLength;
            if (kind == 0 && i + 4 <= size) {
                std::int32_t v;
                std::memcpy(&v, data + i, 4);
                i += 4;
                if (!store.SetInt(key, v)) std::abort();
                expected[key] = v;
            } else if (kind == 1 && i + 4 <= size) {
                float v;
                std::memcpy(&v, data + i, 4);
                i += 4;
                if (!store.SetFloat(key, v)) std::abort();
                expected[key] = v;
            } else if (kind == 2 && i < size) {
                const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
                const std::string v(reinterpret_cast<const char*>(data + i + 1), length);
                i += 1 + length;
                if (!store.SetString(key, v)) std::abort();
                expected[key] = v;
            } else {
                break;
            }
        }
    }
    rs::PreferenceStore reopened;
    if (reopened.Open(file) != rs::StoreOpenResult::Existing && !expected.empty()) std::abort();
    for (const auto& [key, value] : expected) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            if (reopened.GetInt(key, *i ^ 1) != *i) std::abort();
        } else if (const auto* f = std::get_if<float>(&value)) {
            const float back = reopened.GetFloat(key, 0.0f);
            // Bit for bit, NaN payloads included.
            if (std::memcmp(&back, f, sizeof back) != 0) std::abort();
        } else if (reopened.GetString(key, "\x01missing") != std::get<std::string>(value)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) FileCase(data + 1, size - 1);
    else WritesCase(data + 1, size - 1);
    return 0;
}
