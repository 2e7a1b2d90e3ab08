/*
 * Turns termination signals into an atomic flag and one byte in a non-blocking pipe, so a loop
 * that polls the flag and one that waits on the descriptor can both notice the request. Install
 * tries to open the pipe before it registers the handler, and a repeated call keeps the existing
 * pipe.
 */
#include "platform/engine/StopSignals.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace rs {
namespace {

std::atomic<bool> g_stop{false};
int g_pipe[2] = {-1, -1};

void OnSignal(int) { StopSignals::Request(); }

}  // namespace

const std::atomic<bool>& StopSignals::flag() { return g_stop; }

int StopSignals::wakeFd() { return g_pipe[0]; }

void StopSignals::Request() {
    // Async-signal-safe: a lock-free store and write(2).
    g_stop.store(true);
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        // A failed write needs no handling: when the pipe is full it is already readable, so the
        // wake-up stands.
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
}

void StopSignals::Install() {
    if (g_pipe[0] < 0 && ::pipe(g_pipe) == 0) {
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read returns so the loop sees the flag.
    action.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace rs
