#pragma once
// An 8-bit RGBA image in memory, top row first. Used for generated sprites, glyph atlases and
// frame read-backs.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace rs {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::uint8_t* Data() { return pixels_.data(); }
    const std::uint8_t* Data() const { return pixels_.data(); }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 c);
    // Source-over blend of a straight-alpha colour (0..1) with the given coverage.
    void Blend(int x, int y, glm::vec4 colour, float coverage);
    void Fill(glm::u8vec4 c);
    void FlipVertical();
    // Copies `src` with its top-left at (x, y), clipped to this image.
    void Blit(const Bitmap& src, int x, int y);

    // Writes a PNG, creating parent folders. Logs and returns false on failure.
    bool SavePng(const std::string& path) const;
    // Reads a PNG (or any format stb_image knows); an empty bitmap on failure.
    static Bitmap LoadFile(const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace rs
