#pragma once
// Rendering tests need an X display. When DISPLAY is unset and Xvfb is installed, the first
// caller starts a private Xvfb on a free display number (Xvfb picks it via -displayfd) and the
// process stops it at exit.
#include <string>

namespace rs::test {

// Empty when a display is ready; otherwise why there is none (the test skips with it).
std::string EnsureDisplay();
// True when the display is the private Xvfb, so a window failing to open is a real fault.
bool OwnsDisplay();

}  // namespace rs::test
