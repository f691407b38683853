/*
 * Works out titles, frames, ranges and ray lists for the ray-tracing plots and leaves the drawing
 * to the caller. The phase-space functions start from a grid: its range is widened first, and the
 * contour corners are then taken from that widened range. The trace functions start from a ray
 * selection, whose pointers go on to the range calculation.
 */
#include "tools/spectra/ray_tracing_plots.h"

#include <algorithm>
#include <cstdio>

namespace zefa {

const char* MoterCoordinateTitle(int coordinate) {
  static const char* const kTitles[kMoterCoordinates] = {
      "X  [cm]", "X' (Theta) [mrad]", "Y  [cm]", "Y' (Phi) [mrad]", "Length [cm]", "dP/P [%]"};
  return coordinate >= 0 && coordinate < kMoterCoordinates ? kTitles[coordinate] : "";
}

const std::array<MoterPhasePlot, kMoterSixPlots>& MoterSixPhasePlots() {
  static const std::array<MoterPhasePlot, kMoterSixPlots> kPlots = {{
      {kMoterX, kMoterTheta, "X  vs  X '", {0, 1000, 333, 500}},
      {kMoterY, kMoterPhi, "Y  vs  Y '", {0, 500, 333, 0}},
      {kMoterX, kMoterMomentum, "X  vs  dP/P", {334, 1000, 666, 500}},
      {kMoterTheta, kMoterMomentum, "X ' vs  dP/P", {334, 500, 666, 0}},
      {kMoterX, kMoterY, "X  vs  Y", {667, 1000, 1000, 500}},
      {kMoterX, kMoterLength, "X  vs  L", {667, 500, 1000, 0}},
  }};
  return kPlots;
}

MoterFrame MoterRawPlotFrame(int k) {
  static const int kColumns[4][2] = {{0, 249}, {250, 499}, {500, 749}, {750, 1000}};
  static const int kRows[3][2] = {{1000, 667}, {666, 334}, {333, 0}};
  // Plots run left to right, then down, with k in 0..11. Plot 5 is column 1, row 1, which gives
  // the frame 250, 666, 499, 334.
  const int c = k % 4, r = k / 4;
  return {kColumns[c][0], kRows[r][0], kColumns[c][1], kRows[r][1]};
}

MoterFrame MoterFieldPlotFrame(int k) {
  static const int kThirds[3][2] = {{0, 333}, {334, 666}, {667, 1000}};
  // kThirds rises while the plots run from the top down, so the row is counted backwards. Plot 0
  // has r = 2 and the frame 0, 1000, 333, 667; k must be in 0..8.
  const int c = k % 3, r = 2 - k / 3;
  return {kThirds[c][0], kThirds[r][1], kThirds[c][1], kThirds[r][0]};
}

MoterRange MoterPhaseSpaceRange(const MOTER_struct_plot& grid) {
  const double dx = std::max(grid.xStep, 0.01), dy = std::max(grid.yStep, 0.01);
  return {grid.xMin - dx, grid.xMax + dx, grid.yMin - dy, grid.yMax + dy};
}

std::array<std::array<double, 2>, 4> MoterContourCorners(const MoterRange& range, const MOTER_struct_plot& grid) {
  // The corners must lie outside the outer cells for the contour to sum every count. With xMin =
  // -5 and step 0.2 the range starts at -5.2 and the left side is at -5.16, while the first cell
  // starts at -5.1.
  const double left = range.xLow + 0.2 * grid.xStep, right = range.xHigh - 0.2 * grid.xStep;
  const double bottom = range.yLow + 0.2 * grid.yStep, top = range.yHigh - 0.2 * grid.yStep;
  return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

std::vector<MOTER_TraceRay*> MoterSelectedRays(const MoterTraceData& data, int selection) {
  std::vector<MOTER_TraceRay*> selected;
  const auto& rays = data.Rays();
  if (selection == 0) {
    // The pointers are borrowed from data and dangle once a later ReadTraceFile replaces its rays.
    for (const auto& ray : rays) selected.push_back(ray.get());
  } else if (selection > 0 && selection <= static_cast<int>(rays.size())) {
    selected.push_back(rays[selection - 1].get());
  }
  return selected;
}

MoterRange MoterTracePlotRange(const std::vector<MOTER_TraceRay*>& rays, MoterTracePlot kind, int curve) {
  // The limits start inverted so that the first ray sets them; with an empty list the lows stay
  // above the highs in the result.
  MoterRange r{1e50, -1e50, 1e50, -1e50};
  for (const MOTER_TraceRay* ray : rays) {
    const distribution* d = nullptr;
    if (kind == MoterTracePlot::kRaw) {
      d = &ray->raw[curve];
      r.xLow = std::min(r.xLow, d->LowX());
      r.xHigh = std::max(r.xHigh, d->HighX());
    } else {
      const auto& curves = kind == MoterTracePlot::kField ? ray->field : ray->trajectory;
      const distribution2& d2 = *curves[curve];
      r.xLow = std::min(r.xLow, d2.MinValidX());
      r.xHigh = std::max(r.xHigh, d2.MaxValidX());
      d = &d2;
    }
    r.yLow = std::min(r.yLow, d->MinValidValue());
    r.yHigh = std::max(r.yHigh, d->MaxValidValue());
  }
  const double fraction = kind == MoterTracePlot::kRaw ? 0.1 : 0.01;
  // The margin is taken from the width before widening: a raw x range of 0 to 200 gets 20 on each
  // side and becomes -20 to 220.
  const double mx = fraction * (r.xHigh - r.xLow), my = fraction * (r.yHigh - r.yLow);
  return {r.xLow - mx, r.xHigh + mx, r.yLow - my, r.yHigh + my};
}

std::string MoterModificationNote(bool modify, double smoothing) {
  std::string note = std::string("B$i$ distribution modification : ") + (modify ? "YES" : "NO");
  if (modify) {
    char text[64];
    std::snprintf(text, sizeof text, "        Smoothing coefficient : %.3f", smoothing);
    note += text;
  }
  return note;
}

}  // namespace zefa
