#pragma once
// The texts of the radiation residue calculator's results: the three note
// lines of every result, the half-life of the implanted nucleus and the
// result table of the text window.

#include <array>
#include <string>
#include <vector>

namespace zefa {

class Radiation;

// "> 1e+20" above 9e19 s, "< 1e-19" below 1e-19 s, else "%.2e".
std::string RadiationHalfLifeText(double seconds);

// Whether IsotopesToPlot (0 all, 1 radioactive, 2 stable) shows a nuclide of this decay constant.
bool RadiationShown(int isotopesToPlot, double lambda);

// The weights of the residue curves: 1 for those drawn, -777 for the others.
// A selected residue's key is its curve's maximum; the largest NdistPlot keys
// (and any tied with the last of them) at or above 1e-20 are drawn.
std::vector<double> RadiationCurveWeights(const std::vector<double>& maxima, const std::vector<double>& lambdas,
                                          int isotopesToPlot, int curvesToDraw);

struct RadiationNoteInput {
  int mode = 0;
  std::string nucleusMarkup;  // mode 0
  std::string sourceName;     // mode 1 the list file, mode 2 the detector block's label
  int sourceCount = 0;        // the list's rows or the detector's nuclides
  double irradiationRate = 0;
  int nimplant = 0;
  int nfinal = 0;
  double absErr = 0;
  double relErr = 0;
  bool handedOver = false;  // the stiff method finished the run
  bool residuesCut = false;  // the run left out decay products beyond kRadiationMaxResidues
  std::vector<int> leftOut;  // codes of the implanted nuclides the run left out: they leave no residue
};

// The text of a stage's stiffness static: "Stiffness starts @ %d step",
// followed by the stiff method's name when the run handed over to it there.
std::string RadiationStiffnessText(int index, bool handedOver);

// The note lines of the results of a run on the model.
std::array<std::string, 3> RadiationNoteLines(const RadiationNoteInput& input, const Radiation& run);

// The table of the nuclides with a positive amount that IsotopesToPlot selects, in model index order.
std::vector<std::string> RadiationResultTable(const Radiation& run, int isotopesToPlot);

}  // namespace zefa
