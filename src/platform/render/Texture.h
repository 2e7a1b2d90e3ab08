#pragma once
// A 2D RGBA texture. It keeps its pixels on the CPU and uploads on first use in a GL context,
// so sprites can be made before a window exists (or without one, headless).
#include <functional>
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
    // Pixels made by `make` when first needed (a draw or a read), so a run that never draws
    // never makes them; once uploaded the CPU copy is dropped and made again only if read.
    static std::shared_ptr<Texture> Generate(std::function<Bitmap()> make, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const;
    int Height() const;
    const Bitmap& Pixels() const;
    // Replaces the pixels; the GPU copy is refreshed on next Bind().
    void Update(Bitmap pixels);
    // Edits the pixels in place; the GPU copy is refreshed on next Bind().
    Bitmap& EditPixels();
    // Uploads if needed and binds to texture unit `unit`. False when no GL context is current.
    // `decodeSrgb` false hands an sRGB texture's texels to the shader as stored (needs
    // GL_EXT_texture_sRGB_decode; the caller checks).
    bool Bind(int unit = 0, bool decodeSrgb = true);
    bool Srgb() const { return options_.srgb; }
    unsigned GlName() const { return name_; }

private:
    Texture(Bitmap pixels, TextureOptions options) : pixels_(std::move(pixels)), options_(options) {}
    void Release();
    // Makes the pixels of a generated texture if they are not held; `keep` holds them from then on.
    void Realize(bool keep) const;

    mutable Bitmap pixels_;
    std::function<Bitmap()> make_;  // empty once the pixels are the texture's own
    mutable bool held_ = true;      // pixels_ holds the texture's pixels
    mutable bool keep_ = false;     // read on the CPU: not dropped after upload
    mutable int width_ = 0, height_ = 0;
    TextureOptions options_;
    unsigned name_ = 0;
    void* context_ = nullptr;
    bool dirty_ = true;
    bool decoding_ = true;
};

}  // namespace rs
