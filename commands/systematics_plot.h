#pragma once
// Mass systematics along lines of the chart of nuclides: Q-gg (projectile +
// target -> fragment + residue), Q-g (projectile -> fragment), dBE, dBEsn and
// dBEsn18 (binding energy below the most bound isotope), as curves with their
// errors or as a chart of cells. -777 marks a point without a value.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"

namespace zefa {

class Celement;

enum SystematicsKind : int { kSystematicsQgg = 0, kSystematicsQg, kSystematicsDBE, kSystematicsDBEsn, kSystematicsDBEsn18 };
inline constexpr int kSystematicsKindCount = 5;

struct SystematicsRow {
  int plotCommand;          // the curves or chart
  int crossSectionCommand;  // cross sections against the quantity
  const char* title;        // of the window
  const char* curveName;
  const char* axisTitle;
};
const SystematicsRow& SystematicsRowOf(int kind);

// The quantity (MeV) of the fragment and its error; the pairing flags apply
// to the Q values. The target is the first component of the target's material.
double SystematicsQuantity(int kind, const Celement& fragment, double* error, bool neutronPairing, bool protonPairing);

struct SystematicsRequest : ChartLines {
  bool neutronPairing = false;
  bool protonPairing = false;
  bool chart = false;
};

struct SystematicsPlotData : LinePoints {
  std::vector<int> fixedValues;  // of the curves
  std::vector<distribution> curves;
  std::vector<distribution> errors;
  std::array<std::string, 3> notes;
};

SystematicsPlotData BuildSystematicsPlot(int kind, const SystematicsRequest& request,
                                         const PropertyProgress& progress = nullptr);

// "Database: ..." with the formula that fills its gaps, or "Calculation: ...".
std::string MassModelNote();

}  // namespace zefa
