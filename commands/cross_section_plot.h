#pragma once
// Production cross sections of the main mechanism along lines of the chart
// of nuclides: one curve per fixed value and method against a second axis,
// the sums or mean ratios per line (plot types 5..8), or a chart whose cells
// carry the cross section of the first method. A curve of the user's
// cross-section file can be compared with the models (chi-square box).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"
#include "numerics/distribution.h"
#include "reactions/chi_square_sums.h"

namespace zefa {

class Celement;
class CSfile;

// Cross section (mb) of a nucleus by method index; -777 when not computed.
using CrossSectionModel = std::function<double(const Celement& nucleus, int method)>;

// A region of the fission mechanisms: its name (appended to the labels when
// several are plotted), the title of its model's curve, and its model.
struct CrossSectionRegion {
  std::string name;
  std::string title;
  CrossSectionModel model;
};

// The lines (fixedKind is the plot type 0..8, axisKind the function-of axis)
// and the methods: method is the entry chosen in the method list, methods the
// number of entries before "All methods" (the user file included), so that
// method == methods compares them all.
struct CrossSectionPlotRequest : ChartLines {
  int mechanism = 0;
  int method = 0;
  int methods = 1;
  int userMethod = -1;  // the entry of the user file; -1 none
  bool chart = false;
  // The fission mechanisms: the regions plotted in turn (each with its own
  // model), the existence test of the chart-range search (3 for fission
  // fragments), and the differential cross sections of Coulomb fission (mb/MeV).
  std::vector<CrossSectionRegion> regions;
  int existenceTest = 0;
  bool differential = false;
};

struct CrossSectionCurve {
  int fixed = 0;
  int method = 0;
  distribution values;
  std::vector<double> errors;  // the user file's errors, per point; empty for a model
  std::string label;
  double weight = 1;  // a line curve is normalised to its maximum, which becomes the weight
};

struct CrossSectionPlotData {
  int methodsPlotted = 1;
  std::vector<CrossSectionCurve> curves;
  std::vector<CrossSectionCurve> summaries;  // plot types 5..8, one per method
  std::vector<PropertyCell> cells;
  ValueSpan crossSection{1e50, -1e50};  // positive values
  ValueSpan x{1e50, -1e50};             // of positive values
  ValueSpan summaryValue{1e50, -1e50};
  bool aborted = false;
  // The user file against the first method: over the points of the two
  // curves and over the file's entries.
  bool compared = false;
  ChiSquareSums curvePoints;
  ChiSquareSums entries;
};

// Label of a fragmentation method: its number, the model and its version.
std::string FragmentationMethodLabel(int method);
// The curve label of a method compared with the others.
std::string CrossSectionMethodLabel(int mechanism, int method, int userMethod);

// Points of impossible nuclei stay 0, values below 1e-50 become 0. Escape
// (gAbortCalculation) stops every loop after the current point; an
// abrasion-ablation point interrupted while all fragmentation methods are
// compared drops that method only.
CrossSectionPlotData BuildCrossSectionPlot(const CrossSectionPlotRequest& request, const CrossSectionModel& model,
                                           const CSfile* userFile, const PropertyProgress& progress = nullptr);

// Note lines 0..2 of the plot window.
std::array<std::string, 3> CrossSectionNotes(const CrossSectionPlotRequest& request, CSfile* userFile);

}  // namespace zefa
