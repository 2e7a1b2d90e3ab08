#pragma once
// Which GL context GPU objects belong to. Meshes and textures upload lazily to the current
// context and free their GL names only while that same context is current, so objects built
// headless, or outliving their window, never call GL on a dead or foreign context.
namespace rs {

class GpuContext {
public:
    // The current SDL GL context, or nullptr when none is current.
    static void* Current();
};

}  // namespace rs
