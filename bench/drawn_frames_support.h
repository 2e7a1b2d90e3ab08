#pragma once
// `roadside_bench --drawn`: whole frames drawn into a 1280 x 720 window (Mesa's software
// rasteriser under Xvfb when there is no display), and the real executable's start-up time to
// its first presented frame. Prints figures; never fails on a slow result.

// argc/argv after "--drawn". Returns the process exit code (0 also when skipped for want of a display).
int RunDrawnFrames(int argc, char** argv);
