/*
 * Holds an RGBA image on the CPU and mirrors it into a GL texture when bound. Pixels are either
 * given outright or made by a callback the first time something needs them; Realize is the one
 * place that runs it. Every change sets dirty_, and the next Bind uploads the image, with mipmaps
 * built by HalfSize if asked for. After an upload, generated pixels are dropped unless a CPU read
 * has asked to keep them, so the callback may run more than once.
 */
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/GpuContext.h"

namespace rs {
namespace {

// The next smaller mipmap level: each texel the mean of up to 2 x 2 of `from`, sRGB colour
// averaged as light (linear), as glGenerateMipmap does. Made here because a software GL builds
// mipmaps with a shader it must first compile, a tenth of a second of the first frame.
Bitmap HalfSize(const Bitmap& from, bool srgb) {
    // Both tables are filled on the first call and reused, which keeps pow out of the per-texel
    // loop.
    static const std::array<float, 256> toLinear = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            t[static_cast<std::size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    static const std::array<std::uint8_t, 4096> toSrgb = [] {
        std::array<std::uint8_t, 4096> t{};
        for (int i = 0; i < 4096; ++i) {
            const float l = static_cast<float>(i) / 4095.0f;
            const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        }
        return t;
    }();
    // Sides round down but never below 1: a 5 x 1 image gives 2 x 1, reading columns 0 to 3 of the
    // one row.
    const int w = std::max(1, from.Width() / 2), h = std::max(1, from.Height() / 2);
    Bitmap to(w, h);
    const int sx = from.Width() > 1 ? 2 : 1, sy = from.Height() > 1 ? 2 : 1;
    const float n = static_cast<float>(sx * sy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx) {
                    const glm::u8vec4 c = from.At(x * sx + dx, y * sy + dy);
                    for (int k = 0; k < 3; ++k) sum[k] += srgb ? toLinear[c[k]] : static_cast<float>(c[k]) / 255.0f;
                    sum[3] += static_cast<float>(c[3]) / 255.0f;
                }
            glm::u8vec4 out;
            // Two black and two white sRGB texels average to 0.5 in linear light, which is stored
            // as about 188; averaging the stored bytes would give a darker 128. Alpha is not sRGB
            // coded, so it is averaged as it is.
            for (int k = 0; k < 3; ++k)
                out[k] = srgb ? toSrgb[static_cast<std::size_t>(std::lround(sum[k] / n * 4095.0f))]
                              : static_cast<std::uint8_t>(std::lround(sum[k] / n * 255.0f));
            out[3] = static_cast<std::uint8_t>(std::lround(sum[3] / n * 255.0f));
            to.Set(x, y, out);
        }
    return to;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(Bitmap pixels, TextureOptions options) {
    if (pixels.Empty()) pixels = Bitmap(1, 1, {255, 255, 255, 255});
    return std::shared_ptr<Texture>(new Texture(std::move(pixels), options));
}

// The constructor starts with held_ true, so it is cleared here to make the first use call `make`.
std::shared_ptr<Texture> Texture::Generate(std::function<Bitmap()> make, TextureOptions options) {
    auto t = std::shared_ptr<Texture>(new Texture(Bitmap(), options));
    t->make_ = std::move(make);
    t->held_ = false;
    return t;
}

Texture::~Texture() { Release(); }

// The keep request is noted before the early return, so pixels that are already held are also kept
// from then on. The size is remembered because Width and Height must still answer once the pixels
// are dropped.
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

// The callback is let go, since running it again would bring back the unedited pixels. The upload
// is requested by this call, so edits made through the reference after a later Bind need another
// call.
Bitmap& Texture::EditPixels() {
    Realize(true);
    make_ = nullptr;
    dirty_ = true;
    return pixels_;
}

// A GL name means something only in its own context, so it is deleted only while that context is
// current and otherwise just forgotten.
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
    if (!name_) {
        glGenTextures(1, &name_);
        decoding_ = true;  // a new texture object decodes; a re-upload keeps the object's choice
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    // The pixels may have been dropped after an earlier upload, for instance when the context has
    // changed since; Realize then makes them again.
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
        if (options_.mipmaps) {
            const GLenum format = options_.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
            Bitmap level = HalfSize(pixels_, options_.srgb);
            // Uploads each level down to 1 x 1, halving the one before: 8 x 4 gives 4 x 2, 2 x 1
            // and 1 x 1. Mipmap filtering needs the whole chain, or the texture is incomplete.
            for (int i = 1;; ++i) {
                glTexImage2D(GL_TEXTURE_2D, i, format, level.Width(), level.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, level.Data());
                if (level.Width() == 1 && level.Height() == 1) break;
                level = HalfSize(level, options_.srgb);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        }
        dirty_ = false;
        // Only pixels that can be made again are dropped; without a callback this is the sole
        // copy.
        if (make_ && !keep_) {
            pixels_ = Bitmap();
            held_ = false;
        }
    }
    // The decode mode is stored in the texture object, so it is set only when it differs from the
    // last one asked for.
    if (options_.srgb && decodeSrgb != decoding_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, decodeSrgb ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT);
        decoding_ = decodeSrgb;
    }
    return true;
}

}  // namespace rs
