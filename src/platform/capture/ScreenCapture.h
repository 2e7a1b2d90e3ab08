#pragma once
// Screen capture to PNG files in the data directory's screenshots folder. The window module
// installs a ScreenCapture service that renders an off-screen frame; headless runs have none,
// and a capture then fails with a clear message.
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Renders the current view at `scale` times the window size and writes a PNG to `file`.
    virtual bool CapturePng(const std::filesystem::path& file, int scale, std::string* error) = 0;
};

class Screenshots {
public:
    // The file a screenshot called `name` goes to: always directly inside `folder`, whatever
    // directories, "..", separators or control characters the name carries.
    static std::filesystem::path SafePath(const std::filesystem::path& folder, std::string_view name);
    // The screenshots folder of the running engine's data directory (created on demand).
    static std::filesystem::path Folder();
    // Captures to Folder()/SafePath(name). False, with a log line, when it cannot.
    static bool Capture(std::string_view name, int scale, std::string* error = nullptr);
};

}  // namespace rs
