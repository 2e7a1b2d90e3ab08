/*
 * Wraps a framebuffer with colour and depth renderbuffers and copies pixels back into bitmaps.
 * Create validates the size and builds the GL objects, Bind directs drawing into them, and Read
 * resolves samples if needed before fetching. All of it needs a current GL context, and creating
 * or reading leaves framebuffer 0 bound, so callers must bind their target again.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/engine/Log.h"
#include "platform/render/GpuContext.h"

namespace rs {
namespace {

// Reads from whichever framebuffer is bound for reading. GL returns the bottom row first, hence
// the flip.
Bitmap ReadBound(glm::ivec2 size) {
    Bitmap out(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Data());
    out.FlipVertical();
    std::uint8_t* p = out.Data();
    // Byte 3 of each four-byte pixel is alpha; blending may have left it partly transparent, which
    // would show in a saved image.
    for (std::size_t i = 3; i < static_cast<std::size_t>(size.x) * size.y * 4; i += 4) p[i] = 255;
    return out;
}

}  // namespace

int RenderTarget::MaxSize() {
    GLint rb = 0, vp[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &rb);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, vp);
    // A target must fit both the storage limit and the viewport limit, so the smallest of the
    // three counts.
    return std::min({rb, vp[0], vp[1]});
}

std::unique_ptr<RenderTarget> RenderTarget::Create(glm::ivec2 size, int samples) {
    int limit = MaxSize();
    if (size.x <= 0 || size.y <= 0 || size.x > limit || size.y > limit) {
        Log::Error("render target: size {}x{} is outside 1..{}", size.x, size.y, limit);
        return nullptr;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver has is lowered, not refused, so Samples() can be
    // less than the request.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    auto t = std::unique_ptr<RenderTarget>(new RenderTarget());
    t->size_ = size;
    t->samples_ = samples;
    t->context_ = GpuContext::Current();
    glGenFramebuffers(1, &t->fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
    glGenRenderbuffers(1, &t->colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->colour_);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    // Colour and depth must use the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target: {}x{} framebuffer is incomplete (0x{:X})", size.x, size.y, status);
        // Dropping t here runs the destructor, which frees the three GL objects.
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    // GL names belong to a context. Deleting them with another one current could destroy unrelated
    // objects that happen to have the same numbers.
    if (!context_ || GpuContext::Current() != context_) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

Bitmap RenderTarget::ReadDefault(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return ReadBound(size);
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

Bitmap RenderTarget::Read() const {
    if (samples_ == 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        Bitmap b = ReadBound(size_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return b;
    }
    auto resolved = Create(size_, 0);
    if (!resolved) return {};
    // glReadPixels cannot read a multisampled framebuffer, so the samples are blitted into a
    // single-sample one first. These binds must follow Create, which resets the binding to 0.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->fbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved->fbo_);
    Bitmap b = ReadBound(size_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return b;
}

}  // namespace rs
