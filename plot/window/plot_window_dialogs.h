#pragma once
// The dialogs of other parts of the program that a plot window opens, as
// runners installed by the part that provides each dialog (and by tests). An
// empty runner means the dialog is not there yet: the window's tool button
// that opens it is disabled. Each runner returns true for OK and then has
// written its answer; false leaves everything as it was.

#include <functional>

#include "plot/my_plot.h"

namespace zefa {

class TGraph;

// The drawing-methods dialog's values, taken from the window's first plot.
struct DrawingMethodChoice {
  int method = 0;
  int lineThickness = 2;
  bool symbols = false;
  bool errorBars = false;
  bool slits = false;
  bool grids = false;
};

struct PlotWindowDialogs {
  // The plot of a window of several (index from 0, initially 0).
  std::function<bool(TGraph&, int& plot)> choosePlot;
  std::function<bool(TGraph&, DrawingMethodChoice&)> drawingMethod;
  // The lin/log dialog of mode 8: the first plot's x-log and y-log flags.
  std::function<bool(TGraph&, bool& xLog, bool& yLog)> linLog;
  // Edits the window's axis ranges itself.
  std::function<bool(TGraph&)> axisScales;
  // Edits the first plot's z scale (log or linear values as its log flag says).
  std::function<bool(TGraph&, ZScale&)> zScale;
  std::function<bool(TGraph&, int& rings)> sigmas;
  std::function<bool(TGraph&, int& choice)> chartBackground;
  std::function<bool(TGraph&, int& valueIndex)> gammaValue;
  std::function<bool(TGraph&, PlotIdentSettings&)> identification;
  // Shows the calibrations of the window's plots; the window repaints afterwards.
  std::function<void(TGraph&)> calibrations;
  std::function<bool(TGraph&, PlotPeak&)> editPeak;
  // The contour dialog; it may read or write the first plot's contour itself.
  std::function<bool(TGraph&)> contour;
  // The projection dialog: kind 0..3 (2 and 3 offered only with a contour).
  std::function<bool(TGraph&, bool hasContour, int& kind)> projection;
};

// The installed runners; parts and tests assign their members.
PlotWindowDialogs& PlotDialogs();

}  // namespace zefa
