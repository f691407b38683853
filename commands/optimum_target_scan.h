#pragma once
// The optimum-target scan (Calculations > Optimum Target, 29705): the target's
// thickness, or its tilt angle, is swept over a grid; at every point the
// separator is retuned and the setting fragment recalculated, and its rates,
// transmissions, rigidities and energies are collected as curves. The optimum
// is taken from one of four rate curves. The experiment is put back as it was
// on every way out; the optimum stays in the returned scan.
// No windows here: the command shows the curves with the weights, titles and
// notes this scan gives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "numerics/distribution.h"

namespace zefa {

class BLOCK_Optic;

// 1 while the first charge-state step runs; kChargeStepNotOffered while the
// nucleus dialog must show that choice disabled; else 0.
inline int gOptimalTargetChargeStep = 0;
inline constexpr int kChargeStepNotOffered = -777;
// The target thickness, in the target's current unit, at the optimum of the last run.
inline double gOptimumTargetThickness = 0;

// The curves of the scan, in the order of their windows.
enum OptimumCurve : int {
  kRateSetting = 0,  // "Reglage"
  kRateAll,          // "All"
  kRateSettingSecondary,  // "Regl+SecR"
  kRateAllSecondary,      // "All+SecR"
  kXAngleCurve,
  kYAngleCurve,
  kXSpaceCurve,
  kYSpaceCurve,
  kDeadCurve,
  kReactCurve,
  kSecondCurve,
  kFirstBrhoCurve,
  kLastBrhoCurve,
  kEnergyCurve,
  kEnergyDeviationCurve,
  kCrossSectionCurve,
  kOptimumCurveCount
};
inline constexpr int kRateCurveCount = 4;

// What the command was asked for.
struct OptimumTargetRequest {
  int variable = 0;             // 0 the thickness varies, 1 the tilt angle
  BLOCK_Optic* keep = nullptr;  // a field element whose setting is held, or none
  bool secondaryReactions = false;
  bool energyDependent = false;  // "Energy dependent" cross sections
  double brhoLimit = 0;          // batch: upper rigidity of the first field element (Tm), 0 none
};

// What the scan needs of the transport engine; the defaults run the engine.
class OptimumTargetEngine {
 public:
  virtual ~OptimumTargetEngine() = default;
  // The target thickness (mg/cm2 along the tilted path) beyond which the
  // fragment gains nothing.
  virtual double MaximumThickness(const Creglage& fragment);
  virtual int TuneDipoles();
  // The rate driver on gSelectedNucleus into the registry.
  virtual void CalculateNucleusRate();
  // The secondary reactions of the fragment in the target at its present
  // thickness; returns the primary cross section (mb) in the target.
  virtual double PrepareSecondaryReactions(const Creglage& fragment);
  // The width of the fragment's charge-state distribution after the target.
  virtual double ChargeStateWidth(const Creglage& fragment, double energy);
};

struct OptimumTargetScan {
  OptimumTargetScan(double xmin, double xmax, int intervals, bool thicknessMode);

  std::vector<distribution> curves;
  std::string legends[kOptimumCurveCount];
  double weights[kOptimumCurveCount] = {};
  bool crossSection = false;  // the cross-section curve exists
  bool secondary = false;
  bool zeroPrimary = false;  // with secondary reactions, no primary cross section
  bool chargeStep = false;   // the first charge-state step
  bool aborted = false;
  int deciding = 0;  // s: the curve the optimum is taken from
  int weighted = 0;  // r: the curve whose weight is the note's events
  bool found = false;  // the deciding curve has a positive rate, so there is an optimum
  double optimum = 0;  // x_opt
  double smallestRate = 1e50;  // m, pps
  double largestWeight = 0;    // M
  double transmissionTop = 102;
  std::string notes[3];
  // The target and stripper materials at the optimum.
  std::unique_ptr<Compound> optimumTarget, optimumStripper;

  bool ThicknessMode() const { return thicknessMode_; }

 private:
  bool thicknessMode_;
};

// "No optimum: 132Sn has no rate at any thickness" (or angle), with the fragment's text given.
std::string NoOptimumText(const std::string& fragment, bool thickness);

// The field elements after the stripper in front of the first Faraday cup.
std::vector<BLOCK_Optic*> FieldElementsBehindStripper();

// " (keep %s value)", the charge-state step suffixes or none.
std::string RateWindowTitle(const BLOCK_Optic* keep);

// The grid of the variable: 0.001 T .. 0.999 T in thickness mode, 0 .. 75
// degrees in angle mode.
void OptimumTargetRange(int variable, double maximumThickness, double& xmin, double& xmax);

// The curve the optimum is taken from: the "Mode" option, shifted down by 2
// without secondary reactions, and with them moved to the curve with secondary
// reactions when the chosen one has no positive value.
int DecidingCurve(int mode, bool secondary, const distribution& setting, const distribution& all);

struct OptimumTargetHooks {
  std::function<void(int percent)> progress = [](int) {};
  // At the optimum, before the experiment is put back; the argument is the
  // setting fragment that will be restored.
  std::function<void(OptimumTargetScan&, Creglage& savedSetting)> atOptimum = [](OptimumTargetScan&, Creglage&) {};
};

// Scans gSelectedNucleus (made the setting fragment in runs 0 and 4; prepared
// by the caller in a batch run) with intervals grid intervals. The
// experiment, the options and the registry are as before afterwards, also
// when the engine throws.
OptimumTargetScan ScanOptimumTarget(const OptimumTargetRequest& request, int intervals, OptimumTargetEngine& engine,
                                    const OptimumTargetHooks& hooks);

}  // namespace zefa
