#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include "platform/render/GpuContext.h"

namespace rs {

std::shared_ptr<Texture> Texture::Create(Bitmap pixels, TextureOptions options) {
    if (pixels.Empty()) pixels = Bitmap(1, 1, {255, 255, 255, 255});
    return std::shared_ptr<Texture>(new Texture(std::move(pixels), options));
}

std::shared_ptr<Texture> Texture::Generate(std::function<Bitmap()> make, TextureOptions options) {
    auto t = std::shared_ptr<Texture>(new Texture(Bitmap(), options));
    t->make_ = std::move(make);
    t->held_ = false;
    return t;
}

Texture::~Texture() { Release(); }

void Texture::Realize(bool keep) const {
    keep_ = keep_ || keep;
    if (held_) return;
    pixels_ = make_();
    if (pixels_.Empty()) pixels_ = Bitmap(1, 1, {255, 255, 255, 255});
    width_ = pixels_.Width();
    height_ = pixels_.Height();
    held_ = true;
}

int Texture::Width() const {
    if (!held_ && width_ == 0) Realize(false);
    return held_ ? pixels_.Width() : width_;
}

int Texture::Height() const {
    if (!held_ && height_ == 0) Realize(false);
    return held_ ? pixels_.Height() : height_;
}

const Bitmap& Texture::Pixels() const {
    Realize(true);
    return pixels_;
}

Bitmap& Texture::EditPixels() {
    Realize(true);
    make_ = nullptr;
    dirty_ = true;
    return pixels_;
}

void Texture::Release() {
    if (name_ && context_ && GpuContext::Current() == context_) glDeleteTextures(1, &name_);
    name_ = 0;
    context_ = nullptr;
}

void Texture::Update(Bitmap pixels) {
    if (pixels.Empty()) pixels = Bitmap(1, 1, {255, 255, 255, 255});
    pixels_ = std::move(pixels);
    make_ = nullptr;
    held_ = true;
    dirty_ = true;
}

bool Texture::Bind(int unit, bool decodeSrgb) {
    void* ctx = GpuContext::Current();
    if (!ctx) return false;
    if (ctx != context_) {
        // A different context cannot use (or free) the old name; upload afresh.
        name_ = 0;
        context_ = ctx;
        dirty_ = true;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!name_) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (dirty_) {
        Realize(false);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, options_.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, pixels_.Width(), pixels_.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.Data());
        GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        GLint mag = options_.smooth ? GL_LINEAR : GL_NEAREST;
        GLint min = options_.mipmaps ? (options_.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        dirty_ = false;
        decoding_ = true;
        if (make_ && !keep_) {
            pixels_ = Bitmap();
            held_ = false;
        }
    }
    if (options_.srgb && decodeSrgb != decoding_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, decodeSrgb ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT);
        decoding_ = decodeSrgb;
    }
    return true;
}

}  // namespace rs
