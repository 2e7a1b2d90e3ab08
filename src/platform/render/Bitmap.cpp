/*
 * Stores pixels as tightly packed RGBA bytes, row after row, and edits them with bounds-checked
 * single-pixel calls or whole-row copies. Loading and saving go through stb_image, whose
 * implementation is compiled here, so its implementation macros must not be defined in another
 * source file of the same program.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/engine/Log.h"

namespace rs {

// Negative sizes become 0. The buffer size reads width_ and height_, so those members must stay
// declared before pixels_.
Bitmap::Bitmap(int width, int height, glm::u8vec4 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
    Fill(fill);
}

glm::u8vec4 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Bitmap::Blend(int x, int y, glm::vec4 colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Coverage scales alpha only; the colour itself is not premultiplied.
    float sa = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    float da = p[3] / 255.0f;
    // Half-transparent white over opaque black gives sa = 0.5 and oa = 1, so each channel becomes
    // 0.5 and is stored as 128.
    float oa = sa + da * (1.0f - sa);
    for (int i = 0; i < 3; ++i) {
        float s = std::clamp(colour[i], 0.0f, 1.0f);
        float d = p[i] / 255.0f;
        // Dividing by the result alpha returns to straight alpha. Over a fully transparent pixel
        // this yields the source colour unchanged, with no dark fringe from the hidden colour
        // beneath.
        float o = oa > 0 ? (s * sa + d * da * (1.0f - sa)) / oa : 0.0f;
        p[i] = static_cast<std::uint8_t>(std::lround(o * 255.0f));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

void Bitmap::Fill(glm::u8vec4 c) {
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = c.r; pixels_[i + 1] = c.g; pixels_[i + 2] = c.b; pixels_[i + 3] = c.a;
    }
}

void Bitmap::FlipVertical() {
    std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stops at half the height, since going on would swap the rows back; the middle row of an odd
    // height stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &pixels_[y * row];
        std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

void Bitmap::Blit(const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        // Source columns that land inside this image. For a source 10 wide placed at x = -3 on a
        // target 5 wide, x0 = 3 and x1 = 8, so five pixels go to columns 0 to 4.
        int x0 = std::max(0, -x), x1 = std::min(src.width_, width_ - x);
        if (x1 <= x0) continue;
        // Replaces the target pixels, alpha included, without blending.
        std::memcpy(&pixels_[(static_cast<std::size_t>(dy) * width_ + x + x0) * 4],
                    &src.pixels_[(static_cast<std::size_t>(sy) * src.width_ + x0) * 4],
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
}

bool Bitmap::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("png: nothing to write to '{}' (empty image)", path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is no folder to create. A folder that already
    // exists leaves ec clear.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        Log::Error("png: cannot create folder '{}': {}", parent.string(), ec.message());
        return false;
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        Log::Error("png: cannot write '{}'", path);
        return false;
    }
    return true;
}

Bitmap Bitmap::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand the pixels to RGBA whatever the file holds; n receives the
    // file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("png: cannot read '{}': {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return {};
    }
    Bitmap b(w, h);
    // The pixels are copied because stb owns its buffer, which is freed right after.
    std::memcpy(b.Data(), data, static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return b;
}

}  // namespace rs
