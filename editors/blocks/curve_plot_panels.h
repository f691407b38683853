#pragma once
// A plot window opened with its title and gauge; a curve plot of it in one record: its frame, ranges, axis titles,
// title and drawing, filled from the caller's curves and names; the extremes
// of the values that set its range.

#include <string>
#include <vector>

#include "plot/my_plot.h"

class QWidget;

namespace zefa {
class TGraph;
class distribution;
}  // namespace zefa

namespace zefa::ui {

// Frame in the window's 0..1000 layout units (y up).
struct PlotFrame {
  double left, top, right, bottom;
};
// Top left, bottom left, top right, bottom right.
inline constexpr PlotFrame kQuarterFrames[4] = {
    {0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}};
inline constexpr PlotFrame kLeftHalfFrame = {0, 1000, 500, 0};
inline constexpr PlotFrame kRightHalfFrame = {500, 1000, 1000, 0};

// Smallest and largest of the values taken.
struct ValueExtremes {
  double low = 1e50, high = -1e50;
  void Take(double v) {
    if (v < low) low = v;
    if (v > high) high = v;
  }
};

struct CurvePanel {
  PlotFrame frame;
  double xMin, xMax, yMin, yMax;
  std::string xTitle, yTitle, title;
  bool yLog = false;
  int drawMethod = kDrawTwoPoint;
  int legendMode = 1;
};

// A plot window of the mode and variant under the title, its progress
// gauge started.
TGraph* OpenPlotWindow(QWidget* parent, int mode, int variant, const char* title);

// Copies the curves into the plot under their names (weight 1 each unless
// given; a curve of weight 0 is left out) and lays the plot out with the
// automatic range on.
void FillCurvePanel(TMyPlot& plot, const CurvePanel& panel, const std::vector<distribution*>& curves,
                    const std::vector<std::string>& names, std::vector<double> weights = {});

}  // namespace zefa::ui
