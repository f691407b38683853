#pragma once
// The 17-level colour scale of the chart, peak and two-dimensional plots: the
// z scale a plot keeps (linear or logarithmic, its smallest value and its step
// per level) and the four tables made from it.

#include <array>
#include <optional>

#include "settings/chart_display_settings.h"

namespace zefa {

inline constexpr int kColourLevels = 17;

struct ColourScaleEntry {
  double level = 0;
  ColourWord colour = 0;
};
using ColourScaleTable = std::array<ColourScaleEntry, kColourLevels>;

// The program-wide lists of the 17 colours and greys.
const std::array<ColourWord, kColourLevels>& ColourList();
const std::array<ColourWord, kColourLevels>& GreyList();

// The z scale of a plot.
struct ZScale {
  bool log = true;
  double decadesPerLevel = 1.0;  // log scale: decades per level
  double logMin = 0;             // log scale: smallest value
  double linearStep = 1.0;       // linear scale: value step per level
  double linearMin = 0;          // linear scale: smallest value
  // The smallest value of the scale in use.
  double Min() const { return log ? logMin : linearMin; }
  // Raises (direction > 0) or lowers the smallest value by one step: times or
  // divided by 10^decadesPerLevel on a log scale, plus or minus the linear step.
  void ShiftMin(int direction);
};

// Level i = value on the scale (log10 on a log scale), and the value itself.
struct ColourScale {
  ColourScaleTable valueColours;  // level i: value of level i; colour i of the colour list
  ColourScaleTable scaleColours;  // level i: level on the scale
  ColourScaleTable valueGreys;
  ColourScaleTable scaleGreys;
};

// Decades per level that spread the 17 levels of a log scale over the values
// vmin..vmax (both > 0): at least 0.1.
double DecadesPerLevel(double vmin, double vmax);

// Fills the four tables from the z scale: log: scale level i =
// log10(logMin) + i (decadesPerLevel + 1e-6), value 10^level; linear:
// value = linearMin + i linearStep = scale level.
void ComputeColourScale(const ZScale& z, ColourScale& scale);

// The highest level i in 0..16 whose value-level colour entry is <= value
// (< value when strict); nullopt when there is none.
std::optional<int> ValueLevel(const ColourScale& scale, double value, bool strict = false);

}  // namespace zefa
