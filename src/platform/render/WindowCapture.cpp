/*
 * Passes a PNG capture request to the render module, along with the engine given at construction.
 */
#include "platform/render/WindowCapture.h"

#include "platform/render/RenderModule.h"

namespace rs {

bool WindowCapture::CapturePng(const std::filesystem::path& file, int scale, std::string* error) {
    return module_.CapturePng(engine_, file.string(), scale, error);
}

}  // namespace rs
