/*
 * Turns a requested screenshot name into a file directly inside the screenshots folder and passes
 * it to the engine's ScreenCapture service. Without that service, or when it fails, the reason is
 * logged and handed to the caller.
 */
#include "platform/capture/ScreenCapture.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/DataDirectory.h"

namespace rs {

std::filesystem::path Screenshots::SafePath(const std::filesystem::path& folder, std::string_view name) {
    // Keep only the last path component, and only characters that are safe in a file name.
    std::string cleaned;
    // Each separator discards what came before it, so "../a:b.png" becomes "ab.png".
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            cleaned.clear();
            continue;
        }
        // The unsigned value keeps bytes from 0x80 up out of the control range, so UTF-8 names
        // survive.
        if (u < 0x20 || u == 0x7f || c == ':') continue;
        cleaned.push_back(c);
    }
    while (!cleaned.empty() && (cleaned.front() == '.' || cleaned.front() == ' ')) cleaned.erase(cleaned.begin());
    // Names such as ".." or "shots/" end up empty and take this default.
    if (cleaned.empty()) cleaned = "screenshot.png";
    return folder / cleaned;
}

std::filesystem::path Screenshots::Folder() {
    Engine& engine = Engine::Current();
    if (DataDirectory* dir = engine.Get<DataDirectory>()) return dir->Subdir("screenshots");
    // With an error code, a failed creation does not throw, and the path is returned either way.
    std::error_code ec;
    auto folder = DataDirectory::Resolve() / "screenshots";
    std::filesystem::create_directories(folder, ec);
    return folder;
}

bool Screenshots::Capture(std::string_view name, int scale, std::string* error) {
    const std::filesystem::path file = SafePath(Folder(), name);
    ScreenCapture* capture = Engine::Current().Get<ScreenCapture>();
    std::string why;
    if (!capture) {
        why = "no window to capture: screenshots need a display (not --headless)";
    } else if (capture->CapturePng(file, scale < 1 ? 1 : scale, &why)) {
        Log::Info("Screenshot saved to {}", file.string());
        return true;
    }
    Log::Error("Screenshot {} not taken: {}", file.string(), why);
    if (error) *error = why;
    return false;
}

}  // namespace rs
