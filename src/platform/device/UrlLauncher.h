#pragma once
// Starts the desktop's opener (xdg-open) on an address: spawned directly with an argument
// list (posix_spawnp), never through a shell; its stdin and stdout go to /dev/null so it can
// never write into the control protocol's stdout. Finished openers are reaped on the next
// launch and when the launcher goes. Check the address with WebAddress::IsSafe first.
#include <string>
#include <vector>

#include <sys/types.h>

namespace rs {

class UrlLauncher {
public:
    explicit UrlLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    // True when the opener started; a failure is logged.
    bool Launch(const std::string& url);

private:
    void Reap();
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace rs
