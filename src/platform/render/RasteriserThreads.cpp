/*
 * Derives a thread count from the cores this process may run on and exports it through the
 * environment.
 */
#include "platform/render/RasteriserThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace rs {

int RasteriserThreads::For(int cores) { return std::clamp(2 * cores, 2, 16); }

void RasteriserThreads::Prepare() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // A failed query counts as one core, giving two threads.
    const int cores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
    const std::string threads = std::to_string(For(cores));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace rs
