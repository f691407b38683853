#pragma once
// MonteCarloFissionPlot: draws the events of a two-body breakup one at a time and
// returns, for the fragment (the ejectile of the kinematics) and optionally its
// partner (the residue), the two kinematic quantities of a plot kind. An event
// samples the centre-of-mass direction, the beam energy, optionally the reaction
// point in the target (the kinematics' material) with energy loss and straggling,
// the product excitations, and applies the acceptances. The partner belongs to the
// fragment's event: the same reaction point and beam energy, the same
// centre-of-mass polar angle and the opposite azimuth.

#include <array>
#include <memory>

#include "deexcitation/fission_kinematics_mc_settings.h"
#include "deexcitation/layer_straggling_table.h"
#include "numerics/random_sampler.h"
#include "reactions/two_body_tables.h"

namespace zefa {

inline constexpr int kMonteCarloQuantityCount = 16;
inline constexpr int kMonteCarloPlotKindCount = 16;

// Axis title of quantity 0..15 ("Vx [Lab-cm/ns]" .. "Brho [T*m]").
const char* MonteCarloQuantityTitle(int quantity);
// The x and y quantities of a plot kind (0..15).
std::array<int, 2> MonteCarloPlotKindQuantities(int kind);

// Loss codes of SampleProduct and NextEvent.
enum MonteCarloLoss : int {
  kMcNotReady = -1,
  kMcBeamStops = -2,
  kMcBeamEnergyLost = -3,
  kMcProductStops = -4,
  kMcEnergyResolutionLost = -5,
  kMcOutsideHorizontal = -6,
  kMcOutsideVertical = -7,
  kMcOutsideEllipse = -8,
  kMcOutsideRigidity = -9,
  kMcBackward = -11,
  kMcProductStragglingLost = -51,
  kMcPartnerMissing = -72,
};

class MonteCarloFissionPlot {
 public:
  // The kinematics' first participants are the parent, the target, the fragment
  // and the partner; cmAngles, when given, is the distribution of the fragment's
  // centre-of-mass angle (degrees), else the emission is isotropic.
  MonteCarloFissionPlot(const ReactionCinematiqueDistribution& kinematics, const FissionKinematicsMCSettings& settings,
                        double beamEnergy, distribution* cmAngles, bool flag);

  // Samples the fragment (x1, y1) and with the sample-partner flag the partner
  // (x2, y2); a product not accepted (or not sampled) has both outputs -777.
  // Returns the number of accepted products, or -72 when both must pass and
  // fewer did.
  int NextEvent(double& x1, double& y1, double& x2, double& y2);
  // One product: the fragment of a new event, or the partner of the last one.
  // 1 when accepted, else a negative loss code.
  int SampleProduct(double& x, double& y, bool partner);

  // Axis range of quantity 0..15.
  void QuantityRange(int quantity, double& low, double& high) const;

  const ReactionCinematiqueDistribution& Kinematics() const { return *kinematics_; }
  const FissionKinematicsMCSettings& Settings() const { return settings_; }
  int AcceptedFragments() const { return acceptedFragments_; }
  int AcceptedPartners() const { return acceptedPartners_; }
  int PositiveEvents() const { return positiveEvents_; }

  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

 private:
  // The beam at the reaction point and the direction of one event.
  struct Event {
    int code = 1;
    double thetaCm = 0;           // deg, of the fragment
    double phi = 0;               // rad, of the fragment
    double energy = 0;            // MeV/u of the beam at the reaction point
    double depth = 0;             // mg/cm2
    double beamStraggling = 0;    // mrad, angular, up to the reaction point
    double vref[2] = {0, 0};      // cm/ns, of fragment and partner emitted at 90 degrees in the centre of mass
  };

  bool SamplesReactionPoint() const;
  // The nucleus that crosses the rest of the target and the acceptances: the
  // product's final nucleus when acceptances apply and it is known, else the product.
  const Celement& ProductNucleus(bool partner) const;
  void BuildStragglingTables();
  double TargetThickness() const;
  void ComputeRanges();
  Event DrawEvent();
  void SetExcitations();
  int Evaluate(const Event& event, bool partner, double& x, double& y);
  double ProductRigidity(const Celement& nucleus, double energy) const;
  bool InsideRigidityWindow(const Celement& nucleus, double energy) const;

  std::unique_ptr<ReactionCinematiqueDistribution> kinematics_;
  FissionKinematicsMCSettings settings_;
  int plotKind_ = 0;
  bool ready_ = false;
  bool flag_ = false;
  std::unique_ptr<distribution2P> cmSampler_;
  // With reaction-point sampling: the beam's and both products' straggling in the target.
  std::unique_ptr<LayerStragglingTable> beamStraggling_;
  std::array<std::unique_ptr<LayerStragglingTable>, 2> productStraggling_;
  std::array<double, kMonteCarloQuantityCount> low_{};
  std::array<double, kMonteCarloQuantityCount> high_{};
  double beamEnergy_ = 0;
  int acceptedFragments_ = 0;
  int acceptedPartners_ = 0;
  int positiveEvents_ = 0;
  Event event_;
};

}  // namespace zefa
