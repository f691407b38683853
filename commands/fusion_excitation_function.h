#pragma once
// The energy dependence of the fusion of the beam with the target's fusion
// component: four fusion cross sections of the reaction model over an energy
// grid and, on request, the residue (or fission fragment) of a de-excitation
// run of the compound at every energy with its first-chance fission and
// break-up channels. The residue curve can go to an excitation-function file.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"
#include "numerics/distribution2.h"

namespace zefa {

enum ExcitationFunctionCurve : int {
  kBassFusionCurve = 0,
  kQuantumFusionCurve,
  kTotalBassCurve,  // the compound formation with P_CN
  kKoxTotalCurve,
  kResidueCurve,
  kFirstChanceFissionCurve,
  kBreakupCurve,
  kExcitationCurveCount
};

struct ExcitationFunctionRequest {
  bool residual = false;        // the residue curve, and the file may be written
  double lower = 0, upper = 0;  // in the unit of the energy kind
  bool oneBarn = false;         // the formation cross section taken as 1 b for the residue
  int energyKind = 2;           // FusionEnergyKind
  bool file = false;
  int points = 32;               // intervals of the grid
  bool fissionChannels = false;  // show the first-chance fission and break-up curves
  bool capture = false;          // "Probabilty_CN": capture and compound formation
  std::string residueText;
};

// The reaction at one energy of the grid.
struct FusionEnergyPoint {
  double excitation = 0;           // of the compound, MeV
  double formation = 0;            // compound-formation cross section, mb
  std::array<double, 4> fusion{};  // curves 0..3, mb
  double beamPerNucleon = 0;       // MeV/u
};

// What a de-excitation run of the compound gives (mb).
struct DeexcitationChannels {
  double residue = 0;
  double firstChanceFission = 0;
  double breakup = 0;
};

struct ExcitationFunctionModel {
  // energy in the request's energy kind
  std::function<FusionEnergyPoint(double energy)> reactionAt;
  std::function<DeexcitationChannels(double excitation, double formation)> deexcite;
};

struct ExcitationFunctionData {
  std::vector<distribution2> curves;  // kExcitationCurveCount, unit "mb", name "CS"
  std::array<std::string, kExcitationCurveCount> labels;
  std::array<double, kExcitationCurveCount> weights{};
  ValueSpan values{1e50, -1e50};  // smallest above 1e-20, largest
  // Per energy: beam energy (MeV/u) and the residue cross section (mb).
  std::vector<std::array<double, 2>> fileRows;
  int deexcitationRuns = 0;
};

// Curve labels: the capture set with "Probabilty_CN", " -> norm" on the
// channels of the de-excitation run with the one-barn flag.
std::array<std::string, kExcitationCurveCount> ExcitationCurveLabels(const ExcitationFunctionRequest& request);

// The growing energy grid of points + 1 energies from lower to upper.
std::vector<double> ExcitationEnergyGrid(double lower, double upper, int points);

// "it remains hh:mm:ss" before energy i of points + 1, elapsed seconds after i.
std::string ExcitationRemainingText(int i, int points, double elapsedSeconds);

// The curves over the grid. Escape (gAbortCalculation) switches the
// de-excitation runs off for the rest of the grid and is cleared; without the
// fission channels shown they also stop once the residue falls five orders of
// magnitude below its largest value. progress gets the energy index.
ExcitationFunctionData BuildExcitationFunction(const ExcitationFunctionRequest& request,
                                               const ExcitationFunctionModel& model,
                                               const std::function<void(int index)>& progress = nullptr);

struct ExcitationFileHeader {
  std::string beam;
  int targetA = 0;
  std::string material;
  std::string fragment;
  double lowPerNucleon = 0, highPerNucleon = 0;  // MeV/u
};

// The ".zexf" text: seven "!" lines, then "beam energy (MeV/u) cross section (mb)" rows.
std::string ExcitationFunctionFileText(const ExcitationFileHeader& header,
                                       const std::vector<std::array<double, 2>>& rows);

}  // namespace zefa
