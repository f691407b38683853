#pragma once
// Tick spacing of a slider over a range of millimetres.

namespace zefa {

// For a half-range w (mm): 1 below 10, 2 below 20, 5 below 50, 10 below 100,
// 20 below 200, 50 below 500, else 100.
int SliderTickGap(double halfRange);

}  // namespace zefa
