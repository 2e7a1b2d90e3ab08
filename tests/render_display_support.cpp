/*
 * Gives the process an X display, starting a private Xvfb child when DISPLAY is unset or empty.
 * The work runs once, in the constructor of a function-local static, on the first call to either
 * public function; later calls read the stored reason and flag. The static's destructor stops the
 * child at exit.
 */
#include "render_display_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace rs::test {
namespace {

// Splits PATH at colons and stops at the first directory holding an executable of that name; empty
// entries are skipped.
bool FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

class PrivateXvfb {
public:
    PrivateXvfb() {
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return;
        if (!FindOnPath("Xvfb")) {
            reason_ = "no display: DISPLAY is unset and Xvfb is not installed";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            reason_ = "no display: cannot make a pipe for Xvfb";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Dies with the test process, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            // Reached when exec fails; _exit skips the exit handlers and static destructors that
            // fork copied from the parent.
            _exit(127);
        }
        // The parent must drop its write end, or a child that dies early would not show as end of
        // file and poll would wait out its 15 seconds. A failed fork ends the same way, with no
        // number read.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            reason_ = "no display: Xvfb did not start";
            Stop();
            return;
        }
        // With 99 read from the pipe, DISPLAY becomes ":99".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        owned_ = true;
    }
    ~PrivateXvfb() { Stop(); }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            // Makes a second Stop do nothing: a failed start calls it, and the destructor calls it
            // again.
            pid_ = -1;
        }
    }

    std::string reason_;
    bool owned_ = false;
    pid_t pid_ = -1;
};

PrivateXvfb& Instance() {
    static PrivateXvfb x;
    // Mesa unloads its driver at exit, which leaves LeakSanitizer with driver-internal blocks it
    // cannot name; pinning the driver keeps those frames symbolised, so the suppressions below
    // match them and our own leaks still fail the test.
    static void* pinned = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    (void)pinned;
    return x;
}

}  // namespace

std::string EnsureDisplay() { return Instance().reason_; }
bool OwnsDisplay() { return Instance().owned_; }

}  // namespace rs::test

// Driver and desktop-bus allocations that live until exit by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n";
}
