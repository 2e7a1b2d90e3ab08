#pragma once
// `roadside_bench --table`: the performance figures the game is held to, each as measured on
// this machine beside its goal: headless speed, drawn frames, cold start, peak memory and the
// worst preference write. Figures, never pass/fail.
int RunFiguresTable(int argc, char** argv);
