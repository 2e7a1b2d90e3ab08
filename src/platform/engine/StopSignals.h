#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to quit: the handler only sets a flag and wakes a
// pipe, and the main loop (or a long protocol command, through Engine::SetInterrupt) leaves
// by the normal quit path, saves included. Install once, from main.
#include <atomic>

namespace rs {

class StopSignals {
public:
    static void Install();
    static const std::atomic<bool>& flag();
    static bool requested() { return flag().load(); }
    // Readable once a stop was requested; -1 before Install.
    static int wakeFd();
    // For tests: as if a signal had arrived.
    static void Request();
};

}  // namespace rs
