#pragma once
// An off-screen colour + depth framebuffer, optionally multisampled, that can be read back.
#include <memory>

#include <glm/vec2.hpp>

#include "platform/render/Bitmap.h"

namespace rs {

class RenderTarget {
public:
    // Null (logged) when the size exceeds the driver's limits or the framebuffer is incomplete.
    static std::unique_ptr<RenderTarget> Create(glm::ivec2 size, int samples);
    // Largest width/height the driver accepts for a target.
    static int MaxSize();
    // The window's back buffer as drawn so far, top row first, alpha forced opaque.
    static Bitmap ReadDefault(glm::ivec2 size);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }
    unsigned Framebuffer() const { return fbo_; }
    void Bind() const;
    // Resolves multisampling and returns the pixels, top row first, alpha forced opaque.
    Bitmap Read() const;

private:
    RenderTarget() = default;

    glm::ivec2 size_{0};
    int samples_ = 0;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    void* context_ = nullptr;
};

}  // namespace rs
