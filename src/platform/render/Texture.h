#pragma once
// A 2D RGBA texture. It keeps its pixels on the CPU and uploads on first use in a GL context,
// so sprites can be made before a window exists (or without one, headless).
#include <memory>

#include "platform/render/Bitmap.h"

namespace rs {

struct TextureOptions {
    bool smooth = true;   // linear filtering
    bool mipmaps = true;
    bool repeat = false;  // clamp to edge otherwise
    // Colour pixels a lit surface samples (material textures); UI sprites stay false.
    bool srgb = false;
};

class Texture {
public:
    static std::shared_ptr<Texture> Create(Bitmap pixels, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return pixels_.Width(); }
    int Height() const { return pixels_.Height(); }
    const Bitmap& Pixels() const { return pixels_; }
    // Replaces the pixels; the GPU copy is refreshed on next Bind().
    void Update(Bitmap pixels);
    // Edits the pixels in place; the GPU copy is refreshed on next Bind().
    Bitmap& EditPixels() {
        dirty_ = true;
        return pixels_;
    }
    // Uploads if needed and binds to texture unit `unit`. False when no GL context is current.
    // `decodeSrgb` false hands an sRGB texture's texels to the shader as stored (needs
    // GL_EXT_texture_sRGB_decode; the caller checks).
    bool Bind(int unit = 0, bool decodeSrgb = true);
    bool Srgb() const { return options_.srgb; }
    unsigned GlName() const { return name_; }

private:
    Texture(Bitmap pixels, TextureOptions options) : pixels_(std::move(pixels)), options_(options) {}
    void Release();

    Bitmap pixels_;
    TextureOptions options_;
    unsigned name_ = 0;
    void* context_ = nullptr;
    bool dirty_ = true;
    bool decoding_ = true;
};

}  // namespace rs
