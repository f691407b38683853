#pragma once
// The choices of the ray-tracing results window, kept for the program's run
// (not saved): phase-space coordinates and locations, the rays of the trace
// plots and how the field curves are smoothed.

namespace zefa {

inline constexpr double kMoterMaxSmoothing = 10;

struct MoterPlotSettings {
  int xCoordinate = 0;  // MoterCoordinate of "Plot [1]"
  int yCoordinate = 2;
  int xLocation = 0;  // positions in the location list
  int yLocation = 0;
  int raySelection = 0;  // 0 every ray, k the k-th ray of the trace file
  double smoothing = 1.0;
  bool modify = true;

  // Stores the value limited to 0..kMoterMaxSmoothing; not a number stores 0.
  void SetSmoothing(double value);
  // Moves both location indexes to the last of `count` locations when beyond it.
  void FitLocations(int count);
  // Moves the ray selection to the last of `rays` rays when beyond it.
  void FitRaySelection(int rays);
};

extern MoterPlotSettings gMoterPlotSettings;

}  // namespace zefa
