#pragma once
// What a plot holds: curves, cells or spots (one kind at a time, by the plot
// mode), chart marks, the colour classes of class charts and the fit box.

#include <memory>
#include <string>

#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "settings/chart_display_settings.h"

namespace zefa {

class Ccalc;

// A rectangle of the plot's logical space or of the device; in the plot's
// space y runs upward (top > bottom).
struct PlotRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return top - bottom; }
  friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

// One curve of the one-dimensional modes.
struct PlotCurve {
  std::unique_ptr<distribution2> curve;    // the plot's copy of the caller's curve
  std::unique_ptr<distribution> yErrors;  // error of each point's value, may be null
  std::unique_ptr<distribution> xErrors;  // error of each point's x, may be null
  double weight = 1;                      // applied to every value when drawn and exported
  bool setting = false;                   // the setting fragment: thick light red pen
  bool visible = true;                    // drawn and exported only when set
  std::string name;                       // legend text
  int colourIndex = 0;                    // the curve's nucleus or data set: its colour in colour mode
};

// One cell of the chart and cell modes.
struct PlotCell {
  double x = 0;
  double xHalf = 0;
  double y = 0;
  double yHalf = 0;
  double value = 0;  // never -777
  double extra = 0;  // a percentage shown in half-life charts
  std::string label;  // 1 to 18 characters replacing the value text; empty: none
};
inline constexpr std::size_t kCellLabelMaxLength = 18;

// One peak or identification spot of modes 6 and 20.
struct PlotPeak {
  double xMean = 0;
  double xSigma = 0;
  double yMean = 0;
  double ySigma = 0;
  double shown = 0;            // the value shown: one of values
  double values[3] = {0, 0, 0};
  std::shared_ptr<Ccalc> nucleus;  // may be null
  std::string label;
  std::string name;
  bool good = true;  // accepted and drawn
  int members = 0;
  double amplitude = 0;
};

// A text at a point of the plot, in data units (with markup).
struct PlotLabel {
  double x = 0;
  double y = 0;
  std::string text;
};

// A mark on a chart plot, in data units.
struct ChartMark {
  double x = 0;
  double y = 0;
  double radius = 0;
};
inline constexpr int kChartMarkSlots = 5;

// A class of a class chart (mode 35).
struct color35_class {
  std::string name;  // empty: none
  ColourWord colour = 0xFFFFFF;
};

// The fit box of one-dimensional plots.
struct chi2_box {
  // A non-null title replaces the title; the values are stored.
  void Set(const char* title, int count, int almostCount, double chi2, double almostChi2, double lod,
           double almostLod);
  // The title or " ".
  const char* GetTitle() const { return hasTitle ? title.c_str() : " "; }

  int count = 0;
  int almostCount = 0;
  double chi2 = 0;
  double almostChi2 = 0;
  double lod = 0;
  double almostLod = 0;
  bool hasTitle = false;
  std::string title;
};

}  // namespace zefa
