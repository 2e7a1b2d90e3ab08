#pragma once
// `roadside_bench --queue --cars=N --seconds=S`: N kinematic boxes queueing round a ring, on
// the engine's own objects, frame loop and physics, the same workload as the Godot 3 script in
// the bench README, so the two engines can be set side by side. Prints one line of figures.
int RunQueueBench(int argc, char** argv);
