#pragma once
// The tick step of a linear plot axis: about a tenth of the range, reduced to
// 1, 2 or 5 times a power of ten, doubled when it would give too many ticks.

namespace zefa {

struct AxisTicks {
  double first = 0;  // the first tick
  double end = 0;    // ticks run while below it
  double step = 1;
};

// edgeLow and edgeHigh: the axis values at the two ends of the axis;
// low and high: its smaller and larger limit. A wide x axis (an end beyond
// 10000 in magnitude) widens the step by 2.5 first; x steps are doubled above
// 10 ticks, y steps from 10 on.
AxisTicks LinearAxisTicks(double edgeLow, double edgeHigh, double low, double high, bool isX);

// Every how many ticks a label can stand when ticks lie spacing apart and the
// widest label, centred on its tick, needs widest plus gap: 1 when all fit.
int TickLabelStride(double spacing, int widest, int gap);

// The significant digits ("%.Ng") that tell ticks step apart between low and
// high from each other: at least 5, more on a range small beside its values.
int TickLabelDigits(double step, double low, double high);

}  // namespace zefa
