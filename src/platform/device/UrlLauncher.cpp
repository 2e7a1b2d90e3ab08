/*
 * Runs the opener program as a child process and keeps its pid until waitpid has collected it.
 * Each launch first polls the children of earlier launches, and destruction polls once more;
 * neither waits for an opener that is still running.
 */
#include "platform/device/UrlLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"

extern char** environ;

namespace rs {

UrlLauncher::~UrlLauncher() { Reap(); }

void UrlLauncher::Reap() {
    std::vector<pid_t> running;
    for (pid_t pid : children_) {
        int status = 0;
        // With WNOHANG a result of 0 means the child still runs, so its pid is kept. A collected
        // child or an error drops out.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) running.push_back(pid);
    }
    children_.swap(running);
}

bool UrlLauncher::Launch(const std::string& url) {
    Reap();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so a Ctrl+C meant for the game does not reach the browser.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    // argv wants writable char pointers, hence the local copies.
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        Log::Error("Could not start '{}' to open a web address: {}", program_, std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace rs
