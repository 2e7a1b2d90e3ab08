#pragma once
// Mesa's llvmpipe shares each frame's tiles among its raster threads, one per core unless told
// otherwise. With two per core, a core another process takes for a moment leaves its tiles to
// the other threads instead of holding up the whole frame (on two cores of a busy machine the
// drawn frame's p99 fell by about a third). A count the user set in LP_NUM_THREADS is kept;
// GPU drivers never read it.
namespace rs {

class RasteriserThreads {
public:
    // Threads for `cores` usable cores: two each, within llvmpipe's 16.
    static int For(int cores);
    // Sets LP_NUM_THREADS for this process when it is unset; before the first GL context.
    static void Prepare();
};

}  // namespace rs
