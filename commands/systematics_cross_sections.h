#pragma once
// Fragmentation cross sections of the nuclei of chart lines against a
// systematics quantity (Q-gg, Q-g, dBE, dBEsn or dBEsn18): one curve of
// points (quantity, cross section) per fixed value and method, the user
// cross-section file as a method of its own. A point whose quantity or cross
// section is missing is -777 in both.

#include <array>
#include <string>
#include <vector>

#include "commands/systematics_plot.h"
#include "numerics/distribution2.h"

namespace zefa {

// The six fragmentation methods, then the user file when it is plotted.
inline constexpr int kUserFileMethod = 6;

// The methods of the request list: six, or seven when "CrossSection_FitFile"
// is on and the user file holds fragmentation entries.
int SystematicsMethodCount();
// The list entry of a method: its label, or "User CS file".
std::string SystematicsMethodLabel(int method);

struct SystematicsCrossSectionRequest : ChartLines {
  int method = 0;  // one method, or SystematicsMethodCount(): all
  bool neutronPairing = false;
  bool protonPairing = false;
};

struct SystematicsCrossSectionData {
  std::vector<int> fixedValues;  // per curve
  std::vector<int> methods;      // per curve
  std::vector<distribution2> curves;
  std::vector<distribution> errors;  // per curve; only the user file's have values
  std::vector<std::string> legends;
  std::vector<double> weights;       // the largest cross section of a normalized curve
  ValueSpan quantity{1000, -1000};
  ValueSpan crossSection{1e15, 0};
  bool interrupted = false;  // the user stopped the run: the plot is not drawn
  std::array<std::string, 3> notes;
};

// A request to stop (gAbortCalculation) while the abrasion-ablation method
// runs drops that method; one seen after any other point ends the run.
SystematicsCrossSectionData BuildSystematicsCrossSectionPlot(int kind, const SystematicsCrossSectionRequest& request,
                                                             const PropertyProgress& progress = nullptr);

}  // namespace zefa
