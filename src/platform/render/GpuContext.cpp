/*
 * Asks SDL which GL context is current on this thread.
 */
#include "platform/render/GpuContext.h"

#include <SDL2/SDL_video.h>

namespace rs {

void* GpuContext::Current() { return SDL_GL_GetCurrentContext(); }

}  // namespace rs
