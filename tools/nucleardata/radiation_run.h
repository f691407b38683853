#pragma once
// A radiation residue run: a pre-stage on every nuclide of the chart with
// exaggerated rates and loose tolerances finds the nuclides that become
// populated; the main stage integrates the rate equations of those and of
// every nuclide their decays lead to with the real rates over the irradiation
// (0 to IT) and the decay (IT to FT = IT + DT) on two logarithmic time grids,
// recording every residue and the activity.

#include <memory>
#include <vector>

#include "foundation/time_stamp.h"
#include "numerics/distribution2.h"

namespace zefa {

class RadiationIntegrator;

// Result codes of the stages besides 1 (success).
inline constexpr int kRadiationUnbound = -1;
inline constexpr int kRadiationWrongNucleus = -2;
inline constexpr int kRadiationNothingToImplant = -3;
inline constexpr int kRadiationPreStageFileError = -4;
inline constexpr int kRadiationNegativeInput = -5;  // a negative rate or time
inline constexpr int kRadiationMainStageFileError = -14;
inline constexpr int kRadiationNoResidue = -11;
inline constexpr int kRadiationPreStageEscape = -500;
inline constexpr int kRadiationIrradiationEscape = -501;
inline constexpr int kRadiationDecayEscape = -502;

// What a run implants: mode 0 the nucleus (Z, N) at the irradiation rate,
// mode 1 the rows of the implant list file, mode 2 the detector rates
// (indexed like gRadiationAll).
struct RadiationImplant {
  int mode = 0;
  int Z = 0;
  int N = 0;
  std::vector<double> detectorRates;
};

// The pre-stage times: n = Nimplant clamped to 5..25 points from 1e-8 s up to min(IT, 1e-5) s.
std::vector<double> PreStageTimes(double irradiationTime, int nimplant);
// The irradiation grid 0, 1e-8 .. IT (ni + 1 points) and the decay grid IT .. FT (nd + 1 points).
std::vector<double> IrradiationTimes(double irradiationTime, int ni);
std::vector<double> DecayTimes(double irradiationTime, double finalTime, int nd);

// Bumped by every run: all runs share gRadiationRun, so results of an older run are stale.
inline int gRadiationRunSerial = 0;

class RadiationResidueRun {
 public:
  // The whole run on gRadiationAll (built when missing) and a new gRadiationRun: 1 on success.
  int Calculate(const RadiationImplant& implant);
  int PreStage(const RadiationImplant& implant);
  int MainStage(const RadiationImplant& implant);

  // The results of the last successful run of this object, while no other run followed.
  bool ResultsValid() const { return valid_ && serial_ == gRadiationRunSerial; }
  void Invalidate();

  // The nuclides followed: those the pre-stage populated and their decay
  // products, in model index order, ending with 0.
  std::vector<int> residues;
  bool residuesCut = false;  // kRadiationMaxResidues reached: decay products left out
  // The codes of implanted nuclides (list and detector) left out of the main
  // stage: their atoms leave no residue (Radiation::LeavesResidue).
  std::vector<int> leftOut;
  std::vector<distribution2> curves;
  std::unique_ptr<distribution2> activity;
  double yieldAtIT = 0;
  int implantStiffness = -1;
  int decayStiffness = -1;
  // The point (index of the curves) from which the stiff method took over
  // because the chosen one could not reach it within its error bound; -1 none.
  int stiffFromPoint = -1;
  int nimplant = 0;
  int nfinal = 0;
  double absErr = 0;
  double relErr = 0;
  TimeStamp start;
  TimeStamp elapsed;

 private:
  // Integrates to each time of the grid from index 1 on; onPoint(k, steps)
  // runs after each accepted point. A search (the pre-stage) goes on from the
  // time reached when the step limit stops a call; otherwise every point must
  // be reached. A non-stiff method that cannot go on hands over to the stiff
  // method there (in the main stage from point firstPoint + k, recorded).
  // Returns 1, failureBase - 10 |flag|, or escapeCode.
  template <typename OnPoint>
  int IntegrateGrid(std::unique_ptr<RadiationIntegrator>& integrator, bool search, double& t,
                    const std::vector<double>& times, int firstPoint, int failureBase, int escapeCode,
                    OnPoint onPoint);
  int SetMainStageRates(const RadiationImplant& implant);

  bool valid_ = false;
  int serial_ = -1;
};

}  // namespace zefa
