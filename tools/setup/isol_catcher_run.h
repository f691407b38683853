#pragma once
// MonteCarloIsolPlot: one catcher run. Each event follows one beam particle from
// the source (z = 0) through the flight path, the layers before the target, the
// production target, the layers after it and the gap into the catcher, and gives
// the place where the fragment was made (place mode 0), where it stopped (1) or
// where the projectile stopped (2) as a pair of plot coordinates. Positions and
// radii in mm; the ray's velocity stays in m/ns.

#include <array>
#include <memory>
#include <optional>

#include "montecarlo/ray_in_matter.h"
#include "numerics/distribution.h"
#include "numerics/distribution2.h"
#include "tools/setup/isol_catcher.h"

namespace zefa {

// Codes of TransportEvent besides a point (1).
enum IsolEventCode : int {
  kIsolOutside = -1,            // not ready, flight impossible or outside the target radius
  kIsolLostBeforeTarget = -10,  // lost in materials 1-3
  kIsolLostBeforeDepth = -12,   // place mode 0: the projectile lost before the reaction depth
  kIsolNoReactionEnergy = -30,
  kIsolFragmentWithoutEnergy = -31,
  kIsolOutsideCatcher = -7,     // outside catcher radius 1
};

inline constexpr int kIsolCoordinateCount = 5;  // Z, R(X,Y), R(X,Y,Z), X, Y
inline constexpr int kIsolSpectrumIntervals = 128;
inline constexpr int kIsolSamplePoints = 65;

// The (horizontal, vertical) coordinates of a plot mode 0..4.
std::array<int, 2> IsolPlotPair(int plot);

class MonteCarloIsolPlot : public MC_Trans_Base {
 public:
  explicit MonteCarloIsolPlot(const o_isol_catcher& settings);

  // One event: 1 with the pair's coordinates, or an IsolEventCode.
  int TransportEvent(double& horizontal, double& vertical);
  void ComputeEfficiencies();

  // Stages of an event (public for their tests).
  // 1, or -1 when the ray does not advance along z; distance in mm.
  int Drift(double distance);
  // TraverseLayer with reaction losses and energy and angular straggling on.
  double TraverseIsolLayer(const Celement& ion, const Compound& material, double thickness);
  // A projectile energy at the reaction (MeV/u) for a projectile entering the
  // target at E; 0 without production. Also sets the event rate.
  double SampleReactionEnergy(double entrance);
  // The inverse table it draws from: a uniform number in (0, 1) to an energy; sets
  // the event rate; none without production.
  std::optional<distribution2> ReactionEnergyTable(double entrance);
  // The ray becomes the fragment made at its current energy.
  void CreateFragment();
  // Starts the ray at the source: 4 Gaussian draws of the emittance and one of the momentum.
  void StartRay();

  const o_isol_catcher& Settings() const { return settings_; }
  // Real depth z (mm) to drawn depth; identity without it.
  void SetDepthMap(std::unique_ptr<distribution2> map) { depthMap_ = std::move(map); }
  const distribution2* DepthMap() const { return depthMap_.get(); }
  void SetXMax(double value) { xMax_ = value; }

  double EntranceEnergy() const { return entranceEnergy_; }
  double CrossSection() const { return crossSection_; }
  double CatcherStart() const { return catcherStart_; }
  double TotalLength() const { return totalLength_; }
  double EventRate() const { return eventRate_; }
  double SummedRate() const { return summedRate_; }
  int Events() const { return events_; }
  int Reacted() const { return reacted_; }
  int Escaped() const { return escaped_; }
  int Stopped() const { return stopped_; }
  double Efficiency() const { return efficiency_; }
  double Survived() const { return survived_; }
  const distribution* YieldSpectrum() const { return yield_.get(); }
  const distribution* SurvivalSpectrum() const { return survival_.get(); }
  const Vector3& Position() const { return position_; }
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  double YMin() const { return yMin_; }
  double YMax() const { return yMax_; }

 private:
  void BuildSpectra();
  double BuiltInCrossSection() const;
  // Loss code of a traversal: counts reacted (-777) or stopped.
  void CountLoss(double result);
  bool OutsideTarget() const;
  // The point of the event at the ray's place.
  int Point(double& horizontal, double& vertical);
  double ThicknessMm(const Compound& material) const;

  bool ready_ = false;
  o_isol_catcher settings_;
  double entranceEnergy_ = 0;
  double crossSection_ = 0;
  double catcherStart_ = 0;
  double totalLength_ = 0;
  double summedRate_ = 0;
  double eventRate_ = 0;
  int events_ = 0;
  int reacted_ = 0;
  int escaped_ = 0;
  int stopped_ = 0;
  double efficiency_ = 0;
  double survived_ = 0;
  std::unique_ptr<distribution> yield_;
  std::unique_ptr<distribution> survival_;
  std::unique_ptr<distribution2> depthMap_;
  Vector3 position_;
  double path_ = 0;  // mm along z
  double xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  double transverseWidth_ = 0;  // of the fragment, MeV/c
  double parallelWidth_ = 0;
  bool fragmentSampler_ = false;
};

}  // namespace zefa
